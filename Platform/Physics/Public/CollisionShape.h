#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace ECollisionShape
{
	enum Type : uint8
	{
		/** No volume: a sweep with it is a line trace. */
		Line,
		Box,
		Sphere,
		Capsule,
	};
}

/**
 * A query or body shape in its own space, centred on its origin. Sizes are cm; a capsule stands
 * along its Z axis and its half height includes the end caps, as the engine's.
 */
struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	/** Box: half size along each axis. */
	FVector HalfExtent = FVector::ZeroVector;
	/** Sphere and capsule. */
	float Radius = 0.0f;
	/** Capsule: from the centre to the tip of a cap. */
	float HalfHeight = 0.0f;

	/** Sizes below this are raised to it when the collision world makes the shape, so no shape is empty. */
	static constexpr float MinExtent = UE_KINDA_SMALL_NUMBER;

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent);
	static FCollisionShape MakeSphere(float SphereRadius);
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight);

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

	/** Half the length of the capsule's straight part: HalfHeight - Radius, at least MinExtent. */
	float GetCapsuleAxisHalfLength() const { return FMath::Max(HalfHeight - Radius, MinExtent); }
};
