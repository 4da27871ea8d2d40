#pragma once

#include "CoreMinimal.h"

/** One roadside item of a scatter rule, from candidate to placed item (KestraneScatter.h). */
struct FKestraneScatterItem
{
	/** World position, cm: on the road's cross-section surface, then on the ground when it conforms. */
	FVector Position = FVector::ZeroVector;
	/** Degrees. */
	float Yaw = 0.0f;
	/** Uniform scale. */
	float Scale = 1.0f;
	/** Snapped to the ground (the rule conforms and the item is not on a bridge). */
	bool bConform = false;
	/** -1 left, 0 centre, +1 right. */
	float SideSign = 0.0f;
	/** Distance along the path, cm. */
	double Distance = 0.0;
};
