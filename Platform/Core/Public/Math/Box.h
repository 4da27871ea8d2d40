#pragma once

// An axis-aligned box in 3D.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix;
struct FTransform;

/**
 * Min and Max corners and a validity flag. A default or ForceInit box is invalid at the origin; the
 * first point or valid box added makes it valid. Queries (IsInside, Intersect, GetCenter, ...) read
 * Min and Max as they stand and do not look at IsValid.
 */
struct FBox
{
	FVector Min = FVector::ZeroVector;
	FVector Max = FVector::ZeroVector;
	/** 0 until a point or valid box is added, or the box is built from corners. */
	uint8 IsValid = 0;

	constexpr FBox() = default;
	constexpr explicit FBox(EForceInit) {}
	/** A valid box with these corners. */
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	/** Back to the invalid box at the origin. */
	constexpr void Init() { *this = FBox(); }

	/** The valid box Origin - Extent to Origin + Extent. */
	static constexpr FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	/** Grows to hold Other; an invalid box becomes the point box at Other. */
	constexpr FBox& operator+=(const FVector& Other)
	{
		if (IsValid)
		{
			Min = FVector(FMath::Min(Min.X, Other.X), FMath::Min(Min.Y, Other.Y), FMath::Min(Min.Z, Other.Z));
			Max = FVector(FMath::Max(Max.X, Other.X), FMath::Max(Max.Y, Other.Y), FMath::Max(Max.Z, Other.Z));
		}
		else
		{
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}

	/** Grows to hold Other; adding an invalid box changes nothing, adding to an invalid box copies Other. */
	constexpr FBox& operator+=(const FBox& Other)
	{
		if (IsValid && Other.IsValid)
		{
			Min = FVector(FMath::Min(Min.X, Other.Min.X), FMath::Min(Min.Y, Other.Min.Y), FMath::Min(Min.Z, Other.Min.Z));
			Max = FVector(FMath::Max(Max.X, Other.Max.X), FMath::Max(Max.Y, Other.Max.Y), FMath::Max(Max.Z, Other.Max.Z));
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}

	constexpr FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	constexpr FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }

	/** Compares the corners only. */
	constexpr bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }

	/** Grown by W on every side (W < 0 shrinks); the result is valid even when this box is not, as the engine's. */
	constexpr FBox ExpandBy(float W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
	constexpr FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }

	constexpr FVector GetCenter() const { return (Min + Max) * 0.5f; }
	/** Half the size. */
	constexpr FVector GetExtent() const { return (Max - Min) * 0.5f; }
	constexpr FVector GetSize() const { return Max - Min; }

	/** Strictly inside: a point on a face is outside. */
	constexpr bool IsInside(const FVector& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}
	/** Both corners of Other strictly inside. */
	constexpr bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	/** Strictly inside in X and Y; Z ignored. */
	constexpr bool IsInsideXY(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
	constexpr bool IsInsideXY(const FBox& Other) const { return IsInsideXY(Other.Min) && IsInsideXY(Other.Max); }

	/** Overlap with faces touching counted as intersecting. */
	constexpr bool Intersect(const FBox& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y || Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
	}
	/** Intersect in X and Y only. */
	constexpr bool IntersectXY(const FBox& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}

	/** The axis-aligned bounds of this box moved through M; an invalid box gives an invalid box. */
	FBox TransformBy(const FMatrix& M) const;
	FBox TransformBy(const FTransform& M) const;
};
