#pragma once

#include "Components/SplinePointType.h"
#include "CoreMinimal.h"

/** One spline point as a split keeps it, in world space: location, tangents, scale and type. */
struct FKestraneSplinePointRecord
{
	FVector Location = FVector::ZeroVector;
	FVector ArriveTangent = FVector::ZeroVector;
	FVector LeaveTangent = FVector::ZeroVector;
	FVector Scale = FVector(1.0f, 1.0f, 1.0f);
	ESplinePointType::Type PointType = ESplinePointType::Curve;
};
