#pragma once

#include "CoreTypes.h"

/** How the segment that starts at a spline point is shaped; values are stable (saved and hashed). */
namespace ESplinePointType
{
	enum Type : uint8
	{
		/** Straight segment to the next point. */
		Linear,
		/** Cubic segment with automatic tangents. */
		Curve,
		/** Holds this point's values until the next point. */
		Constant,
		/** Cubic segment with automatic tangents that never overshoot the points. */
		CurveClamped,
		/** Cubic segment with the tangents set by SetTangentsAtSplinePoint. */
		CurveCustomTangent,
	};
}
