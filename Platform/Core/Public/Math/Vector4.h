/*
 * Adds a fourth component to the three-component vector, so one type can hold a point, a direction
 * or a matrix row. The operators treat W like the other components and never divide by it. The
 * conversion back to FVector sits at the end and simply drops W.
 */
#pragma once

// A four-component vector: homogeneous points and matrix rows.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FVector4
{
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;
	/** 1 by default, so a defaulted FVector4 is the homogeneous origin. */
	float W = 1.0f;

	constexpr FVector4() = default;
	constexpr FVector4(float InX, float InY, float InZ, float InW = 1.0f) : X(InX), Y(InY), Z(InZ), W(InW) {}
	/** W is 1 by default: a point. Pass 0 for a direction. */
	constexpr FVector4(const FVector& V, float InW = 1.0f) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
	/** All four components zero. */
	constexpr explicit FVector4(EForceInit) : W(0.0f) {}

	constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	// Subtracting two points with W 1 leaves W 0, which is a direction; adding them gives W 2.
	constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	constexpr FVector4 operator/(const FVector4& V) const { return FVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	// W is scaled too, so (1, 2, 3, 1) * 2 is (2, 4, 6, 2), still the same homogeneous point.
	constexpr FVector4 operator*(float Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FVector4 operator/(float Scale) const
	{
		const float RScale = 1.0f / Scale;
		return FVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
	constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }

	constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }

	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 4);
		// Whatever is not 0, 1 or 2 falls through to W, so the range check must stay ahead of
		// this.
		return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
	}

	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
	}

	/** Every component within Tolerance of V's. */
	bool Equals(const FVector4& V, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
	}
};

// Defined here because the body needs the complete FVector4. There is no perspective divide: (2,
// 4, 6, 2) gives (2, 4, 6), so divide by W beforehand where that matters.
inline FVector::FVector(const FVector4& V) : X(V.X), Y(V.Y), Z(V.Z) {}
