#pragma once

#include "CoreMinimal.h"

/** One sample of a road's built path. Plain working data, never saved. */
struct FKestranePathSample
{
	/** Distance along the spline, cm. */
	double Distance = 0.0;
	/** World point on the centre line; Z is the road height once heights are built. */
	FVector Location = FVector::ZeroVector;
	/** Unit tangent, including the slope. */
	FVector Forward = FVector(1.0f, 0.0f, 0.0f);
	/** Unit right vector, banked. */
	FVector Right = FVector(0.0f, 1.0f, 0.0f);
	/** Unit up vector, banked. */
	FVector Up = FVector(0.0f, 0.0f, 1.0f);
	/** Width factor from the spline scale and the road's WidthMultiplier. */
	float WidthScale = 1.0f;
	/** End-cap taper factor, 0.08 to 1. */
	float TaperScale = 1.0f;
	/** Radians per cm, positive when the road turns towards +Y. */
	float Curvature = 0.0f;
	/** Bank angle in degrees; positive lowers the right side. */
	float Bank = 0.0f;
	/** Built as a bridge. */
	bool bBridge = false;
	/** Ground height under the centre, cm. */
	float GroundZ = 0.0f;
	/** A ground height was found there. */
	bool bHasGround = false;
};
