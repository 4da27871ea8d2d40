#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Pawn.h"
#include "TestCameraPawn.generated.h"

/** A pawn that sees through a camera 50 cm above its root, turned by the control rotation. */
UCLASS()
class ATestCameraPawn : public APawn
{
	GENERATED_BODY()

public:
	ATestCameraPawn()
	{
		Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
		SetRootComponent(Root);
		Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
		Camera->SetupAttachment(Root);
		Camera->SetRelativeLocation(FVector(0.0f, 0.0f, 50.0f));
		Camera->bUsePawnControlRotation = true;
		Camera->SetFieldOfView(60.0f);
	}

	UPROPERTY()
	USceneComponent* Root = nullptr;

	UPROPERTY()
	UCameraComponent* Camera = nullptr;
};
