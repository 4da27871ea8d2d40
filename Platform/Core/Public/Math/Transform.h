#pragma once

// Scale, then rotation, then translation.

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/**
 * A point goes through Scale3D, then Rotation, then Translation. A * B applies A first, then B;
 * the product is exact when B's scale is uniform (scales multiply component-wise otherwise).
 * Negative scales compose component-wise like positive ones (the engine switches to a matrix
 * decomposition there; nothing here mirrors geometry through a transform).
 */
struct FTransform
{
	/** Default construction gives the identity. */
	constexpr FTransform() = default;
	constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	constexpr explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	static const FTransform Identity;

	/** A * B applies A first, then B. */
	FTransform operator*(const FTransform& Other) const;
	FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }

	/** Rotation within Tolerance as a quaternion (either sign), translation and scale component-wise. */
	bool Equals(const FTransform& Other, float Tolerance = UE_KINDA_SMALL_NUMBER) const;

	/** Scale, rotate, translate. */
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	/** Scale and rotate: no translation. */
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	/** Rotation * Q: Q first, then this rotation. */
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

	/** Untranslate, unrotate, unscale; a zero scale component gives 0 in that component. */
	FVector InverseTransformPosition(const FVector& V) const { return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	/** Unrotate, unscale; a zero scale component gives 0 in that component. */
	FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	/** Rotation.Inverse() * Q. */
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	/**
	 * The transform that undoes this one: inverse rotation, reciprocal scale (0 where a scale
	 * component is within 1e-8 of 0) and translation InvRotation * (InvScale * -Translation).
	 * Exact for uniform scale; with non-uniform scale and rotation it is the engine's approximation.
	 */
	FTransform Inverse() const;
	/** This transform expressed relative to Other, so that Result * Other == *this (exact for uniform scale); identity when Other's rotation is not normalised. */
	FTransform GetRelativeTransform(const FTransform& Other) const;

	/** The matrix of TransformPosition: rows are the scaled rotated axes, row 3 the translation. */
	FMatrix ToMatrixWithScale() const;

	/** The rotated unit axis, scale ignored; EAxis::None gives the zero vector. */
	FVector GetUnitAxis(EAxis::Type Axis) const;

	FRotator Rotator() const { return Rotation.Rotator(); }
	const FQuat& GetRotation() const { return Rotation; }
	const FVector& GetTranslation() const { return Translation; }
	const FVector& GetLocation() const { return Translation; }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void SetLocation(const FVector& NewLocation) { Translation = NewLocation; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }

	/** 1 / each component, or 0 where |component| <= Tolerance. */
	static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = UE_SMALL_NUMBER)
	{
		return FVector(
			FMath::Abs(InScale.X) <= Tolerance ? 0.0f : 1.0f / InScale.X,
			FMath::Abs(InScale.Y) <= Tolerance ? 0.0f : 1.0f / InScale.Y,
			FMath::Abs(InScale.Z) <= Tolerance ? 0.0f : 1.0f / InScale.Z);
	}

private:
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;
};

inline constexpr FTransform FTransform::Identity{};
