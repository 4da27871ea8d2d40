#pragma once

// A vector in 3D space, single precision: X forward, Y right, Z up.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

struct FRotator;
struct FVector4;

/** Default construction gives (0, 0, 0) (the engine leaves the components uninitialised). */
struct FVector
{
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;

	static const FVector ZeroVector;
	static const FVector OneVector;
	/** (0, 0, 1). */
	static const FVector UpVector;
	static const FVector DownVector;
	/** (1, 0, 0). */
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	/** (0, 1, 0). */
	static const FVector RightVector;
	static const FVector LeftVector;

	constexpr FVector() = default;
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	constexpr explicit FVector(EForceInit) {}
	constexpr FVector(const FVector2D& V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	/** Drops W (no division). Defined with FVector4. */
	explicit FVector(const FVector4& V);

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	/** Multiplies by 1 / Scale. */
	constexpr FVector operator/(float Scale) const
	{
		const float RScale = 1.0f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	/** Dot product. */
	constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	/** Cross product: ForwardVector ^ RightVector is UpVector. */
	constexpr FVector operator^(const FVector& V) const
	{
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}

	constexpr FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	constexpr FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	constexpr FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	constexpr FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
	constexpr FVector& operator*=(float Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	constexpr FVector& operator/=(float Scale)
	{
		const float RScale = 1.0f / Scale;
		X *= RScale;
		Y *= RScale;
		Z *= RScale;
		return *this;
	}

	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }

	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static constexpr float DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
	static float Dist(const FVector& A, const FVector& B) { return FMath::Sqrt(DistSquared(A, B)); }
	static float Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
	/** Distance in the XY plane, Z ignored. */
	static constexpr float DistSquared2D(const FVector& A, const FVector& B) { return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y); }
	/** Distance in the XY plane, Z ignored. */
	static float Dist2D(const FVector& A, const FVector& B) { return FMath::Sqrt(DistSquared2D(A, B)); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared2D() const { return X * X + Y * Y; }

	/** The unit vector; zero when SizeSquared < Tolerance, the vector itself when SizeSquared is exactly 1. */
	FVector GetSafeNormal(float Tolerance = UE_SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum == 1.0f)
		{
			return *this;
		}
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}

	/** The unit vector of (X, Y, 0); zero when X*X + Y*Y < Tolerance, (X, Y, 0) itself when that is exactly 1. */
	FVector GetSafeNormal2D(float Tolerance = UE_SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.0f)
		{
			return FVector(X, Y, 0.0f);
		}
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.0f);
	}

	/** Divides by Size() with no check: the zero vector gives NaN. */
	FVector GetUnsafeNormal() const
	{
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}

	/** Normalises in place; leaves the vector unchanged and returns false when SizeSquared < Tolerance. */
	bool Normalize(float Tolerance = UE_SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum < Tolerance)
		{
			return false;
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return true;
	}

	/** Every |component| <= Tolerance. */
	bool IsNearlyZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f && Z == 0.0f; }
	/** Every component within Tolerance of V's. */
	bool Equals(const FVector& V, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	/** Rotated by AngleDeg degrees about Axis (a unit vector), right-handed about it in these axes: a positive angle about UpVector turns +X towards +Y. */
	FVector RotateAngleAxis(float AngleDeg, const FVector& Axis) const;

	/** Scaled down to MaxSize when longer; zero when MaxSize < 1e-4. */
	FVector GetClampedToMaxSize(float MaxSize) const;

	/** The angle in radians of (X, Y) from +X, positive towards +Y, in [-PI, PI]; a vertical or zero vector gives PI / 2, as the engine's. */
	float HeadingAngle() const;

	/** The rotator pointing along this vector: yaw from Atan2(Y, X), pitch from Atan2(Z, Size2D), roll 0; zero gives a zero rotator. */
	FRotator ToOrientationRotator() const;
	/** Same as ToOrientationRotator. */
	FRotator Rotation() const;

	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	constexpr float GetMax() const { return FMath::Max3(X, Y, Z); }
	constexpr float GetMin() const { return FMath::Min3(X, Y, Z); }
	/** True when a component is NaN or infinite. */
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
};

inline constexpr FVector FVector::ZeroVector(0.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::OneVector(1.0f, 1.0f, 1.0f);
inline constexpr FVector FVector::UpVector(0.0f, 0.0f, 1.0f);
inline constexpr FVector FVector::DownVector(0.0f, 0.0f, -1.0f);
inline constexpr FVector FVector::ForwardVector(1.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::BackwardVector(-1.0f, 0.0f, 0.0f);
inline constexpr FVector FVector::RightVector(0.0f, 1.0f, 0.0f);
inline constexpr FVector FVector::LeftVector(0.0f, -1.0f, 0.0f);

constexpr FVector operator*(float Scale, const FVector& V)
{
	return V * Scale;
}

inline uint32 GetTypeHash(const FVector& Vector)
{
	return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}
