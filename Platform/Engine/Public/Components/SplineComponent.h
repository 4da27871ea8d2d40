#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SplineCoordinateSpace.h"
#include "Components/SplineCurves.h"
#include "Components/SplinePointType.h"
#include "SplineComponent.generated.h"

/**
 * A spline of points with location, arrive and leave tangents, rotation, scale and point type,
 * cubic Hermite between points in input key (point i sits at key i; see FSplineCurves for the
 * automatic tangents and the distance table). World-space variants go through the component's
 * world transform: locations transformed, tangents rotated and scaled, rotations composed.
 * Distances are measured along the curve in local space, so the component's scale does not
 * change them. Setters with bUpdateSpline false leave tangents and distances as they were until
 * the next UpdateSpline. Point indices outside the points: getters clamp them (a loop's index
 * NumPoints is point 0) and return zero values without points; setters do nothing.
 * Starts with two Curve points, (0, 0, 0) and (100, 0, 0).
 */
UCLASS()
class ENGINE_API USplineComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	USplineComponent();

	/** Reflected so that a template copy (see FSplineCurves) carries the points. */
	UPROPERTY()
	FSplineCurves SplineCurves;

	/** Recomputes automatic tangents and the distance table. */
	virtual void UpdateSpline();

	// Points

	int32 GetNumberOfSplinePoints() const { return SplineCurves.Points.Num(); }
	int32 GetNumberOfSplineSegments() const { return SplineCurves.GetNumSegments(); }

	/** Replaces all points by Curve points at Points (identity rotation, unit scale). */
	void SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);

	/** Appends a Curve point. */
	void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);

	void RemoveSplinePoint(int32 Index, bool bUpdateSpline = true);
	void ClearSplinePoints(bool bUpdateSpline = true);

	void SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline = true);
	bool IsClosedLoop() const { return SplineCurves.bClosedLoop; }

	void SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);

	/** Sets both tangents and makes the point CurveCustomTangent. */
	void SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent, const FVector& InLeaveTangent, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);

	/** SetTangentsAtSplinePoint with one tangent for both. */
	void SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);

	void SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline = true);
	void SetRotationAtSplinePoint(int32 PointIndex, const FRotator& InRotation, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
	void SetScaleAtSplinePoint(int32 PointIndex, const FVector& InScaleVector, bool bUpdateSpline = true);

	FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** The leave tangent. */
	FVector GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetDirectionAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** The spline's frame at the point (see GetRotationAtSplineInputKey). */
	FRotator GetRotationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetScaleAtSplinePoint(int32 PointIndex) const;
	ESplinePointType::Type GetSplinePointType(int32 PointIndex) const;
	float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const;

	// Along the spline

	/** Total length, with the closing segment of a loop. */
	float GetSplineLength() const { return SplineCurves.GetSplineLength(); }

	/** Input key at a distance clamped to [0, length]. */
	float GetInputKeyAtDistanceAlongSpline(float Distance) const { return SplineCurves.GetInputKeyAtDistance(Distance); }

	FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** Derivative of the location by input key. */
	FVector GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** The tangent normalised (zero where it is zero). */
	FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FRotator GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FQuat GetQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FTransform GetTransformAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale = false) const;
	/** Interpolated point scale (a local value, without the component's scale). */
	FVector GetScaleAtDistanceAlongSpline(float Distance) const;

	// At an input key

	FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** Frame with X along the direction and Z towards the up vector of the interpolated point rotation. */
	FRotator GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FQuat GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetUpVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector GetRightVectorAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** Location and rotation, with the interpolated point scale when bUseScale (else unit scale), then the component's transform in world space. */
	FTransform GetTransformAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale = false) const;
	FVector GetScaleAtSplineInputKey(float InKey) const;
	float GetDistanceAlongSplineAtSplineInputKey(float InKey) const;

	// Nearest point

	/** Input key of the spline point nearest to a world location (compared in local space). */
	float FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const;
	FVector FindLocationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;

private:
	FVector LocationToSpace(const FVector& Local, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector VectorToSpace(const FVector& Local, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FQuat RotationToSpace(const FQuat& Local, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector LocationFromSpace(const FVector& Value, ESplineCoordinateSpace::Type CoordinateSpace) const;
	FVector VectorFromSpace(const FVector& Value, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** Clamped point index, INDEX_NONE without points. */
	int32 ClampPointIndex(int32 PointIndex) const;
	void UpdateIf(bool bUpdateSpline);
};
