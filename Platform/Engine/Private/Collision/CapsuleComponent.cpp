/*
 * Keeps a capsule's size valid and turns it into a scaled collision shape.
 */
#include "Components/CapsuleComponent.h"

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	// Uses the radius just clamped: radius 50 with half height 30 gives half height 50.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
	UpdateCollision();
}

float UCapsuleComponent::GetShapeScale() const
{
	// Scale (2, -1, 3) gives 1.
	return GetComponentTransform().GetScale3D().GetAbs().GetMin();
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeCapsule(GetScaledCapsuleRadius() + Inflation, GetScaledCapsuleHalfHeight() + Inflation);
}
