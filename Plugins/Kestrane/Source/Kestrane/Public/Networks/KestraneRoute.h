#pragma once

#include "CoreMinimal.h"
#include "KestraneRoute.generated.h"

/** A road line found across terrain, with its statistics. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneRoute
{
	GENERATED_BODY()

	/** From start to end, with the final road heights, cm. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	TArray<FVector> Points;

	/** Horizontal length, cm. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	float Length = 0.0f;

	/** Steepest grade of the ground between consecutive points, percent. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	float SteepestGroundGradePercent = 0.0f;

	/** Steepest grade of the route's own heights, percent. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	float SteepestGradePercent = 0.0f;

	/** Hairpins counted on the simplified line. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	int32 Switchbacks = 0;

	/** Horizontal length of the steps that end on water, cm. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	float WaterLength = 0.0f;

	/** The search reached the goal; false means Points is the straight line. */
	UPROPERTY(BlueprintReadOnly, Category = "Route")
	bool bFound = false;
};
