/*
 * Checks FQuat against known rotations and against the rotator and matrix forms of the same
 * rotation. Where several quaternions or angle sets describe one rotation, the tests compare
 * rotated probe vectors or accept either sign instead of demanding equal components. Degenerate
 * input, such as a zero vector or a tiny quaternion, is expected to give the identity.
 */
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
	// The two axes are enough to pin a rotation; the oblique probe mixes all three components.
	const FVector Probes[] = {FVector(1.0f, 0.0f, 0.0f), FVector(0.0f, 1.0f, 0.0f), FVector(0.3f, -0.5f, 0.8f)};
}

TEST(QuatTest, ConstructionAndIdentity)
{
	EXPECT_EQ(FQuat(), FQuat::Identity);
	// ForceInit means the identity here, while ForceInitToZero leaves four zeros, which is no
	// rotation.
	EXPECT_EQ(FQuat(ForceInit), FQuat::Identity);
	EXPECT_EQ(FQuat(ForceInitToZero), FQuat(0.0f, 0.0f, 0.0f, 0.0f));

	const FQuat Yaw90(FVector::UpVector, HALF_PI);
	// A quaternion stores the half angle: sin 45 = cos 45 = 0.7071 for a quarter turn.
	EXPECT_TRUE(MathTest::Near(Yaw90, FQuat(0.0f, 0.0f, 0.70710678f, 0.70710678f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(Yaw90.RotateVector(FVector::ForwardVector), FVector::RightVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Yaw90 * FVector::ForwardVector, FVector::RightVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Yaw90.UnrotateVector(FVector::RightVector), FVector::ForwardVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Yaw90.Inverse().RotateVector(FVector::RightVector), FVector::ForwardVector, 1e-6f));

	EXPECT_TRUE(MathTest::Near(Yaw90.GetForwardVector(), FVector::RightVector, 1e-6f));
	// Yaw 90 carries X to Y, and therefore Y to -X.
	EXPECT_TRUE(MathTest::Near(Yaw90.GetRightVector(), FVector::BackwardVector, 1e-6f));
	EXPECT_TRUE(MathTest::Near(Yaw90.GetUpVector(), FVector::UpVector, 1e-6f));
	EXPECT_EQ(Yaw90.GetAxisX(), Yaw90.GetForwardVector());
}

TEST(QuatTest, ProductAppliesTheRightOperandFirst)
{
	const FQuat A = FRotator(0.0f, 90.0f, 0.0f).Quaternion();
	const FQuat B = FRotator(30.0f, 0.0f, 20.0f).Quaternion();
	for (const FVector& Probe : Probes)
	{
		// FMatrix products work the other way round, with the left operand applied first.
		EXPECT_TRUE(MathTest::Near((A * B).RotateVector(Probe), A.RotateVector(B.RotateVector(Probe)), 1e-5f));
	}
	FQuat Accumulated = A;
	Accumulated *= B;
	EXPECT_EQ(Accumulated, A * B);
	EXPECT_TRUE(MathTest::Near(A * A.Inverse(), FQuat::Identity, 1e-6f));
}

TEST(QuatTest, RotatorRoundTrips)
{
	// 89.5 lies just short of the singular pitch, where small quaternion errors grow in yaw and
	// roll.
	const FRotator Cases[] = {
		{0.0f, 0.0f, 0.0f},
		{30.0f, 45.0f, 60.0f},
		{-80.0f, 170.0f, -30.0f},
		{0.0f, -90.0f, 0.0f},
		{89.5f, 10.0f, 20.0f},
		{-45.0f, 179.0f, 179.0f},
	};
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(testing::Message() << Rotator.Pitch << ", " << Rotator.Yaw << ", " << Rotator.Roll);
		const FQuat Quat(Rotator);
		EXPECT_TRUE(Quat.IsNormalized());
		EXPECT_TRUE(MathTest::Near(Quat.Rotator(), Rotator, 2e-3f));
		EXPECT_TRUE(MathTest::Near(FRotator(Quat), Rotator, 2e-3f));
		for (const FVector& Probe : Probes)
		{
			EXPECT_TRUE(MathTest::Near(Quat.RotateVector(Probe), Rotator.RotateVector(Probe), 1e-5f));
		}
	}

	// At pitch +-90 yaw and roll are one freedom: the angles differ, the rotation does not.
	for (const float Pitch : {90.0f, -90.0f})
	{
		const FRotator Singular(Pitch, 30.0f, 20.0f);
		const FRotator Back = Singular.Quaternion().Rotator();
		// The pitch itself must come back exactly, not just close to +-90.
		EXPECT_EQ(Back.Pitch, Pitch);
		for (const FVector& Probe : Probes)
		{
			EXPECT_TRUE(MathTest::Near(Back.RotateVector(Probe), Singular.RotateVector(Probe), 1e-4f));
		}
	}
}

TEST(QuatTest, EqualsAcceptsTheNegatedQuaternion)
{
	const FQuat Quat = FRotator(10.0f, 20.0f, 30.0f).Quaternion();
	EXPECT_TRUE(Quat.Equals(Quat * -1.0f));
	// The operator compares components, so the two signs differ here although Equals accepts them.
	EXPECT_NE(Quat, Quat * -1.0f);
	// A change of 0.1 degrees moves the quaternion by less than 0.001 and must still be noticed.
	EXPECT_FALSE(Quat.Equals(FRotator(10.0f, 20.0f, 30.1f).Quaternion()));
}

TEST(QuatTest, Normalization)
{
	FQuat Scaled(0.0f, 0.0f, 3.0f, 4.0f);
	EXPECT_FALSE(Scaled.IsNormalized());
	// The length is sqrt(9 + 16) = 5, hence 0.6 and 0.8.
	EXPECT_TRUE(MathTest::Near(Scaled.GetNormalized(), FQuat(0.0f, 0.0f, 0.6f, 0.8f), 1e-6f));
	Scaled.Normalize();
	EXPECT_TRUE(Scaled.IsNormalized());
	EXPECT_NEAR(Scaled.Size(), 1.0f, 1e-6f);

	// Too short to normalise reliably, so the identity replaces it instead of a scaled-up
	// direction.
	FQuat Tiny(1e-5f, 0.0f, 0.0f, 0.0f);
	Tiny.Normalize();
	EXPECT_EQ(Tiny, FQuat::Identity);
	// IsNormalized leaves some slack: a length of 1.004 still counts.
	EXPECT_TRUE(FQuat(0.0f, 0.0f, 0.0f, 1.004f).IsNormalized());
}

TEST(QuatTest, FindBetween)
{
	struct FCase
	{
		const char* Name;
		FVector From;
		FVector To;
	};
	// Opposite vectors have a zero cross product, so the axis must come from elsewhere, and any
	// perpendicular one is right. Two different directions are tried because a single fixed axis
	// would be parallel to one of them. Only the rotated vector is checked, not the axis chosen.
	const FCase Cases[] = {
		{"quarter turn", FVector::ForwardVector, FVector::RightVector},
		{"same direction", FVector::UpVector, FVector::UpVector},
		{"opposite, along X", FVector::ForwardVector, FVector::BackwardVector},
		{"opposite, along Z", FVector::UpVector, FVector::DownVector},
		{"oblique", FVector(1.0f, 2.0f, 3.0f).GetSafeNormal(), FVector(-2.0f, 0.5f, 1.0f).GetSafeNormal()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FQuat Between = FQuat::FindBetweenNormals(Case.From, Case.To);
		EXPECT_TRUE(Between.IsNormalized());
		EXPECT_TRUE(MathTest::Near(Between.RotateVector(Case.From), Case.To, 1e-5f));
		// FindBetween takes vectors of any length; the factors 3 and 0.5 must not affect the
		// rotation.
		EXPECT_TRUE(MathTest::Near(FQuat::FindBetween(Case.From * 3.0f, Case.To * 0.5f).RotateVector(Case.From), Case.To, 1e-5f));
	}

	// The shortest arc: the rotation axis is perpendicular to both vectors.
	const FQuat Quarter = FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::RightVector);
	EXPECT_TRUE(MathTest::Near(Quarter, FQuat(FVector::UpVector, HALF_PI), 1e-6f));
	EXPECT_EQ(FQuat::FindBetweenVectors(FVector::ZeroVector, FVector::UpVector), FQuat::Identity);
}

TEST(QuatTest, Slerp)
{
	const FQuat Start = FQuat::Identity;
	const FQuat End(FVector::UpVector, HALF_PI);
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, End, 0.0f), Start, 1e-6f));
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, End, 1.0f), End, 1e-6f));
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, End, 0.5f), FQuat(FVector::UpVector, 0.25f * PI), 1e-6f));
	// This quarter point tells a true slerp from a normalised linear blend. The two agree at the
	// middle by symmetry, but here the linear one would reach about 21.6 degrees instead of 22.5.
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, End, 0.25f), FQuat(FVector::UpVector, 0.125f * PI), 1e-6f));
	// The other sign of End is the same rotation: the blend still goes the short way.
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, End * -1.0f, 0.5f), FQuat(FVector::UpVector, 0.25f * PI), 1e-6f));
	// Nearly equal rotations blend linearly and stay normalised.
	const FQuat Close(FVector::UpVector, 1e-3f);
	EXPECT_TRUE(MathTest::Near(FQuat::Slerp(Start, Close, 0.5f), FQuat(FVector::UpVector, 5e-4f), 1e-6f));
	EXPECT_TRUE(FQuat::Slerp(Start, Close, 0.5f).IsNormalized());
}

TEST(QuatTest, MatrixRoundTrips)
{
	// Yaw 180 has W near 0 and a matrix trace of -1, so the conversion cannot rely on dividing by
	// W. Pitch 90 is fine here because no angles are read back.
	const FRotator Cases[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 45.0f, 60.0f}, {-80.0f, 170.0f, -30.0f}, {0.0f, 180.0f, 0.0f}, {10.0f, -100.0f, 179.0f}, {90.0f, 0.0f, 0.0f}};
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(testing::Message() << Rotator.Pitch << ", " << Rotator.Yaw << ", " << Rotator.Roll);
		const FQuat Quat = Rotator.Quaternion();
		const FMatrix Matrix = Quat.ToMatrix();
		EXPECT_TRUE(Matrix.Equals(FRotationMatrix(Rotator), 1e-6f));
		EXPECT_TRUE(MathTest::Near(FQuat(Matrix), Quat, 1e-6f));
		EXPECT_TRUE(MathTest::Near(Matrix.ToQuat(), Quat, 1e-6f));
	}
	// A collapsed axis leaves no rotation to read.
	EXPECT_EQ(FQuat(FMatrix(FVector::ForwardVector, FVector::ZeroVector, FVector::UpVector, FVector::ZeroVector)), FQuat::Identity);
}
