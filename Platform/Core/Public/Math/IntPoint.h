/*
 * Pairs two int32 components with componentwise arithmetic, exact equality and a hash over the
 * same two fields, so equal points hash alike. The plain operators return new values, while the
 * compound ones change the point in place. Nothing guards against overflow, so results must fit in
 * int32.
 */
#pragma once

// A pair of integers: grid cells and pixel sizes.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	// Only declared here, since the struct is still incomplete; the constexpr definitions follow
	// it.
	static const FIntPoint ZeroValue;
	/** (INDEX_NONE, INDEX_NONE): "no point". */
	static const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	// Explicit, so a bare integer does not silently become a point; 5 gives (5, 5).
	constexpr explicit FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
	constexpr explicit FIntPoint(EForceInit) {}

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	/** Integer division, truncating towards zero. */
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	constexpr FIntPoint& operator+=(const FIntPoint& Other) { X += Other.X; Y += Other.Y; return *this; }
	constexpr FIntPoint& operator-=(const FIntPoint& Other) { X -= Other.X; Y -= Other.Y; return *this; }
	// Scale is a copy, so P *= P.X on (2, 3) gives (4, 6) although X is overwritten first.
	constexpr FIntPoint& operator*=(int32 Scale) { X *= Scale; Y *= Scale; return *this; }

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	int32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

inline uint32 GetTypeHash(const FIntPoint& Point)
{
	return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
}
