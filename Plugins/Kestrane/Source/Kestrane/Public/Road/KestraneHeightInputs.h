#pragma once

#include "CoreMinimal.h"

class UKestraneProfile;

/** What the height pass of a path reads besides its samples and the ground (ComputePathHeights, KestraneHeights.h). */
struct FKestraneHeightInputs
{
	/** Grade limit, downhill rule, banking and the carriageway half width of the stay-above-ground points. */
	const UKestraneProfile& Profile;
	/** Heights follow the ground (plus HeightOffset) where it is found; otherwise they stay the samples'. */
	bool bFollowGround = true;
	/** Ask the ground at all: for GroundZ and bHasGround even when the heights do not follow it (bridges over low ground need it). */
	bool bQueryGround = true;
	/** Added to ground-following heights, cm. */
	float HeightOffset = 0.0f;
	/** Smoothing window of ground-following heights, cm; 0 or less smooths nothing. */
	float SmoothingWindow = 0.0f;
	/** Keep the carriageway edges above the ground (ground-following heights only). */
	bool bStayAboveGround = false;
	/** Junction ends: the path blends into their heights and pins its end samples there. */
	bool bHasStartJunction = false;
	float StartJunctionHeight = 0.0f;
	bool bHasEndJunction = false;
	float EndJunctionHeight = 0.0f;
};
