#pragma once

// An axis-aligned box in the plane.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

/**
 * Min and Max corners and a validity flag, with FBox's rules: a default or ForceInit box is invalid
 * at the origin; the first point or valid box added makes it valid; queries read Min and Max as they stand.
 */
struct FBox2D
{
	FVector2D Min = FVector2D::ZeroVector;
	FVector2D Max = FVector2D::ZeroVector;
	bool bIsValid = false;

	constexpr FBox2D() = default;
	constexpr explicit FBox2D(EForceInit) {}
	/** A valid box with these corners. */
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}

	/** Back to the invalid box at the origin. */
	constexpr void Init() { *this = FBox2D(); }

	/** Grows to hold Other; an invalid box becomes the point box at Other. */
	constexpr FBox2D& operator+=(const FVector2D& Other)
	{
		if (bIsValid)
		{
			Min = FVector2D(FMath::Min(Min.X, Other.X), FMath::Min(Min.Y, Other.Y));
			Max = FVector2D(FMath::Max(Max.X, Other.X), FMath::Max(Max.Y, Other.Y));
		}
		else
		{
			Min = Max = Other;
			bIsValid = true;
		}
		return *this;
	}

	/** Grows to hold Other; adding an invalid box changes nothing, adding to an invalid box copies Other. */
	constexpr FBox2D& operator+=(const FBox2D& Other)
	{
		if (bIsValid && Other.bIsValid)
		{
			Min = FVector2D(FMath::Min(Min.X, Other.Min.X), FMath::Min(Min.Y, Other.Min.Y));
			Max = FVector2D(FMath::Max(Max.X, Other.Max.X), FMath::Max(Max.Y, Other.Max.Y));
		}
		else if (Other.bIsValid)
		{
			*this = Other;
		}
		return *this;
	}

	constexpr FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
	constexpr FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

	/** Compares the corners only. */
	constexpr bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox2D& Other) const { return !(*this == Other); }

	/** Grown by W on every side (W < 0 shrinks); the result is valid even when this box is not. */
	constexpr FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W), Max + FVector2D(W)); }

	constexpr FVector2D GetCenter() const { return (Min + Max) * 0.5f; }
	/** Half the size. */
	constexpr FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
	constexpr FVector2D GetSize() const { return Max - Min; }

	/** Strictly inside: a point on an edge is outside. */
	constexpr bool IsInside(const FVector2D& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
	/** Both corners of Other strictly inside. */
	constexpr bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	/** Overlap with edges touching counted as intersecting. */
	constexpr bool Intersect(const FBox2D& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
};
