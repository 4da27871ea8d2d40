/*
 * Composes, inverts and compares transforms that apply scale first, then rotation, then
 * translation. Keeping the three parts separate avoids a general matrix inverse.
 */
#include "Math/Transform.h"

// Applies this transform first and Other second. Translation (1,0,0) under an Other with scale 2,
// yaw 90 and translation (0,0,5) becomes (0,2,5).
FTransform FTransform::operator*(const FTransform& Other) const
{
	FTransform Result;
	Result.Rotation = Other.Rotation * Rotation;
	Result.Scale3D = Scale3D * Other.Scale3D;
	Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
	return Result;
}

bool FTransform::Equals(const FTransform& Other, float Tolerance) const
{
	return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
	// Follows the order in which operator* treats a translation, so the translation of this *
	// Inverse() cancels out.
	const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
	return FTransform(InvRotation, InvTranslation, InvScale3D);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	// Callers receive Identity, not an error, when Other's rotation is not unit length.
	if (!Other.Rotation.IsNormalized())
	{
		return Identity;
	}
	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D);
	const FQuat InvRotation = Other.Rotation.Inverse();
	FTransform Result;
	Result.Scale3D = Scale3D * SafeRecipScale3D;
	Result.Rotation = InvRotation * Rotation;
	// Undoes Other in reverse order: offset, rotation, scale. With the Other from the example at
	// operator*, (0,2,5) returns to (1,0,0).
	Result.Translation = InvRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
	return Result;
}

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix Result = Rotation.ToMatrix();
	const float Scales[3] = {Scale3D.X, Scale3D.Y, Scale3D.Z};
	for (int32 Row = 0; Row < 3; ++Row)
	{
		for (int32 Col = 0; Col < 3; ++Col)
		{
			// Scaling whole rows stretches each local axis before the rotation applies.
			Result.M[Row][Col] *= Scales[Row];
		}
	}
	Result.M[3][0] = Translation.X;
	Result.M[3][1] = Translation.Y;
	Result.M[3][2] = Translation.Z;
	return Result;
}

FVector FTransform::GetUnitAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return TransformVectorNoScale(FVector::ForwardVector);
	case EAxis::Y:
		return TransformVectorNoScale(FVector::RightVector);
	case EAxis::Z:
		return TransformVectorNoScale(FVector::UpVector);
	default:
		return FVector::ZeroVector;
	}
}
