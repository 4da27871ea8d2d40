/*
 * Builds rotation matrices from Euler angles or from one or two desired axis directions. In the
 * axis builders the first named axis is kept exactly, apart from normalising, while the second is
 * a hint that fixes the turn around it. Cross products then supply the two missing axes in the
 * cyclic order X ^ Y = Z, Y ^ Z = X, Z ^ X = Y. A hint parallel to the first axis is replaced by a
 * world axis so that the cross product does not vanish.
 */
#include "Math/RotationMatrix.h"

namespace
{
	/** World Z, or world X when Axis (a unit vector) is within 1e-4 of vertical. */
	FVector FallbackHint(const FVector& Axis)
	{
		return (FMath::Abs(Axis.Z) < (1.0f - UE_KINDA_SMALL_NUMBER)) ? FVector::UpVector : FVector::ForwardVector;
	}

	/** The normalised hint, or the fallback when it is parallel to First. */
	FVector SecondAxisHint(const FVector& First, const FVector& Hint)
	{
		const FVector Norm = Hint.GetSafeNormal();
		return FMath::IsNearlyEqual(FMath::Abs(First | Norm), 1.0f) ? FallbackHint(First) : Norm;
	}
}

// Rows are the rotated axes, with roll applied first, then pitch, then yaw. Positive pitch lifts X
// towards +Z, and yaw 90 alone turns X into (0,1,0). FMatrix::Rotator relies on this layout to
// recover roll.
FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
	float SP = 0.0f;
	float CP = 0.0f;
	float SY = 0.0f;
	float CY = 0.0f;
	float SR = 0.0f;
	float CR = 0.0f;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0.0f;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0.0f;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0.0f;

	M[3][0] = 0.0f;
	M[3][1] = 0.0f;
	M[3][2] = 0.0f;
	M[3][3] = 1.0f;
}

// With no hint given, Y is made perpendicular to world up, so it stays level. X = (1,0,0) gives Y
// = (0,1,0) and Z = (0,0,1).
FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewY = (FallbackHint(NewX) ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ FallbackHint(NewY)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// A vertical Z takes world X as its hint, so Z = (0,0,1) does not give the identity: X becomes
// (0,-1,0) and Y becomes (1,0,0).
FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector NewX = (FallbackHint(NewZ) ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// Y is straightened within the plane of both inputs. X = (1,0,0) with Y = (1,1,0) gives Z =
// (0,0,1) and then Y = (0,1,0).
FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewX, YAxis);
	// Needs normalising because the inputs may not be perpendicular. The next cross product joins
	// two perpendicular unit vectors, so it is already unit length.
	const FVector NewZ = (NewX ^ Norm).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewX, ZAxis);
	// The hint stands on the left here. Swapping the operands would flip Y and then Z, turning Z
	// away from the requested side.
	const FVector NewY = (Norm ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewY, XAxis);
	const FVector NewZ = (Norm ^ NewY).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// Z is the hint, so X is solved first and Z is rebuilt from X and Y.
FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewY, ZAxis);
	const FVector NewX = (NewY ^ Norm).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewZ, XAxis);
	const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// Z stays exact and Y is rebuilt last, on the side the hint points to.
FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = SecondAxisHint(NewZ, YAxis);
	const FVector NewX = (Norm ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
