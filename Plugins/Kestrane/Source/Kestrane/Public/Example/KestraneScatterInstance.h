#pragma once

#include "CoreMinimal.h"

/** A candidate instance of a scatter layer, in the terrain's local XY frame. */
struct KESTRANE_API FKestraneScatterInstance
{
	/** Local position, cm. */
	float X = 0.0f;
	float Y = 0.0f;
	/** Degrees. */
	float Yaw = 0.0f;
	/** Uniform scale. */
	float Scale = 1.0f;
};
