/*
 * Builds box, sphere and capsule shapes by setting the fields that kind uses and leaving the
 * others at 0; sizes are stored as given, without applying MinExtent.
 */
#include "CollisionShape.h"

FCollisionShape FCollisionShape::MakeBox(const FVector& BoxHalfExtent)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Box;
	Shape.HalfExtent = BoxHalfExtent;
	return Shape;
}

FCollisionShape FCollisionShape::MakeSphere(float SphereRadius)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Sphere;
	Shape.Radius = SphereRadius;
	return Shape;
}

FCollisionShape FCollisionShape::MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Capsule;
	Shape.Radius = CapsuleRadius;
	Shape.HalfHeight = CapsuleHalfHeight;
	return Shape;
}
