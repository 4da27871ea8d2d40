#pragma once

#include "CoreMinimal.h"
#include "KestranePlannedRoad.generated.h"

/** A road of a network plan: its points from its start node to its end node. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestranePlannedRoad
{
	GENERATED_BODY()

	/** World positions from the start node to the end node, cm. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	TArray<FVector> Points;

	/** 0 = main, 1 = secondary, 2 = town. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	uint8 ProfileIndex = 0;

	/** Indices into the plan's nodes. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	int32 StartNode = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Network")
	int32 EndNode = -1;

	/** The road returns to its start node; the last point is not repeated. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	bool bClosedLoop = false;
};
