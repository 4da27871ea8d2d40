#pragma once

#include "CoreMinimal.h"
#include "KestranePathPoint.generated.h"

/** One sample's saved heights in a road's path cache. */
USTRUCT()
struct KESTRANE_API FKestranePathPoint
{
	GENERATED_BODY()

	/** The sample's road height, cm. */
	UPROPERTY()
	float Z = 0.0f;

	/** Bank angle, degrees. */
	UPROPERTY()
	float Bank = 0.0f;

	/** Ground height under the centre, cm. */
	UPROPERTY()
	float GroundZ = 0.0f;

	/** Bit 0: the sample is a bridge; bit 1: ground was found. */
	UPROPERTY()
	uint8 Flags = 0;
};
