#pragma once

#include "CoreMinimal.h"
#include "TestNetRoute.generated.h"

/** An array element that holds an array of vectors, as a planned road does. */
USTRUCT()
struct FTestNetRoute
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FVector> Points;

	UPROPERTY()
	uint8 Kind = 0;

	UPROPERTY()
	int32 StartNode = -1;

	UPROPERTY()
	bool bClosedLoop = false;

	UPROPERTY()
	FName Tag;

	/** Stays on each machine. */
	UPROPERTY(NotReplicated)
	int32 LocalOnly = 0;
};
