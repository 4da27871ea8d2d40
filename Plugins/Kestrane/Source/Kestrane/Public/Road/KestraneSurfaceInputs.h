#pragma once

#include "CoreMinimal.h"

class UKestraneProfile;
class UMaterialInterface;
struct FKestraneCrossSection;

/**
 * What the surface stages read besides the samples and the builder (KestraneSurface.h): the
 * cross-section and profile the spans come from, the owner's material override and collision, and
 * where driving lanes fade out towards junction ends. A road fills it from itself
 * (AKestraneRoad::GetSurfaceInputs); a junction fills it from an arm road's cross-section.
 */
struct FKestraneSurfaceInputs
{
	const FKestraneCrossSection& CrossSection;
	/** Texture size, skirt depth, bridge deck, edge blend and the surface material. */
	const UKestraneProfile& Profile;
	/** Replaces the profile's surface material on Surface spans that use it; none keeps every material. */
	UMaterialInterface* SurfaceMaterialOverride = nullptr;
	/** The owner collides: sections ask for collision only when this and their part's flag are set. */
	bool bCollision = true;
	/** Driving lanes fade their colour B to 0 over 900 cm towards StartDistance (EndDistance) when set. */
	bool bFadeAtStart = false;
	bool bFadeAtEnd = false;
	/** Distances along the path of the two ends, cm. */
	double StartDistance = 0.0;
	double EndDistance = 0.0;
	/** Skirts off bridges hang this deep instead of the profile's SkirtDepth when 0 or more, cm (junction corners: their own minimum). */
	float SkirtDepth = -1.0f;
	/** Span strips carry colour (0, 0, 0, A) without lane data (junction corners, whose sides belong to no lane). */
	bool bPlainColours = false;
};
