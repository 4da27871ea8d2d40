#pragma once

// A 4x4 matrix acting on row vectors (V * M): rows 0-2 are the X, Y and Z axes, row 3 the origin.

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FQuat;
struct FRotator;

/** Default construction gives the identity (the engine leaves the elements uninitialised). */
struct alignas(16) FMatrix
{
	float M[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

	static const FMatrix Identity;

	constexpr FMatrix() = default;
	/** Rows (InX, 0), (InY, 0), (InZ, 0), (InW, 1). */
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.0f}, {InY.X, InY.Y, InY.Z, 0.0f}, {InZ.X, InZ.Y, InZ.Z, 0.0f}, {InW.X, InW.Y, InW.Z, 1.0f}}
	{
	}

	constexpr void SetIdentity() { *this = FMatrix(); }

	/** A * B applies A first, then B. */
	constexpr FMatrix operator*(const FMatrix& Other) const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] + M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
			}
		}
		return Result;
	}
	constexpr FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }

	constexpr bool operator==(const FMatrix& Other) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (M[Row][Col] != Other.M[Row][Col])
				{
					return false;
				}
			}
		}
		return true;
	}
	constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	/** Every element within Tolerance of Other's. */
	bool Equals(const FMatrix& Other, float Tolerance = UE_KINDA_SMALL_NUMBER) const;

	/** P * M with P's W taken as given. */
	constexpr FVector4 TransformFVector4(const FVector4& P) const
	{
		return FVector4(
			P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
			P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
			P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
			P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
	}
	/** The point (V, 1) transformed, translation included; no division by W. */
	FVector TransformPosition(const FVector& V) const { return FVector(TransformFVector4(FVector4(V, 1.0f))); }
	/** The direction (V, 0) transformed: no translation. */
	FVector TransformVector(const FVector& V) const { return FVector(TransformFVector4(FVector4(V, 0.0f))); }

	FMatrix GetTransposed() const;
	float Determinant() const;
	/** The inverse; a matrix whose three axes are all (nearly) zero gives the zero matrix with M[3][3] = 1, any other singular matrix the identity. */
	FMatrix Inverse() const;
	/** The inverse without the singularity checks: the matrix must be invertible (a singular one gives non-finite elements). */
	FMatrix InverseFast() const;

	/** Row 0, 1 or 2 as it stands (scale included); EAxis::None gives the zero vector. */
	FVector GetScaledAxis(EAxis::Type Axis) const;
	/** GetScaledAxis, safely normalised. */
	FVector GetUnitAxis(EAxis::Type Axis) const;
	/** Row 3: the translation. */
	constexpr FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }

	/** The orientation of the axes: pitch and yaw from the X axis, roll from the Y and Z axes against the Y axis of that pitch and yaw (uniform scale has no effect; Y scaled unlike Z skews the roll). */
	FRotator Rotator() const;
	/** Same as FQuat(*this). */
	FQuat ToQuat() const;
};

inline constexpr FMatrix FMatrix::Identity{};
