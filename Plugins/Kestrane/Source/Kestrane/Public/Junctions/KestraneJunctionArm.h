#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AKestraneRoad;

/** One road end that meets a junction, measured by its last collection. Plain working data. */
struct FKestraneJunctionArm
{
	/**
	 * The arm's road. Weak: arms outlive the collection that made them (GetConnectedRoads reads
	 * them later), and a road relinked elsewhere and then destroyed never rebuilds this junction.
	 */
	TWeakObjectPtr<AKestraneRoad> Road;
	/** The road's start meets the junction (its StartJunction); false: its end. */
	bool bAtStart = false;
	/** Unit XY direction from the junction centre out along the arm. */
	FVector2D Direction = FVector2D(1.0f, 0.0f);
	/** atan2(Direction.Y, Direction.X), radians, in (-pi, pi]. */
	float Angle = 0.0f;
	/** Radius around the junction centre at which the road is cut, cm. */
	float TrimDistance = 0.0f;
	/** Carriageway half width on the right, looking out of the junction along the arm, cm. */
	float RightHalfWidth = 0.0f;
	/** Carriageway half width on the left, looking out along the arm, cm. */
	float LeftHalfWidth = 0.0f;
	/** The wider side's width outside the carriageway (kerbs, sidewalks, verges), cm. */
	float ExtraWidth = 0.0f;
};
