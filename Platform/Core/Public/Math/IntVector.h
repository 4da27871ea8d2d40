/*
 * Holds three int32 components that are added, subtracted, scaled and compared one by one, with
 * indexed access for code that loops over the axes. Equality and the hash read the same three
 * fields, and a new field would have to join both to keep equal vectors hashing alike. Overflow is
 * not guarded against.
 */
#pragma once

// A triple of integers: cells of a 3D grid.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static const FIntVector ZeroValue;
	/** (INDEX_NONE, INDEX_NONE, INDEX_NONE): "no cell". */
	static const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}
	// The empty body leaves the member initialisers in force, so the result is (0, 0, 0).
	constexpr explicit FIntVector(EForceInit) {}

	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	constexpr FIntVector operator+(const FIntVector& Other) const { return FIntVector(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr FIntVector operator-(const FIntVector& Other) const { return FIntVector(X - Other.X, Y - Other.Y, Z - Other.Z); }
	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	/** Integer division, truncating towards zero. */
	constexpr FIntVector operator/(int32 Divisor) const { return FIntVector(X / Divisor, Y / Divisor, Z / Divisor); }
	constexpr FIntVector& operator+=(const FIntVector& Other) { X += Other.X; Y += Other.Y; Z += Other.Z; return *this; }
	constexpr FIntVector& operator-=(const FIntVector& Other) { X -= Other.X; Y -= Other.Y; Z -= Other.Z; return *this; }
	constexpr FIntVector& operator*=(int32 Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		// Whatever is neither 0 nor 1 selects Z, so the check above is what rejects an index such
		// as 3.
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	int32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
};

inline constexpr FIntVector FIntVector::ZeroValue(0, 0, 0);
inline constexpr FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);

inline uint32 GetTypeHash(const FIntVector& Vector)
{
	// X and Y are combined first and that result with Z, so each component contributes to the
	// hash.
	return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}
