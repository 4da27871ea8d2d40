/*
 * Turns collision shape descriptions into Bullet shapes and answers point-inside tests on the same
 * sizes. Sizes go through ScaleCollisionShape first, even at a scale of one, because the other two
 * functions use them as given and rely on its lower bounds. Each function switches on the shape
 * type, and a Line has no volume, so it falls out of the switch to a neutral result.
 */
#include "BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace
{
	/**
	 * Bullet rounds a box's edges by its margin. Its default, 0.04, would let a turned box reach
	 * 0.02 cm less far than its corner; this keeps the error to 0.0005 cm (less on thinner boxes).
	 */
	constexpr double BoxMargin = 0.001;
}

FCollisionShape ScaleCollisionShape(const FCollisionShape& Shape, const FVector& Scale)
{
	// A mirroring scale such as -2 must enlarge like 2, not give a negative size.
	const FVector Abs = Scale.GetAbs();
	constexpr float MinExtent = FCollisionShape::MinExtent;
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
		return FCollisionShape::MakeBox(FVector(
			FMath::Max(Shape.HalfExtent.X * Abs.X, MinExtent),
			FMath::Max(Shape.HalfExtent.Y * Abs.Y, MinExtent),
			FMath::Max(Shape.HalfExtent.Z * Abs.Z, MinExtent)));
	case ECollisionShape::Sphere:
		return FCollisionShape::MakeSphere(FMath::Max(Shape.Radius * Abs.GetMin(), MinExtent));
	case ECollisionShape::Capsule:
	{
		const float Radius = FMath::Max(Shape.Radius * FMath::Min(Abs.X, Abs.Y), MinExtent);
		// Half height includes the caps, so it may not drop below the radius: radius 30, half
		// height 50 at scale (2, 2, 1) gives 60 and 60, a sphere.
		return FCollisionShape::MakeCapsule(Radius, FMath::Max(Shape.HalfHeight * Abs.Z, Radius));
	}
	case ECollisionShape::Line:
		break;
	}
	return Shape;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const FCollisionShape& ScaledShape)
{
	switch (ScaledShape.ShapeType)
	{
	case ECollisionShape::Box:
	{
		const FVector& Half = ScaledShape.HalfExtent;
		auto Box = std::make_unique<btBoxShape>(btVector3(Half.X, Half.Y, Half.Z));
		// On a very thin box the margin shrinks to half the smallest half extent, so the core
		// inside it keeps a positive size.
		Box->setMargin(std::min(BoxMargin, 0.5 * Half.GetMin()));
		return Box;
	}
	case ECollisionShape::Sphere:
		return std::make_unique<btSphereShape>(ScaledShape.Radius);
	case ECollisionShape::Capsule:
		// Bullet's capsule height is the straight part only.
		return std::make_unique<btCapsuleShapeZ>(ScaledShape.Radius, 2.0 * ScaledShape.GetCapsuleAxisHalfLength());
	case ECollisionShape::Line:
		break;
	}
	return nullptr;
}

bool IsInsideShape(const FCollisionShape& ScaledShape, double X, double Y, double Z)
{
	switch (ScaledShape.ShapeType)
	{
	case ECollisionShape::Box:
		return std::abs(X) < ScaledShape.HalfExtent.X && std::abs(Y) < ScaledShape.HalfExtent.Y && std::abs(Z) < ScaledShape.HalfExtent.Z;
	case ECollisionShape::Sphere:
		return X * X + Y * Y + Z * Z < double(ScaledShape.Radius) * ScaledShape.Radius;
	case ECollisionShape::Capsule:
	{
		const double Axis = ScaledShape.GetCapsuleAxisHalfLength();
		// Distance past the nearer end of the axis segment, 0 beside it: with Axis 20, Z 45 gives
		// 25 and Z 10 gives 0.
		const double AlongAxis = Z - std::clamp(Z, -Axis, Axis);
		return X * X + Y * Y + AlongAxis * AlongAxis < double(ScaledShape.Radius) * ScaledShape.Radius;
	}
	case ECollisionShape::Line:
		break;
	}
	return false;
}
