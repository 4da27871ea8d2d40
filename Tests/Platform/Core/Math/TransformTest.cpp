/*
 * Checks that a transform applies scale, then rotation, then translation, and that composition,
 * inversion and relative transforms keep to that order. Results are compared with worked values,
 * with the matrix form, and with round trips over a shared set of probe points. Several cases
 * depend on uniform scale, because a non-uniform scale applied after a rotation shears, and
 * separate rotation and scale parts cannot hold a shear.
 */
#include "Math/Transform.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
	// The last two have non-zero Y or Z, so errors that a vector along X would hide still show.
	const FVector Probes[] = {FVector(1.0f, 0.0f, 0.0f), FVector(-2.0f, 3.0f, 0.5f), FVector(0.0f, 0.0f, 10.0f)};
}

TEST(TransformTest, ScaleThenRotateThenTranslate)
{
	const FTransform Transform(FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 0.0f, 0.0f), FVector(2.0f, 1.0f, 1.0f));
	// (1, 0, 0) -> scaled (2, 0, 0) -> turned (0, 2, 0) -> moved (10, 2, 0).
	EXPECT_TRUE(MathTest::Near(Transform.TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 2.0f, 0.0f), 1e-5f));
	// Without scale the turned vector is (0, 1, 0), and the move gives (10, 1, 0).
	EXPECT_TRUE(MathTest::Near(Transform.TransformPositionNoScale(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 1.0f, 0.0f), 1e-5f));
	// Vectors are directions, so the translation of 10 is left out: (2, 0, 0) turns to (0, 2, 0).
	EXPECT_TRUE(MathTest::Near(Transform.TransformVector(FVector(1.0f, 0.0f, 0.0f)), FVector(0.0f, 2.0f, 0.0f), 1e-5f));
	EXPECT_TRUE(MathTest::Near(Transform.TransformVectorNoScale(FVector(1.0f, 0.0f, 0.0f)), FVector(0.0f, 1.0f, 0.0f), 1e-5f));

	for (const FVector& Probe : Probes)
	{
		// The inverse must undo the steps backwards: translation, rotation, then scale. This needs
		// every scale component to be non-zero, as (2, 1, 1) is.
		EXPECT_TRUE(MathTest::Near(Transform.InverseTransformPosition(Transform.TransformPosition(Probe)), Probe, 1e-5f));
		EXPECT_TRUE(MathTest::Near(Transform.InverseTransformVector(Transform.TransformVector(Probe)), Probe, 1e-5f));
		EXPECT_TRUE(MathTest::Near(Transform.InverseTransformPositionNoScale(Transform.TransformPositionNoScale(Probe)), Probe, 1e-5f));
		EXPECT_TRUE(MathTest::Near(Transform.InverseTransformVectorNoScale(Transform.TransformVectorNoScale(Probe)), Probe, 1e-5f));
		EXPECT_TRUE(MathTest::Near(Transform.ToMatrixWithScale().TransformPosition(Probe), Transform.TransformPosition(Probe), 1e-5f));
	}

	const FQuat Pitch = FRotator(30.0f, 0.0f, 0.0f).Quaternion();
	// The transform's own rotation is the left factor. Yaw and pitch do not commute, so swapping
	// the factors would give another rotation.
	EXPECT_TRUE(MathTest::Near(Transform.TransformRotation(Pitch), Transform.GetRotation() * Pitch, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Transform.InverseTransformRotation(Transform.TransformRotation(Pitch)), Pitch, 1e-6f));
}

TEST(TransformTest, CompositionAppliesTheLeftOperandFirst)
{
	// Exact when the second transform's scale is uniform; the first may be non-uniform.
	const FTransform A(FRotator(10.0f, 45.0f, 0.0f), FVector(1.0f, 2.0f, 3.0f), FVector(2.0f, 1.0f, 0.5f));
	// A single-argument FVector fills all components, so this scale is the uniform one the test
	// needs.
	const FTransform B(FRotator(0.0f, -30.0f, 20.0f), FVector(-5.0f, 0.0f, 8.0f), FVector(1.5f));
	const FTransform AB = A * B;
	for (const FVector& Probe : Probes)
	{
		EXPECT_TRUE(MathTest::Near(AB.TransformPosition(Probe), B.TransformPosition(A.TransformPosition(Probe)), 1e-4f));
	}
	// The matrix product takes its operands in the same order as the transform product: A acts
	// first.
	EXPECT_TRUE(AB.ToMatrixWithScale().Equals(A.ToMatrixWithScale() * B.ToMatrixWithScale(), 1e-5f));
	EXPECT_TRUE((A * FTransform::Identity).Equals(A));
	EXPECT_TRUE((FTransform::Identity * A).Equals(A));
	FTransform Accumulated = A;
	Accumulated *= B;
	EXPECT_TRUE(Accumulated.Equals(AB));
}

TEST(TransformTest, InverseAndRelative)
{
	// Uniform scale lets the inverse be held exactly as a transform, so the product is the
	// identity from either side.
	const FTransform Uniform(FRotator(20.0f, 120.0f, -40.0f), FVector(7.0f, -3.0f, 2.0f), FVector(2.5f));
	EXPECT_TRUE((Uniform * Uniform.Inverse()).Equals(FTransform::Identity, 1e-5f));
	EXPECT_TRUE((Uniform.Inverse() * Uniform).Equals(FTransform::Identity, 1e-5f));

	// A zero scale component has no inverse: it gives 0 there instead of infinity.
	const FTransform Flat(FQuat::Identity, FVector(1.0f, 2.0f, 3.0f), FVector(0.0f, 2.0f, 1.0f));
	const FTransform FlatInverse = Flat.Inverse();
	// Reciprocals of (0, 2, 1), with 0 kept at 0. The translation is then -(1, 2, 3) times these,
	// giving (0, -1, -3).
	EXPECT_EQ(FlatInverse.GetScale3D(), FVector(0.0f, 0.5f, 1.0f));
	EXPECT_FALSE(FlatInverse.GetTranslation().ContainsNaN());
	EXPECT_TRUE(MathTest::Near(FlatInverse.GetTranslation(), FVector(0.0f, -1.0f, -3.0f), 1e-6f));
	// (5, 6, 7) less the translation is (4, 4, 4), and times (0, 0.5, 1) gives (0, 2, 4).
	EXPECT_TRUE(MathTest::Near(Flat.InverseTransformPosition(FVector(5.0f, 6.0f, 7.0f)), FVector(0.0f, 2.0f, 4.0f), 1e-6f));
	// 1e-9 is small enough to count as zero, which avoids a huge reciprocal.
	EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(1e-9f, -4.0f, 0.0f)), FVector(0.0f, -0.25f, 0.0f));

	const FTransform Parent(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f), FVector(2.0f));
	const FTransform Child(FRotator(15.0f, 0.0f, 5.0f), FVector(-4.0f, 9.0f, 1.0f), FVector(0.5f, 1.0f, 3.0f));
	// Relative to Parent undoes the right-hand factor and leaves Child; Parent's uniform scale
	// keeps this exact up to rounding.
	const FTransform Relative = (Child * Parent).GetRelativeTransform(Parent);
	EXPECT_TRUE(Relative.Equals(Child, 1e-4f));
	EXPECT_TRUE((Relative * Parent).Equals(Child * Parent, 1e-4f));

	// The quaternion has length 2, so it is no valid rotation, and GetRelativeTransform answers
	// with the identity.
	const FTransform Unnormalised(FQuat(0.0f, 0.0f, 0.0f, 2.0f), FVector(1.0f), FVector(1.0f));
	EXPECT_TRUE(Child.GetRelativeTransform(Unnormalised).Equals(FTransform::Identity));
}

TEST(TransformTest, AccessorsAndEquals)
{
	FTransform Transform;
	EXPECT_TRUE(Transform.Equals(FTransform::Identity));
	Transform.SetLocation(FVector(1.0f, 2.0f, 3.0f));
	Transform.SetRotation(FRotator(0.0f, 90.0f, 0.0f).Quaternion());
	Transform.SetScale3D(FVector(2.0f));
	EXPECT_EQ(Transform.GetLocation(), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Transform.GetTranslation(), Transform.GetLocation());
	EXPECT_TRUE(MathTest::Near(Transform.Rotator(), FRotator(0.0f, 90.0f, 0.0f), 1e-4f));
	EXPECT_EQ(Transform.GetScale3D(), FVector(2.0f));
	// Unit axes leave out the scale of 2. Yaw 90 takes X to right and Y to backward.
	EXPECT_TRUE(MathTest::Near(Transform.GetUnitAxis(EAxis::X), FVector::RightVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Transform.GetUnitAxis(EAxis::Y), FVector::BackwardVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Transform.GetUnitAxis(EAxis::Z), FVector::UpVector, 1e-6f));
	EXPECT_EQ(Transform.GetUnitAxis(EAxis::None), FVector::ZeroVector);
	Transform.SetTranslation(FVector::ZeroVector);
	EXPECT_EQ(Transform.GetLocation(), FVector::ZeroVector);

	// The negated quaternion is the same rotation.
	FTransform Negated = Transform;
	Negated.SetRotation(Transform.GetRotation() * -1.0f);
	EXPECT_TRUE(Negated.Equals(Transform));
	// The 0.001 difference in one scale component exceeds the default tolerance but fits within
	// 0.01.
	Negated.SetScale3D(FVector(2.0f, 2.0f, 2.001f));
	EXPECT_FALSE(Negated.Equals(Transform));
	EXPECT_TRUE(Negated.Equals(Transform, 0.01f));
	// A lone vector is taken as the translation, not the scale.
	EXPECT_TRUE(FTransform(FVector(5.0f)).Equals(FTransform(FQuat::Identity, FVector(5.0f))));
}
