#pragma once

#include "CoreMinimal.h"
#include "TestEnums.h"
#include "TestEdit.generated.h"

class UTestObject;

/** An edit record shaped like the outside terrain's: the members reflection code looks up by name. */
USTRUCT(BlueprintType)
struct FTestEdit
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	FVector Center = FVector(1.0f, 2.0f, 3.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Edit")
	float Radius = 800.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Edit")
	int32 Strength = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Edit")
	ETestMode Mode = ETestMode::Channel;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Edit")
	TEnumAsByte<ETestLegacy> Legacy = Legacy_One;

	UPROPERTY()
	uint8 bFirstBit : 1;

	UPROPERTY()
	uint8 bSecondBit : 1;

	UPROPERTY()
	TArray<UTestObject*> Objects;

	FTestEdit() : bFirstBit(0), bSecondBit(1) {}
};

/** A structure deriving from another. */
USTRUCT()
struct FTestNamedEdit : public FTestEdit
{
	GENERATED_BODY()

	UPROPERTY()
	FName EditName = TEXT("Unnamed");
};
