#pragma once

// The camera a scene is seen from.

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/**
 * The camera looks along Rotation's X axis with its Y axis to the right of the image and its Z
 * axis up, so a point at +Y from a camera looking down +X shows in the right half.
 */
struct FRendererView
{
	/** World space, cm. */
	FVector Location;
	FRotator Rotation;
	/** Horizontal field of view in degrees, as the engine's; the vertical one follows from the image's aspect ratio. Valid: (0, 180). */
	float FOV = 90.0f;
	/** Distance to the near clipping plane in cm (the engine's default); must be above 0. */
	float NearClipPlane = 10.0f;
	/** Distance to the far clipping plane in cm; 0 means none (infinite projection, as the engine's); otherwise above NearClipPlane. */
	float FarClipPlane = 0.0f;
};
