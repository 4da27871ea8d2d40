#pragma once

#include "CoreMinimal.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestranePathSample.h"

class UKestraneProfile;

/** The cross line where an arm road ends at its junction, one per arm in arm order. Local to one junction build. */
struct FKestraneArmMouth
{
	/** World points across the carriageway, from the arm's left edge (looking out) through every span edge and the centre line to its right edge. */
	TArray<FVector> MouthPoints;
	/** Per mouth point: distance from the centre line over the largest such distance (at least 1): 0 on the centre line, 1 at the edges. */
	TArray<float> EdgeCoords;
	/** The road's frame at the mouth: its end sample, or one made from the spline before the road is built. */
	FKestranePathSample Frame;
	/** Index range of MouthPoints over the half on which traffic enters the junction. */
	int32 StopFirst = 0;
	int32 StopLast = 0;
	/** The arm road's profile, else the fallback. */
	const UKestraneProfile* Profile = nullptr;
	/** The arm road's part lists. */
	FKestraneCrossSection CrossSection;
};
