#pragma once

#include "CoreMinimal.h"
#include "KestraneRouteSettings.generated.h"

/** Input of a terrain route search. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneRouteSettings
{
	GENERATED_BODY()

	/** Grade limit of the road, percent. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float MaxGradePercent = 10.0f;

	/** Requested grid cell size, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float CellSize = 700.0f;

	/** Weight of the squared slope in a step's cost. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float SlopePenalty = 25.0f;

	/** Weight of turning in a step's cost. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float TurnPenalty = 0.5f;

	/** Margin of the search box as a fraction of the start-end distance. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float SearchMargin = 0.6f;

	/** Ground below the water level counts as water. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	bool bAvoidWater = true;

	/** Cost factor of a step onto water or onto a node without ground. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float WaterCost = 8.0f;

	/** Use WaterLevel instead of the level reported by the ground chain. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	bool bOverrideWaterLevel = false;

	/** Water level when overridden, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float WaterLevel = 0.0f;

	/** Length over which route heights are smoothed, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float HeightSmoothing = 3000.0f;

	/** Simplification tolerance, in cells. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Route")
	float Simplify = 0.45f;
};
