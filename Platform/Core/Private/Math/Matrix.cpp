/*
 * Compares, transposes, inverts and decomposes 4x4 matrices whose first three rows are the X, Y
 * and Z axes and whose fourth row is the translation. Determinant and both inverses share one set
 * of 2x2 minors, computed once per call. Rotation is read back from the axis rows, either as Euler
 * angles or through the quaternion constructor.
 */
#include "Math/Matrix.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

namespace
{
	/** The 2x2 minors of the top two and bottom two rows, from which both the determinant and the inverse follow (Laplace expansion). */
	struct FMinors
	{
		float S[6];
		float C[6];
		float Determinant;

		// S holds the minors of rows 0 and 1, C those of rows 2 and 3, both in the column order
		// 01, 02, 03, 12, 13, 23. S[i] therefore pairs with C[5 - i], which covers the two
		// remaining columns. InverseFromMinors depends on this order.
		explicit FMinors(const float (&A)[4][4])
		{
			S[0] = A[0][0] * A[1][1] - A[1][0] * A[0][1];
			S[1] = A[0][0] * A[1][2] - A[1][0] * A[0][2];
			S[2] = A[0][0] * A[1][3] - A[1][0] * A[0][3];
			S[3] = A[0][1] * A[1][2] - A[1][1] * A[0][2];
			S[4] = A[0][1] * A[1][3] - A[1][1] * A[0][3];
			S[5] = A[0][2] * A[1][3] - A[1][2] * A[0][3];
			C[5] = A[2][2] * A[3][3] - A[3][2] * A[2][3];
			C[4] = A[2][1] * A[3][3] - A[3][1] * A[2][3];
			C[3] = A[2][1] * A[3][2] - A[3][1] * A[2][2];
			C[2] = A[2][0] * A[3][3] - A[3][0] * A[2][3];
			C[1] = A[2][0] * A[3][2] - A[3][0] * A[2][2];
			C[0] = A[2][0] * A[3][1] - A[3][0] * A[2][1];
			Determinant = S[0] * C[5] - S[1] * C[4] + S[2] * C[3] + S[3] * C[2] - S[4] * C[1] + S[5] * C[0];
		}
	};

	// Builds the adjugate from the minors and divides it by the determinant. There is no zero test
	// here, so a singular matrix yields non-finite elements.
	FMatrix InverseFromMinors(const float (&A)[4][4], const FMinors& Minors)
	{
		const float* S = Minors.S;
		const float* C = Minors.C;
		const float InvDet = 1.0f / Minors.Determinant;

		FMatrix Result;
		float (&B)[4][4] = Result.M;
		B[0][0] = (A[1][1] * C[5] - A[1][2] * C[4] + A[1][3] * C[3]) * InvDet;
		B[0][1] = (-A[0][1] * C[5] + A[0][2] * C[4] - A[0][3] * C[3]) * InvDet;
		B[0][2] = (A[3][1] * S[5] - A[3][2] * S[4] + A[3][3] * S[3]) * InvDet;
		B[0][3] = (-A[2][1] * S[5] + A[2][2] * S[4] - A[2][3] * S[3]) * InvDet;
		B[1][0] = (-A[1][0] * C[5] + A[1][2] * C[2] - A[1][3] * C[1]) * InvDet;
		B[1][1] = (A[0][0] * C[5] - A[0][2] * C[2] + A[0][3] * C[1]) * InvDet;
		B[1][2] = (-A[3][0] * S[5] + A[3][2] * S[2] - A[3][3] * S[1]) * InvDet;
		B[1][3] = (A[2][0] * S[5] - A[2][2] * S[2] + A[2][3] * S[1]) * InvDet;
		B[2][0] = (A[1][0] * C[4] - A[1][1] * C[2] + A[1][3] * C[0]) * InvDet;
		B[2][1] = (-A[0][0] * C[4] + A[0][1] * C[2] - A[0][3] * C[0]) * InvDet;
		B[2][2] = (A[3][0] * S[4] - A[3][1] * S[2] + A[3][3] * S[0]) * InvDet;
		B[2][3] = (-A[2][0] * S[4] + A[2][1] * S[2] - A[2][3] * S[0]) * InvDet;
		B[3][0] = (-A[1][0] * C[3] + A[1][1] * C[1] - A[1][2] * C[0]) * InvDet;
		B[3][1] = (A[0][0] * C[3] - A[0][1] * C[1] + A[0][2] * C[0]) * InvDet;
		B[3][2] = (-A[3][0] * S[3] + A[3][1] * S[1] - A[3][2] * S[0]) * InvDet;
		B[3][3] = (A[2][0] * S[3] - A[2][1] * S[1] + A[2][2] * S[0]) * InvDet;
		return Result;
	}
}

// The tolerance is absolute and applies to each element separately; a difference exactly equal to
// it still passes.
bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			Result.M[Row][Col] = M[Col][Row];
		}
	}
	return Result;
}

float FMatrix::Determinant() const
{
	return FMinors(M).Determinant;
}

FMatrix FMatrix::Inverse() const
{
	// This must come before the determinant test: a collapsed frame also has a zero determinant
	// and would otherwise return Identity.
	if (GetScaledAxis(EAxis::X).IsNearlyZero(UE_SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(UE_SMALL_NUMBER) && GetScaledAxis(EAxis::Z).IsNearlyZero(UE_SMALL_NUMBER))
	{
		// A fully collapsed frame maps everything to the origin: its "inverse" collapses too.
		return FMatrix(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector);
	}
	const FMinors Minors(M);
	// Just an exact zero counts as singular. A tiny determinant, as from a small uniform scale, is
	// still inverted: scale 0.01 gives about 1e-6.
	if (Minors.Determinant == 0.0f)
	{
		return Identity;
	}
	return InverseFromMinors(M, Minors);
}

// Skips both checks made by Inverse, so the caller must know that the matrix is invertible.
FMatrix FMatrix::InverseFast() const
{
	return InverseFromMinors(M, FMinors(M));
}

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		return FVector::ZeroVector;
	}
}

FVector FMatrix::GetUnitAxis(EAxis::Type Axis) const
{
	return GetScaledAxis(Axis).GetSafeNormal();
}

// Pitch and yaw come from the direction of the X axis alone. Roll is then the angle between the
// actual Y axis and the one a roll-free rotation with that pitch and yaw would have.
FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	FRotator Result(
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y)))),
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)),
		0.0f);

	// With pitch and yaw 0 and roll 90, Y is (0,0,-1), Z is (0,1,0) and SYAxis is (0,1,0), so the
	// arctangent of 1 over 0 gives 90.
	const FVector SYAxis = FRotationMatrix(Result).GetScaledAxis(EAxis::Y);
	Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
	return Result;
}

FQuat FMatrix::ToQuat() const
{
	return FQuat(*this);
}
