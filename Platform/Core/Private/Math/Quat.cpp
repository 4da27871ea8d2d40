/*
 * Builds quaternions from an axis and angle, Euler angles, a matrix or a pair of directions, and
 * converts them back to angles or a matrix. X, Y and Z hold the axis times the sine of half the
 * angle, and W holds the cosine. The conversions expect unit length, which Normalize restores. A
 * quaternion and its negation are the same rotation, which both comparison and interpolation take
 * into account.
 */
#include "Math/Quat.h"

#include "Math/Matrix.h"

// Axis must be unit length, as it is not normalised here. A quarter turn about Z gives (0, 0,
// 0.7071, 0.7071).
FQuat::FQuat(const FVector& Axis, float AngleRad)
{
	float S = 0.0f;
	float C = 0.0f;
	FMath::SinCos(&S, &C, 0.5f * AngleRad);
	X = S * Axis.X;
	Y = S * Axis.Y;
	Z = S * Axis.Z;
	W = C;
}

FQuat::FQuat(const FRotator& Rotator)
{
	*this = Rotator.Quaternion();
}

FQuat::FQuat(const FMatrix& M)
{
	// A matrix with a vanished axis does not define a rotation. Other scaling is not removed, so
	// the rows should already be unit length.
	if (M.GetScaledAxis(EAxis::X).IsNearlyZero() || M.GetScaledAxis(EAxis::Y).IsNearlyZero() || M.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = Identity;
		return;
	}

	// For a rotation matrix the trace plus 1 equals 4 * W * W. Identity has trace 3, so InvS is
	// 0.5 and W is 1. A positive trace keeps W above 0.5, so dividing by it is stable.
	const float Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
	if (Trace > 0.0f)
	{
		const float InvS = FMath::InvSqrt(Trace + 1.0f);
		const float S = 0.5f * InvS;
		W = 0.5f * (1.0f / InvS);
		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
		return;
	}

	// The largest diagonal element picks the component that is computed from the root, for stability.
	int32 I = 0;
	if (M.M[1][1] > M.M[0][0])
	{
		I = 1;
	}
	if (M.M[2][2] > M.M[I][I])
	{
		I = 2;
	}
	static constexpr int32 Next[3] = {1, 2, 0};
	const int32 J = Next[I];
	const int32 K = Next[J];

	// The root now belongs to component I. A half turn about X has the diagonal (1,-1,-1), so the
	// sum is 4, InvS is 0.5 and X becomes 1.
	const float InvS = FMath::InvSqrt(M.M[I][I] - M.M[J][J] - M.M[K][K] + 1.0f);
	const float S = 0.5f * InvS;
	float Components[4] = {};
	Components[I] = 0.5f * (1.0f / InvS);
	Components[3] = (M.M[J][K] - M.M[K][J]) * S;
	Components[J] = (M.M[I][J] + M.M[J][I]) * S;
	Components[K] = (M.M[I][K] + M.M[K][I]) * S;
	X = Components[0];
	Y = Components[1];
	Z = Components[2];
	W = Components[3];
}

// Accepts either sign, but one sign must fit all four components together.
bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
	const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
	const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
	return bSame || bNegated;
}

FRotator FQuat::Rotator() const
{
	// Pitch is +-90 beyond this test value; yaw then takes the whole turn about Z and roll follows from X and W.
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.0f * (W * Z + X * Y);
	const float YawX = 1.0f - 2.0f * (FMath::Square(Y) + FMath::Square(Z));
	// The test value is half the sine of the pitch, so this limit is a sine of 0.999999, about
	// 89.92 degrees. Below it the arcsine argument stays within range.
	const float SingularityThreshold = 0.4999995f;

	FRotator Result;
	Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.0f;
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - FMath::RadiansToDegrees(2.0f * FMath::Atan2(X, W)));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.0f;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - FMath::RadiansToDegrees(2.0f * FMath::Atan2(X, W)));
	}
	else
	{
		Result.Pitch = FMath::RadiansToDegrees(FMath::Asin(2.0f * SingularityTest));
		Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(-2.0f * (W * X + Y * Z), 1.0f - 2.0f * (FMath::Square(X) + FMath::Square(Y))));
	}
	return Result;
}

// Needs a unit quaternion, since the terms are not divided by its length. The fourth row and
// column stay as the FMatrix constructor leaves them. A quarter turn about Z makes ZZ and WZ 1, so
// the X row becomes (0,1,0).
FMatrix FQuat::ToMatrix() const
{
	const float X2 = X + X;
	const float Y2 = Y + Y;
	const float Z2 = Z + Z;
	const float XX = X * X2;
	const float XY = X * Y2;
	const float XZ = X * Z2;
	const float YY = Y * Y2;
	const float YZ = Y * Z2;
	const float ZZ = Z * Z2;
	const float WX = W * X2;
	const float WY = W * Y2;
	const float WZ = W * Z2;

	FMatrix Result;
	Result.M[0][0] = 1.0f - (YY + ZZ);
	Result.M[0][1] = XY + WZ;
	Result.M[0][2] = XZ - WY;
	Result.M[1][0] = XY - WZ;
	Result.M[1][1] = 1.0f - (XX + ZZ);
	Result.M[1][2] = YZ + WX;
	Result.M[2][0] = XZ + WY;
	Result.M[2][1] = YZ - WX;
	Result.M[2][2] = 1.0f - (XX + YY);
	return Result;
}

// Tolerance is compared with the squared length, not the length. Anything shorter becomes
// Identity.
void FQuat::Normalize(float Tolerance)
{
	const float SquareSum = SizeSquared();
	if (SquareSum >= Tolerance)
	{
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

namespace
{
	// NormAB must be the product of the two lengths. The cross product carries the sine of the
	// angle and W carries 1 plus its cosine, whose ratio is the tangent of the half angle, so
	// normalising gives the rotation without trigonometry. From X to Y this is (0,0,1,1) before
	// normalising.
	FQuat FindBetweenHelper(const FVector& A, const FVector& B, float NormAB)
	{
		float W = NormAB + FVector::DotProduct(A, B);
		FQuat Result;
		// Scaling the limit by NormAB makes the test for opposite vectors independent of their
		// lengths.
		if (W >= 1e-6f * NormAB)
		{
			Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
		}
		else
		{
			// Opposite directions: half a turn about an axis perpendicular to A.
			W = 0.0f;
			// Using the larger of X and Y keeps the axis from vanishing. For A = (0,0,1) the
			// second form gives (0,-1,0).
			Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.0f, A.X, W) : FQuat(0.0f, -A.Z, A.Y, W);
		}
		Result.Normalize();
		return Result;
	}
}

// Passing 1 as the length product makes unit input a precondition.
FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
	return FindBetweenHelper(A, B, 1.0f);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
	return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
{
	const float RawCosom = Quat1 | Quat2;
	// The absolute value keeps Omega within a quarter turn; the sign is put back through Scale1.
	const float Cosom = FMath::Abs(RawCosom);

	float Scale0 = 1.0f - Slerp;
	float Scale1 = Slerp;
	// Near-equal rotations keep the linear weights, because the sine of Omega would approach zero
	// as a divisor. Otherwise, for Cosom 0.7071 and Slerp 0.5, both weights are about 0.5412.
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.0f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.0f - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	// The short way round: blend towards -Quat2 when the two lie in opposite hemispheres.
	if (RawCosom < 0.0f)
	{
		Scale1 = -Scale1;
	}

	return FQuat(
		Scale0 * Quat1.X + Scale1 * Quat2.X,
		Scale0 * Quat1.Y + Scale1 * Quat2.Y,
		Scale0 * Quat1.Z + Scale1 * Quat2.Z,
		Scale0 * Quat1.W + Scale1 * Quat2.W);
}
