/*
 * Keeps a box extent unscaled, rebuilds collision when it is set, and supplies the scaled extent
 * as a collision shape.
 */
#include "Components/BoxComponent.h"

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
	BoxExtent = InBoxExtent;
	UpdateCollision();
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
	return BoxExtent * GetComponentTransform().GetScale3D();
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
	// GetAbs keeps the size positive under a mirroring scale: 50 at scale -2 gives 100, and an
	// Inflation of 5 makes 105.
	return FCollisionShape::MakeBox(GetScaledBoxExtent().GetAbs() + FVector(Inflation));
}
