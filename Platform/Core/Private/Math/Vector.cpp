/*
 * Rotates, limits and measures directions of 3D vectors. Angles passed in and rotators returned
 * use degrees, whereas HeadingAngle returns radians.
 */
#include "Math/Vector.h"

#include "Math/Rotator.h"

// Expands the axis-angle rotation matrix in place. Axis must be unit length, or the result is also
// distorted. Turning (1,0,0) by 90 about Z gives (0,1,0).
FVector FVector::RotateAngleAxis(float AngleDeg, const FVector& Axis) const
{
	float S = 0.0f;
	float C = 0.0f;
	FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));

	const float XX = Axis.X * Axis.X;
	const float YY = Axis.Y * Axis.Y;
	const float ZZ = Axis.Z * Axis.Z;
	const float XY = Axis.X * Axis.Y;
	const float YZ = Axis.Y * Axis.Z;
	const float ZX = Axis.Z * Axis.X;
	const float XS = Axis.X * S;
	const float YS = Axis.Y * S;
	const float ZS = Axis.Z * S;
	const float OMC = 1.0f - C;

	return FVector(
		(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
		(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
		(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
}

FVector FVector::GetClampedToMaxSize(float MaxSize) const
{
	if (MaxSize < UE_KINDA_SMALL_NUMBER)
	{
		return ZeroVector;
	}
	const float VSq = SizeSquared();
	// Comparing squares avoids a root for vectors already short enough.
	if (VSq > FMath::Square(MaxSize))
	{
		return *this * (MaxSize * FMath::InvSqrt(VSq));
	}
	return *this;
}

float FVector::HeadingAngle() const
{
	const FVector PlaneDir = FVector(X, Y, 0.0f).GetSafeNormal();
	const float Angle = FMath::Acos(PlaneDir.X);
	// The arccosine covers just 0 to pi, so the sign of Y selects the half: (0,-1) gives -pi/2.
	return (PlaneDir.Y < 0.0f) ? -Angle : Angle;
}

// A direction does not determine roll, so it is set to zero.
FRotator FVector::ToOrientationRotator() const
{
	return FRotator(
		FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))),
		FMath::RadiansToDegrees(FMath::Atan2(Y, X)),
		0.0f);
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}
