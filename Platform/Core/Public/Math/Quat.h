#pragma once

// A rotation as a unit quaternion (X, Y, Z, W).

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix;

/** Default construction gives the identity (the engine leaves the components uninitialised). */
struct FQuat
{
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;
	float W = 1.0f;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	/** ForceInit gives the identity, ForceInitToZero all zeros. */
	constexpr explicit FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.0f : 1.0f) {}
	/** AngleRad radians about Axis (a unit vector), right-handed: about UpVector, +X turns towards +Y. */
	FQuat(const FVector& Axis, float AngleRad);
	/** Same as Rotator.Quaternion(). */
	explicit FQuat(const FRotator& Rotator);
	/** The rotation of a matrix without scale; a matrix with a (nearly) zero axis gives the identity. */
	explicit FQuat(const FMatrix& M);

	/** This * Q rotates by Q first, then by this. */
	constexpr FQuat operator*(const FQuat& Q) const
	{
		return FQuat(
			W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	constexpr FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	/** Same as RotateVector. */
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	constexpr FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	/** Dot product. */
	constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	/** Exact comparison of the components (Q and -Q, the same rotation, differ); see Equals. */
	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	/** Every component within Tolerance of Q's, or of -Q's (the same rotation). */
	bool Equals(const FQuat& Q, float Tolerance = UE_KINDA_SMALL_NUMBER) const;

	FRotator Rotator() const;
	/** The rotation matrix (rows are the rotated X, Y and Z axes), without translation. */
	FMatrix ToMatrix() const;

	/** Turns V by this rotation (V * M for the rotation matrix M). */
	FVector RotateVector(const FVector& V) const
	{
		const FVector Q(X, Y, Z);
		const FVector T = 2.0f * FVector::CrossProduct(Q, V);
		return V + (W * T) + FVector::CrossProduct(Q, T);
	}

	/** Turns V by the inverse rotation. */
	FVector UnrotateVector(const FVector& V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = 2.0f * FVector::CrossProduct(Q, V);
		return V + (W * T) + FVector::CrossProduct(Q, T);
	}

	/** The conjugate: the inverse of a unit quaternion. */
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	/** |1 - SizeSquared| < 0.01. */
	bool IsNormalized() const { return FMath::Abs(1.0f - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
	/** Scales to unit size; becomes the identity when SizeSquared < Tolerance. */
	void Normalize(float Tolerance = UE_SMALL_NUMBER);
	FQuat GetNormalized(float Tolerance = UE_SMALL_NUMBER) const
	{
		FQuat Result = *this;
		Result.Normalize(Tolerance);
		return Result;
	}

	FVector GetAxisX() const { return RotateVector(FVector(1.0f, 0.0f, 0.0f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.0f, 1.0f, 0.0f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.0f, 0.0f, 1.0f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }

	/** The shortest rotation turning unit vector A onto unit vector B; opposite vectors turn half a turn about an axis perpendicular to A. */
	static FQuat FindBetweenNormals(const FVector& A, const FVector& B);
	/** FindBetweenNormals for vectors of any length; a zero vector gives the identity. */
	static FQuat FindBetweenVectors(const FVector& A, const FVector& B);
	/** Same as FindBetweenVectors. */
	static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }

	/** Spherical interpolation the short way round, not normalised; nearly equal rotations (|dot| >= 0.9999) blend linearly. */
	static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp);
	/** Slerp_NotNormalized, normalised. */
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Slerp) { return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized(); }
};

inline constexpr FQuat FQuat::Identity(0.0f, 0.0f, 0.0f, 1.0f);
