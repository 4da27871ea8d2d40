#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestraneGroundStamp.generated.h"

/** One circular ground edit handed to terrains. How a terrain blends it is the terrain's business. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneGroundStamp
{
	GENERATED_BODY()

	/** Centre of the edit, cm; Z is the target ground height. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	FVector Location = FVector::ZeroVector;

	/** Outer radius, cm: no effect beyond it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	float Radius = 800.0f;

	/** Inside this radius the ground takes Location.Z fully, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	float FlatRadius = 450.0f;

	/** How strongly the edit applies; the plug-in makes only 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	float Strength = 1.0f;

	/** Remove foliage and scatter within the stamp. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	bool bClearScatter = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Stamp")
	EKestraneGroundMode Mode = EKestraneGroundMode::Flatten;
};
