/*
 * Compares Euler angles in degrees and turns them into directions, quaternions and rotated
 * vectors. Comparisons ignore whole turns, and vectors are rotated through FRotationMatrix.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

// Wrapping the difference makes 359 equal to -1. Axes are compared one by one, so different angle
// triples for the same orientation do not match.
bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::IsZero() const
{
	return ClampAxis(Pitch) == 0.0f && ClampAxis(Yaw) == 0.0f && ClampAxis(Roll) == 0.0f;
}

// Equals the X row of FRotationMatrix; roll turns about this direction and so plays no part.
FVector FRotator::Vector() const
{
	// Whole turns removed first, so large angles keep their precision in the sine.
	float SP = 0.0f;
	float CP = 0.0f;
	float SY = 0.0f;
	float CY = 0.0f;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0f)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0f)));
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	// Converts to radians and halves in one step. Yaw 90 alone gives sine and cosine 0.7071, hence
	// (0, 0, 0.7071, 0.7071).
	const float HalfDegToRad = UE_PI / 360.0f;
	float SP = 0.0f;
	float CP = 0.0f;
	float SY = 0.0f;
	float CY = 0.0f;
	float SR = 0.0f;
	float CR = 0.0f;
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0f) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0f) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0f) * HalfDegToRad);

	return FQuat(
		CR * SP * SY - SR * CP * CY,
		-CR * SP * CY - SR * CP * SY,
		CR * CP * SY - SR * SP * CY,
		CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

// The transpose of a pure rotation is its inverse, so this undoes RotateVector.
FVector FRotator::UnrotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}
