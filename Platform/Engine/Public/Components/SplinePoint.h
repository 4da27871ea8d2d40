#pragma once

#include "Math/Quat.h"
#include "Math/Vector.h"
#include "Components/SplinePointType.h"

/** One point of a spline in the spline's local space. Point i sits at input key i. */
struct FSplinePoint
{
	FVector Position = FVector::ZeroVector;
	/** Derivative by input key with which the segment ending here arrives. */
	FVector ArriveTangent = FVector::ZeroVector;
	/** Derivative by input key with which the segment starting here leaves. */
	FVector LeaveTangent = FVector::ZeroVector;
	FQuat Rotation = FQuat::Identity;
	FVector Scale = FVector(1.0f, 1.0f, 1.0f);
	ESplinePointType::Type Type = ESplinePointType::Curve;
};
