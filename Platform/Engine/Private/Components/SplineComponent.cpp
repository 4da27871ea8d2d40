/*
 * Presents a spline to callers in local or world space, while SplineCurves stores the points and
 * does the curve mathematics in local space. Setters convert their input to local space, change
 * the points and, if asked, call UpdateSpline; getters evaluate in local space and convert the
 * result. A place on the spline is named by point index, by input key, whose whole numbers are the
 * points, or by distance, which is first turned into a key. After setters called with
 * bUpdateSpline false, UpdateSpline has to run before automatic tangents and distances match the
 * points again.
 */
#include "Components/SplineComponent.h"

USplineComponent::USplineComponent()
{
	// Two local points 100 apart form one segment, so input keys run from 0 to 1.
	SetSplinePoints({FVector(0.0f, 0.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f)}, ESplineCoordinateSpace::Local);
}

void USplineComponent::UpdateSpline()
{
	SplineCurves.UpdateSpline();
}

// Lets several edits share one rebuild: pass false for each and call UpdateSpline at the end.
void USplineComponent::UpdateIf(bool bUpdateSpline)
{
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

FVector USplineComponent::LocationToSpace(const FVector& Local, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(Local) : Local;
}

FVector USplineComponent::VectorToSpace(const FVector& Local, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// Tangents are differences between positions, so scale and rotation apply but translation does
	// not.
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVector(Local) : Local;
}

FQuat USplineComponent::RotationToSpace(const FQuat& Local, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// The right factor applies first: a local yaw of 30 on a component with yaw 90 gives a world
	// yaw of 120.
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().GetRotation() * Local : Local;
}

FVector USplineComponent::LocationFromSpace(const FVector& Value, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(Value) : Value;
}

FVector USplineComponent::VectorFromSpace(const FVector& Value, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return CoordinateSpace == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformVector(Value) : Value;
}

// Turns a requested index into a usable one, so the point getters accept any integer. With 4
// points, -2 becomes 0 and 4 becomes 3 on an open spline; on a loop, 4 is the first point again
// and becomes 0. INDEX_NONE means there are no points, and the calling getter then returns its own
// default.
int32 USplineComponent::ClampPointIndex(int32 PointIndex) const
{
	const int32 NumPoints = SplineCurves.Points.Num();
	if (NumPoints == 0)
	{
		return INDEX_NONE;
	}
	if (SplineCurves.bClosedLoop && PointIndex == NumPoints)
	{
		return 0;
	}
	return FMath::Clamp(PointIndex, 0, NumPoints - 1);
}

void USplineComponent::SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	// Old points go with all their tangents, types, rotations and scales; Reset also reserves room
	// for the new count.
	SplineCurves.Points.Reset(Points.Num());
	for (const FVector& Point : Points)
	{
		// Passing false avoids recomputing tangents and the distance table for each point; the
		// single update follows the loop.
		AddSplinePoint(Point, CoordinateSpace, false);
	}
	UpdateIf(bUpdateSpline);
}

void USplineComponent::AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	// Only the position is given; the other fields keep the defaults of FSplinePoint.
	FSplinePoint Point;
	Point.Position = LocationFromSpace(Position, CoordinateSpace);
	SplineCurves.Points.Add(Point);
	UpdateIf(bUpdateSpline);
}

void USplineComponent::RemoveSplinePoint(int32 Index, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(Index))
	{
		// Later points move down by one, so their indices and input keys change.
		SplineCurves.Points.RemoveAt(Index);
		UpdateIf(bUpdateSpline);
	}
}

void USplineComponent::ClearSplinePoints(bool bUpdateSpline)
{
	SplineCurves.Points.Reset();
	UpdateIf(bUpdateSpline);
}

void USplineComponent::SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline)
{
	// With two or more points this adds or drops the segment from the last point back to the
	// first, and with it one unit of input key.
	SplineCurves.bClosedLoop = bInClosedLoop;
	UpdateIf(bUpdateSpline);
}

// The point setters take the index strictly and ignore one out of range, unlike the point getters,
// which clamp it.
void USplineComponent::SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(PointIndex))
	{
		SplineCurves.Points[PointIndex].Position = LocationFromSpace(InLocation, CoordinateSpace);
		UpdateIf(bUpdateSpline);
	}
}

void USplineComponent::SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent, const FVector& InLeaveTangent, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(PointIndex))
	{
		FSplinePoint& Point = SplineCurves.Points[PointIndex];
		Point.ArriveTangent = VectorFromSpace(InArriveTangent, CoordinateSpace);
		Point.LeaveTangent = VectorFromSpace(InLeaveTangent, CoordinateSpace);
		// UpdateSpline leaves the tangents of this type alone; under an automatic type it would
		// overwrite the ones just set.
		Point.Type = ESplinePointType::CurveCustomTangent;
		UpdateIf(bUpdateSpline);
	}
}

void USplineComponent::SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	// Equal arrive and leave tangents keep direction and speed continuous through the point where
	// both neighbouring segments are curves.
	SetTangentsAtSplinePoint(PointIndex, InTangent, InTangent, CoordinateSpace, bUpdateSpline);
}

void USplineComponent::SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(PointIndex))
	{
		// Changing to an automatic type discards custom tangents at the next update.
		SplineCurves.Points[PointIndex].Type = Type;
		UpdateIf(bUpdateSpline);
	}
}

void USplineComponent::SetRotationAtSplinePoint(int32 PointIndex, const FRotator& InRotation, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(PointIndex))
	{
		FQuat Rotation = InRotation.Quaternion();
		if (CoordinateSpace == ESplineCoordinateSpace::World)
		{
			// Inverse of RotationToSpace: on a component with yaw 90, a world yaw of 120 is stored
			// as 30.
			Rotation = GetComponentTransform().GetRotation().Inverse() * Rotation;
		}
		SplineCurves.Points[PointIndex].Rotation = Rotation;
		UpdateIf(bUpdateSpline);
	}
}

void USplineComponent::SetScaleAtSplinePoint(int32 PointIndex, const FVector& InScaleVector, bool bUpdateSpline)
{
	if (SplineCurves.Points.IsValidIndex(PointIndex))
	{
		SplineCurves.Points[PointIndex].Scale = InScaleVector;
		UpdateIf(bUpdateSpline);
	}
}

FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	return Index == INDEX_NONE ? FVector::ZeroVector : LocationToSpace(SplineCurves.Points[Index].Position, CoordinateSpace);
}

FVector USplineComponent::GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	return Index == INDEX_NONE ? FVector::ZeroVector : VectorToSpace(SplineCurves.Points[Index].ArriveTangent, CoordinateSpace);
}

FVector USplineComponent::GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	return Index == INDEX_NONE ? FVector::ZeroVector : VectorToSpace(SplineCurves.Points[Index].LeaveTangent, CoordinateSpace);
}

FVector USplineComponent::GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// A point can arrive and leave with different tangents; the leaving one stands for the point
	// here.
	return GetLeaveTangentAtSplinePoint(PointIndex, CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// GetSafeNormal gives a zero vector for a zero tangent, as at an updated Constant point, so
	// callers can't rely on unit length.
	return GetLeaveTangentAtSplinePoint(PointIndex, CoordinateSpace).GetSafeNormal();
}

FRotator USplineComponent::GetRotationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	// Evaluates the curve at the point's key, so the result faces along the tangent and takes only
	// its up direction from the stored rotation, unless the tangent is zero.
	return Index == INDEX_NONE ? FRotator::ZeroRotator : GetRotationAtSplineInputKey(static_cast<float>(Index), CoordinateSpace);
}

FVector USplineComponent::GetScaleAtSplinePoint(int32 PointIndex) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	return Index == INDEX_NONE ? FVector(1.0f, 1.0f, 1.0f) : SplineCurves.Points[Index].Scale;
}

ESplinePointType::Type USplineComponent::GetSplinePointType(int32 PointIndex) const
{
	const int32 Index = ClampPointIndex(PointIndex);
	return Index == INDEX_NONE ? ESplinePointType::Curve : SplineCurves.Points[Index].Type;
}

float USplineComponent::GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const
{
	const int32 NumPoints = SplineCurves.Points.Num();
	if (NumPoints == 0)
	{
		return 0.0f;
	}
	// A loop's point NumPoints is the end of the closing segment, not point 0 again.
	const int32 MaxIndex = SplineCurves.bClosedLoop ? NumPoints : NumPoints - 1;
	// A loop of 4 points accepts index 4 and returns the full length, where ClampPointIndex would
	// map it to point 0 and so to distance 0.
	return SplineCurves.GetDistanceAtInputKey(static_cast<float>(FMath::Clamp(PointIndex, 0, MaxIndex)));
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// Distances are measured along the local curve, without the component's scale, and are clamped
	// to its length, so -10 gives the start.
	return GetLocationAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetTangentAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetDirectionAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FRotator USplineComponent::GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetRotationAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FQuat USplineComponent::GetQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetQuaternionAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetUpVectorAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FVector USplineComponent::GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetRightVectorAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace);
}

FTransform USplineComponent::GetTransformAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale) const
{
	return GetTransformAtSplineInputKey(SplineCurves.GetInputKeyAtDistance(Distance), CoordinateSpace, bUseScale);
}

FVector USplineComponent::GetScaleAtDistanceAlongSpline(float Distance) const
{
	return SplineCurves.EvalScale(SplineCurves.GetInputKeyAtDistance(Distance));
}

FVector USplineComponent::GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return LocationToSpace(SplineCurves.EvalPosition(InKey), CoordinateSpace);
}

FVector USplineComponent::GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return VectorToSpace(SplineCurves.EvalTangent(InKey), CoordinateSpace);
}

FVector USplineComponent::GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// Normalised after conversion, since component scale would otherwise leave a length other than
	// 1.
	return GetTangentAtSplineInputKey(InKey, CoordinateSpace).GetSafeNormal();
}

FRotator USplineComponent::GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).Rotator();
}

FQuat USplineComponent::GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return RotationToSpace(SplineCurves.EvalRotation(InKey), CoordinateSpace);
}

FVector USplineComponent::GetUpVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// Rotates the unit up axis without applying scale, so the result keeps unit length whatever
	// the component's scale.
	return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).RotateVector(FVector::UpVector);
}

FVector USplineComponent::GetRightVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	return GetQuaternionAtSplineInputKey(InKey, CoordinateSpace).RotateVector(FVector::RightVector);
}

FTransform USplineComponent::GetTransformAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale) const
{
	// bUseScale covers only the spline's own scale; in world space the component's scale still
	// enters through the product below.
	const FVector Scale = bUseScale ? SplineCurves.EvalScale(InKey) : FVector(1.0f, 1.0f, 1.0f);
	const FTransform Local(SplineCurves.EvalRotation(InKey), SplineCurves.EvalPosition(InKey), Scale);
	return CoordinateSpace == ESplineCoordinateSpace::World ? Local * GetComponentTransform() : Local;
}

FVector USplineComponent::GetScaleAtSplineInputKey(float InKey) const
{
	return SplineCurves.EvalScale(InKey);
}

float USplineComponent::GetDistanceAlongSplineAtSplineInputKey(float InKey) const
{
	return SplineCurves.GetDistanceAtInputKey(InKey);
}

float USplineComponent::FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const
{
	// The search runs on local points, so the location is brought into local space first and
	// nearness is measured there.
	return SplineCurves.FindNearestInputKey(GetComponentTransform().InverseTransformPosition(WorldLocation));
}

FVector USplineComponent::FindLocationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	// Goes through the key, so the nearest place is found on the curve itself and not just among
	// the spline points.
	return GetLocationAtSplineInputKey(FindInputKeyClosestToWorldLocation(WorldLocation), CoordinateSpace);
}
