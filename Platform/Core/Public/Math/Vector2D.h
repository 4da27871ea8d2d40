/*
 * Gives two-float vector maths as a plain value type: the binary operators return new vectors and
 * the compound forms change the object in place. The named products forward to the | and ^
 * operators, and Distance and Size take the root of a squared form that callers can use directly
 * when they only compare lengths. Normalising comes as a copying and an in-place form, both
 * testing the squared length against the tolerance. Comparison is likewise split into exact
 * operators and tolerance methods.
 */
#pragma once

// A vector in the plane, single precision.

#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

struct FVector;

/** Default construction gives (0, 0) (the engine leaves the components uninitialised). */
struct FVector2D
{
	float X = 0.0f;
	float Y = 0.0f;

	// Only declared here, because the class is still incomplete at this point and cannot hold a
	// constexpr object of its own type; the definitions follow the class.
	static const FVector2D ZeroVector;
	/** (1, 1). */
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	// Explicit, so a lone float never becomes a vector by implicit conversion; FVector2D(3.0f)
	// gives (3, 3).
	constexpr explicit FVector2D(float InF) : X(InF), Y(InF) {}
	constexpr explicit FVector2D(EForceInit) {}
	// Implicit, so an integer point can be passed where a vector is expected. Beyond 2^24 in
	// magnitude an integer may be rounded, since a float has 24 significant bits.
	constexpr FVector2D(FIntPoint InPos) : X(static_cast<float>(InPos.X)), Y(static_cast<float>(InPos.Y)) {}
	/** Drops Z. */
	explicit FVector2D(const FVector& V);

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	/** Multiplies by 1 / Scale. */
	constexpr FVector2D operator/(float Scale) const
	{
		// One division and two multiplications replace two divisions, so the last bit may differ
		// from dividing each component directly.
		const float RScale = 1.0f / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	/** Dot product. */
	constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	/** The 2D cross product (determinant): positive when V lies counter-clockwise from this, turning +X towards +Y. */
	constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	// Each component of V is read before the same component here is written, so V may be this very
	// vector: (1, 2) += itself gives (2, 4).
	constexpr FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	constexpr FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	constexpr FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	constexpr FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	// Scale is a copy, so V *= V.X uses the old X for both components: (2, 3) becomes (4, 6).
	constexpr FVector2D& operator*=(float Scale) { X *= Scale; Y *= Scale; return *this; }
	constexpr FVector2D& operator/=(float Scale)
	{
		const float RScale = 1.0f / Scale;
		X *= RScale;
		Y *= RScale;
		return *this;
	}

	// Exact comparison: -0 equals 0, and a NaN component makes a vector unequal even to itself.
	// Use Equals for computed values.
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }

	float& operator[](int32 Index)
	{
		// The selection below treats every index other than 0 as Y, so this check is what catches
		// a bad index.
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	// No root is taken, so compare it with a squared radius: (1, 2) to (4, 6) gives 9 + 16 = 25,
	// where Distance gives 5.
	static constexpr float DistSquared(const FVector2D& A, const FVector2D& B) { return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y); }
	static float Distance(const FVector2D& A, const FVector2D& B) { return FMath::Sqrt(DistSquared(A, B)); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared() const { return X * X + Y * Y; }

	/** The unit vector; zero when SizeSquared < Tolerance, the vector itself when SizeSquared is exactly 1. */
	FVector2D GetSafeNormal(float Tolerance = UE_SMALL_NUMBER) const
	{
		// Tolerance is compared with this squared length, not the length: 0.01 rejects vectors
		// shorter than 0.1.
		const float SquareSum = X * X + Y * Y;
		// Returning early keeps an exact unit vector such as (1, 0) free of rounding from the
		// inverse root.
		if (SquareSum == 1.0f)
		{
			return *this;
		}
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		// For (3, 4) the sum is 25 and Scale about 0.2, giving (0.6, 0.8). A NaN sum fails both
		// tests above and also arrives here.
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector2D(X * Scale, Y * Scale);
	}

	/** Normalises in place; leaves the vector unchanged and returns false when SizeSquared < Tolerance. */
	bool Normalize(float Tolerance = UE_SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum < Tolerance)
		{
			return false;
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		return true;
	}

	/** Rotated by AngleDeg degrees; positive turns +X towards +Y. */
	FVector2D GetRotated(float AngleDeg) const
	{
		float S = 0.0f;
		float C = 0.0f;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		// At 90 degrees S is 1 and C about 0, so (2, 3) turns into about (-3, 2).
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}

	/** Every |component| <= Tolerance. */
	bool IsNearlyZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
	constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f; }
	/** Every component within Tolerance of V's. */
	bool Equals(const FVector2D& V, float Tolerance = UE_KINDA_SMALL_NUMBER) const { return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance; }

	FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	// Compares signed values, not magnitudes: (-5, 2) gives 2. Call GetAbs first for the largest
	// magnitude.
	constexpr float GetMax() const { return FMath::Max(X, Y); }
	constexpr float GetMin() const { return FMath::Min(X, Y); }
	/** True when a component is NaN or infinite. */
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
};

// Inline lets each translation unit include this definition while the program keeps one object.
inline constexpr FVector2D FVector2D::ZeroVector(0.0f, 0.0f);
inline constexpr FVector2D FVector2D::UnitVector(1.0f, 1.0f);

constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
	return V * Scale;
}

inline uint32 GetTypeHash(const FVector2D& Vector)
{
	return HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y));
}
