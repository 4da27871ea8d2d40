#pragma once

// The scene-wide light, sky and fog.

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/Vector.h"

/** All colours are linear; the image is written sRGB-encoded, as FLinearColor::ToFColor(true). */
struct FRendererEnvironment
{
	/** Everything that no mesh covers; fog does not tint it. */
	FLinearColor SkyColor = FLinearColor(0.35f, 0.55f, 0.85f);
	/** The direction the sunlight travels (from the sun towards the ground); normalised when drawn; the zero vector means no sun. */
	FVector SunDirection = FVector(0.5f, 0.35f, -0.8f);
	/** Light reaching a surface that faces the sun squarely; components may exceed 1. */
	FLinearColor SunColor = FLinearColor(1.0f, 0.96f, 0.9f);
	/** Light reaching every lit surface, whatever its normal. */
	FLinearColor AmbientColor = FLinearColor(0.3f, 0.33f, 0.38f);

	/** Linear distance fog: off by default. */
	bool bFog = false;
	FLinearColor FogColor = FLinearColor(0.6f, 0.68f, 0.78f);
	/**
	 * Fog weight is 0 up to FogStartDistance and 1 from FogEndDistance on (cm, measured from the
	 * camera to the pixel, not along the view axis), linear between; with End <= Start it jumps
	 * from 0 to 1 at Start.
	 */
	float FogStartDistance = 10000.0f;
	float FogEndDistance = 200000.0f;
};
