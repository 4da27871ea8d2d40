#pragma once

#include "CoreMinimal.h"
#include "ContentTestTypes.h"
#include "ContentTestPart.generated.h"

class UMaterialInterface;

/** A structure with an enum, an array of Core structures and an object reference, as a profile's parts have. */
USTRUCT()
struct FContentTestPart
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Part")
	FName Name = TEXT("Part");

	UPROPERTY(EditAnywhere, Category = "Part")
	EContentTestShape Shape = EContentTestShape::Round;

	UPROPERTY(EditAnywhere, Category = "Part")
	float Width = 100.0f;

	UPROPERTY(EditAnywhere, Category = "Part")
	TArray<FVector2D> Outline;

	UPROPERTY(EditAnywhere, Category = "Part")
	UMaterialInterface* Material = nullptr;
};
