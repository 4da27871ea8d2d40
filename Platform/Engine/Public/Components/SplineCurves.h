#pragma once

#include "Components/SplinePoint.h"
#include "CoreMinimal.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "SplineCurves.generated.h"

/**
 * The curves of a spline in its local space: the points, the segments between them and the table
 * that maps distance along the spline to input key. Segment s runs from input key s to s + 1, from
 * point s to point s + 1 (to point 0 for the closing segment of a loop), shaped by the type of its
 * first point. Evaluations read the tangents and the table as the last UpdateSpline left them.
 * Reflected without members of its own: a property of this type is copied whole, as C++ copies it,
 * so an actor spawned from a template gets the template spline's points, tangents and table.
 */
USTRUCT()
struct ENGINE_API FSplineCurves
{
	GENERATED_BODY()

	/** Steps of the distance table per segment. */
	static constexpr int32 ReparamStepsPerSegment = 10;

	/** Points in input-key order. */
	TArray<FSplinePoint> Points;

	/** A loop adds the closing segment from the last point back to the first. */
	bool bClosedLoop = false;

	/**
	 * Distance from the start at each table step: ReparamStepsPerSegment entries per segment at
	 * input keys s + j / ReparamStepsPerSegment, then the total length. Filled by UpdateSpline.
	 */
	TArray<float> ReparamTable;

	/**
	 * Recomputes automatic tangents and the distance table. Curve points: an inner point gets
	 * (P[i+1] - P[i-1]) / 2, the first and last point of an open spline the full difference to
	 * their one neighbour, a loop wraps its neighbours. CurveClamped points: per component the same
	 * value, but 0 where the point is a peak or a valley in that component and at most three times
	 * the smaller neighbouring difference otherwise, so the curve never overshoots. Linear points:
	 * arrive and leave tangents are the differences to their neighbours (0 where there is none).
	 * Constant points: zero tangents. CurveCustomTangent points keep theirs. Scales are shaped like
	 * positions with automatic tangents of their own. Each step's length is a 5-point Gauss-Legendre
	 * integral of the speed.
	 */
	void UpdateSpline();

	int32 GetNumPoints() const { return Points.Num(); }

	/** Open: points - 1; loop: points; 0 with fewer than two points (a one-point loop has none). */
	int32 GetNumSegments() const;

	/** Total length, the last table entry (0 before the first update or without segments). */
	float GetSplineLength() const;

	/** Position at an input key, clamped to [0, GetNumSegments()]; the point itself with one point. */
	FVector EvalPosition(float InputKey) const;

	/** Derivative of the position by input key (zero on constant segments and without segments). */
	FVector EvalTangent(float InputKey) const;

	/** Point rotations interpolated spherically along the segment (held on constant segments). */
	FQuat EvalPointRotation(float InputKey) const;

	/**
	 * The spline's frame at an input key: X along the tangent, Z towards the up vector of the
	 * interpolated point rotation; the interpolated point rotation where the tangent is zero.
	 */
	FQuat EvalRotation(float InputKey) const;

	/** Interpolated point scale. */
	FVector EvalScale(float InputKey) const;

	/** Input key at a distance clamped to [0, length], linear between table steps. */
	float GetInputKeyAtDistance(float Distance) const;

	/** Distance at an input key: the table up to the key's step, then an integral within the step. */
	float GetDistanceAtInputKey(float InputKey) const;

	/** Length of segment Segment between two parameters in [0, 1] (5-point Gauss-Legendre). */
	float GetSegmentLength(int32 Segment, float FromParam, float ToParam) const;

	/**
	 * Input key of the point of the curve nearest to a local location (compared in local space),
	 * found per segment by sampling and refinement; the earlier segment wins ties. 0 without points.
	 */
	float FindNearestInputKey(const FVector& Location) const;

private:
	/** Segment index and parameter in [0, 1] of a clamped input key. */
	int32 SplitInputKey(float InputKey, float& OutParam) const;
	int32 NextPointIndex(int32 PointIndex) const;

	/** Automatic scale tangents, one per point, filled by UpdateSpline. */
	TArray<FVector> ScaleTangents;
};
