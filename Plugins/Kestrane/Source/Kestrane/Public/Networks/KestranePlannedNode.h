#pragma once

#include "CoreMinimal.h"
#include "KestranePlannedNode.generated.h"

/** A node of a network plan: a future junction, roundabout or road end. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestranePlannedNode
{
	GENERATED_BODY()

	/** World position; Z is the planning grid's height there. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	FVector Location = FVector::ZeroVector;

	/** Links meeting at the node. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	int32 Degree = 0;

	/** 0 = no junction, 1 = junction, 2 = roundabout. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	uint8 Kind = 0;

	/** The node is a town centre. */
	UPROPERTY(BlueprintReadOnly, Category = "Network")
	bool bTown = false;
};
