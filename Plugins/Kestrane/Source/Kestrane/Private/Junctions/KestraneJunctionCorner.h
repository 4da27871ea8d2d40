#pragma once

#include "CoreMinimal.h"

/** The corner curve from one arm's right carriageway edge to the next arm's left edge. Local to one junction build. */
struct FKestraneJunctionCorner
{
	/** World points, both ends (the two mouths' edge points) included. */
	TArray<FVector> Points;
	/** The arm the corner starts at; it ends at the next arm in order. */
	int32 ArmIndex = 0;
};
