#pragma once

#include "CoreMinimal.h"
#include "KestraneDecalRule.generated.h"

class UMaterialInterface;

/** Decals scattered over a road's carriageway. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneDecalRule
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	bool bEnabled = true;

	/** Decal material; a rule without one places nothing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	UMaterialInterface* Material = nullptr;

	/** X along the road and Y across it (both scaled by the random scale), Z the projection depth, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	FVector Size = FVector(300.0f, 300.0f, 40.0f);

	/** Mean distance between candidate positions, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float Spacing = 4000.0f;

	/** Relative random variation of the spacing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float SpacingJitter = 0.6f;

	/** Chance that a candidate gets a decal, 0 to 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float Probability = 0.7f;

	/** Fraction of the carriageway half width over which decals are spread. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float LateralRange = 0.7f;

	/** Random yaw range, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float RandomYaw = 180.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float MinScale = 0.7f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float MaxScale = 1.3f;

	/** No decals this close to an end that meets a junction, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float JunctionClearance = 300.0f;

	/** Distance at which decals fade out, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decal")
	float FadeDistance = 8000.0f;
};
