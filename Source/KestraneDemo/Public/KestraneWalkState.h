#pragma once

#include "CoreMinimal.h"

/** What the two steps of one walk check hand each other. */
struct FKestraneWalkState
{
	/** The pawn's location when the key went down, cm. */
	FVector StartLocation = FVector::ZeroVector;
	/** The check's direction turned by the control yaw at that moment: the way the walk should go, in world space. */
	FVector WalkDirection = FVector::ZeroVector;
};
