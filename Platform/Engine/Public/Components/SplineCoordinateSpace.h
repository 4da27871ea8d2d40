#pragma once

#include "CoreTypes.h"

/** The frame in which spline positions, tangents and rotations are given or returned. */
namespace ESplineCoordinateSpace
{
	enum Type : uint8
	{
		/** The spline component's own space. */
		Local,
		/** World space, through the component's world transform (tangents rotated and scaled). */
		World,
	};
}
