#include "Math/Box.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

FBox FBox::TransformBy(const FMatrix& M) const
{
	if (!IsValid)
	{
		return FBox(ForceInit);
	}

	// Centre and extent: the new extent is the sum of the absolute axis rows scaled by the old extent.
	const FVector Origin = GetCenter();
	const FVector Extent = GetExtent();
	const FVector NewOrigin = M.TransformPosition(Origin);
	const FVector NewExtent = (M.GetScaledAxis(EAxis::X) * Extent.X).GetAbs() + (M.GetScaledAxis(EAxis::Y) * Extent.Y).GetAbs() + (M.GetScaledAxis(EAxis::Z) * Extent.Z).GetAbs();
	return FBox(NewOrigin - NewExtent, NewOrigin + NewExtent);
}

FBox FBox::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}
