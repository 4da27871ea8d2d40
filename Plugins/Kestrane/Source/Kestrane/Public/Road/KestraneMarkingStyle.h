#pragma once

#include "CoreMinimal.h"

/**
 * How AKestraneRoad::BuildMarkings lays its strips. The defaults are a road's; a junction lays its
 * lines across at its own lift, keeps every piece, and runs their texture once along each piece.
 */
struct FKestraneMarkingStyle
{
	/** Height of the strip above the surface, cm. */
	float Lift = 1.2f;
	/** A drawn range shorter than this, or a dash piece this long or shorter, is not drawn, cm. */
	double MinLength = 5.0;
	/** Texture u runs from 0 to 1 over each drawn piece instead of metres along the path. */
	bool bUnitU = false;
};
