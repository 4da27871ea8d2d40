#pragma once

#include "CoreMinimal.h"
#include "Components/BoxComponent.h"
#include "GameFramework/Pawn.h"
#include "TestBoxPawn.generated.h"

/** A pawn whose root is a box of half extents (200, 100, 50) under the "Pawn" profile. */
UCLASS()
class ATestBoxPawn : public APawn
{
	GENERATED_BODY()

public:
	ATestBoxPawn()
	{
		Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
		Box->SetBoxExtent(FVector(200.0f, 100.0f, 50.0f));
		Box->SetCollisionProfileName(TEXT("Pawn"));
		SetRootComponent(Box);
	}

	UPROPERTY()
	UBoxComponent* Box = nullptr;
};
