#pragma once

#include "CoreTypes.h"

/** Which parts of the collision world a primitive takes part in. */
namespace ECollisionEnabled
{
	enum Type : uint8
	{
		NoCollision,
		/** Traces and overlaps only. */
		QueryOnly,
		/** Physics simulation only. */
		PhysicsOnly,
		QueryAndPhysics,
	};
}
