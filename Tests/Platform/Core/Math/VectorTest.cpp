/*
 * Checks 3D vector arithmetic, normalisation, rotation about an axis, conversion to rotators,
 * clamping and hashing. Much of it pins down edges: lengths near zero, signed zeros, NaN and
 * infinity, an index out of range, and directions with no horizontal part. Exact equality marks
 * results that must be reproduced bit for bit or follow from small whole numbers, and a tolerance
 * marks those that pass through roots or trigonometry. X is forward, Y is right and Z is up
 * throughout.
 */
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(VectorTest, GetSafeNormalEdges)
{
	struct FCase
	{
		const char* Name;
		FVector Input;
		// Compared with the squared length, not the length: 0.5 squares to 0.25, which is below
		// 0.3, so that row gives zero.
		float Tolerance;
		FVector Expected;
	};
	const FCase Cases[] = {
		{"squared length below 1e-8 gives zero", FVector(5e-5f, 0.0f, 0.0f), SMALL_NUMBER, FVector::ZeroVector},
		{"1e-4 squares to just below 1e-8 in float", FVector(1e-4f, 0.0f, 0.0f), SMALL_NUMBER, FVector::ZeroVector},
		{"just above the boundary normalises", FVector(2e-4f, 0.0f, 0.0f), SMALL_NUMBER, FVector(1.0f, 0.0f, 0.0f)},
		{"general", FVector(3.0f, 0.0f, 4.0f), SMALL_NUMBER, FVector(0.6f, 0.0f, 0.8f)},
		{"custom tolerance", FVector(0.5f, 0.0f, 0.0f), 0.3f, FVector::ZeroVector},
		{"zero", FVector::ZeroVector, SMALL_NUMBER, FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(MathTest::Near(Case.Input.GetSafeNormal(Case.Tolerance), Case.Expected, 1e-6f));
	}

	// Squared length exactly 1 in float: returned bit for bit.
	const FVector Unit(0.6f, 0.8f, 0.0f);
	// An assertion rather than an expectation, because the exact comparison after it means nothing
	// unless the squared length is exactly 1.
	ASSERT_EQ(Unit.SizeSquared(), 1.0f);
	EXPECT_EQ(Unit.GetSafeNormal(), Unit);

	// Z is discarded before the length is taken: (3, 4) has length 5, giving (0.6, 0.8, 0).
	EXPECT_TRUE(MathTest::Near(FVector(3.0f, 4.0f, 5.0f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.0f), 1e-6f));
	EXPECT_EQ(FVector(0.6f, 0.8f, 7.0f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.0f));
	EXPECT_EQ(FVector(0.0f, 0.0f, 5.0f).GetSafeNormal2D(), FVector::ZeroVector);

	FVector Tiny(5e-5f, 0.0f, 0.0f);
	// A vector too short to normalise is reported by the return value and keeps its components.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(5e-5f, 0.0f, 0.0f));
	FVector Long(0.0f, -2.0f, 0.0f);
	EXPECT_TRUE(Long.Normalize());
	EXPECT_TRUE(MathTest::Near(Long, FVector(0.0f, -1.0f, 0.0f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(FVector(0.0f, 0.0f, 8.0f).GetUnsafeNormal(), FVector::UpVector, 1e-6f));
}

TEST(VectorTest, NearlyZeroAndEquals)
{
	// Each component is tested alone and the bound is inclusive, so a length of about 1.41e-4
	// still passes.
	EXPECT_TRUE(FVector(1e-4f, -1e-4f, 0.0f).IsNearlyZero());
	EXPECT_FALSE(FVector(0.0f, 0.0f, -1.01e-4f).IsNearlyZero());
	EXPECT_TRUE(FVector(0.0f, 0.0f, 0.5f).IsNearlyZero(0.5f));
	// IsZero has no tolerance, so even 1e-30 fails, but -0 compares equal to 0.
	EXPECT_FALSE(FVector(0.0f, 0.0f, 1e-30f).IsZero());
	EXPECT_TRUE(FVector(-0.0f, 0.0f, 0.0f).IsZero());

	// The gaps of 5e-5 lie within the default tolerance; the gap of 0.001 below does not.
	EXPECT_TRUE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.00005f, 2.0f, 2.99995f)));
	EXPECT_FALSE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.0f, 2.0f, 3.001f)));

	EXPECT_TRUE(FVector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f).ContainsNaN());
	// Infinity also counts, so a false result means that the components are finite.
	EXPECT_TRUE(FVector(0.0f, 0.0f, std::numeric_limits<float>::infinity()).ContainsNaN());
	EXPECT_FALSE(FVector(1.0f, 2.0f, 3.0f).ContainsNaN());
}

TEST(VectorTest, ProductsAndDistances)
{
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::CrossProduct(FVector::RightVector, FVector::UpVector), FVector::ForwardVector);
	// The dot product is 4 - 10 + 18 = 12.
	EXPECT_EQ(FVector(1.0f, 2.0f, 3.0f) | FVector(4.0f, -5.0f, 6.0f), 12.0f);
	EXPECT_EQ(FVector(1.0f, 2.0f, 3.0f) * FVector(2.0f, 3.0f, 4.0f), FVector(2.0f, 6.0f, 12.0f));
	EXPECT_EQ(FVector(2.0f, 6.0f, 12.0f) / FVector(2.0f, 3.0f, 4.0f), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(2.0f * FVector(1.0f, 2.0f, 3.0f), FVector(2.0f, 4.0f, 6.0f));

	const FVector A(1.0f, 2.0f, 3.0f);
	// B - A is (3, 4, -12): the squares sum to 169, so the distance is 13. Without Z they sum to
	// 25, giving 5.
	const FVector B(4.0f, 6.0f, -9.0f);
	EXPECT_NEAR(FVector::Dist(A, B), 13.0f, 1e-5f);
	EXPECT_NEAR(FVector::DistSquared(A, B), 169.0f, 1e-4f);
	EXPECT_NEAR(FVector::Dist2D(A, B), 5.0f, 1e-6f);
	EXPECT_NEAR(FVector::DistSquared2D(A, B), 25.0f, 1e-5f);
	EXPECT_NEAR(FVector(3.0f, 4.0f, 12.0f).Size(), 13.0f, 1e-5f);
	EXPECT_NEAR(FVector(3.0f, 4.0f, 12.0f).Size2D(), 5.0f, 1e-6f);
	EXPECT_EQ(FVector(3.0f, 4.0f, 12.0f).SizeSquared2D(), 25.0f);

	EXPECT_EQ(FVector(-1.0f, 2.0f, -3.0f).GetAbs(), FVector(1.0f, 2.0f, 3.0f));
	// The comparison is signed, so the largest is 2 although -3 has the greater magnitude.
	EXPECT_EQ(FVector(-1.0f, 2.0f, -3.0f).GetMax(), 2.0f);
	EXPECT_EQ(FVector(-1.0f, 2.0f, -3.0f).GetMin(), -3.0f);

	FVector Indexed(1.0f, 2.0f, 3.0f);
	Indexed[2] = 5.0f;
	EXPECT_EQ(Indexed[0] + Indexed[1] + Indexed[2], 8.0f);
	// The bad index must end the process with a message containing "Index". The death test runs
	// the statement in a child process, so Indexed is unchanged here.
	EXPECT_DEATH(Indexed[3] = 0.0f, "Index");
	// W is dropped without dividing by it.
	EXPECT_EQ(FVector(FVector4(1.0f, 2.0f, 3.0f, 4.0f)), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(FVector(FVector2D(1.0f, 2.0f), 3.0f), FVector(1.0f, 2.0f, 3.0f));
}

TEST(VectorTest, RotateAngleAxis)
{
	struct FCase
	{
		const char* Name;
		FVector Input;
		float AngleDeg;
		// Every axis in the table has unit length; the diagonal is normalised before use.
		FVector Axis;
		FVector Expected;
	};
	// The turn follows axis x vector: right x forward is down, the opposite of positive pitch on a
	// rotator. For the half turn about the diagonal, twice the projection of (1, 0, 0) is (1, 1,
	// 0), and subtracting the input leaves (0, 1, 0).
	const FCase Cases[] = {
		{"about up, forward turns right", FVector::ForwardVector, 90.0f, FVector::UpVector, FVector::RightVector},
		{"about up, negative angle", FVector::ForwardVector, -90.0f, FVector::UpVector, FVector::LeftVector},
		{"about right, forward turns down", FVector::ForwardVector, 90.0f, FVector::RightVector, FVector::DownVector},
		{"about forward, right turns up", FVector::RightVector, 90.0f, FVector::ForwardVector, FVector::UpVector},
		{"half turn about a diagonal", FVector(1.0f, 0.0f, 0.0f), 180.0f, FVector(1.0f, 1.0f, 0.0f).GetSafeNormal(), FVector(0.0f, 1.0f, 0.0f)},
		{"a vector on the axis stays", FVector(0.0f, 0.0f, 2.0f), 37.0f, FVector::UpVector, FVector(0.0f, 0.0f, 2.0f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(MathTest::Near(Case.Input.RotateAngleAxis(Case.AngleDeg, Case.Axis), Case.Expected, 1e-6f));
	}
}

TEST(VectorTest, OrientationAndHeading)
{
	struct FCase
	{
		const char* Name;
		FVector Input;
		FRotator Rotation;
		// In radians and signed like yaw, while Rotation is in degrees. With X and Y both 0, as in
		// the last two rows, the heading is 0.5 * PI although the yaw is 0.
		float Heading;
	};
	const FCase Cases[] = {
		{"forward", FVector(2.0f, 0.0f, 0.0f), FRotator(0.0f, 0.0f, 0.0f), 0.0f},
		{"diagonal right", FVector(1.0f, 1.0f, 0.0f), FRotator(0.0f, 45.0f, 0.0f), 0.25f * PI},
		{"left", FVector(0.0f, -3.0f, 0.0f), FRotator(0.0f, -90.0f, 0.0f), -0.5f * PI},
		{"backward", FVector(-1.0f, 0.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f), PI},
		{"climbing", FVector(1.0f, 0.0f, 1.0f), FRotator(45.0f, 0.0f, 0.0f), 0.0f},
		{"straight down", FVector(0.0f, 0.0f, -1.0f), FRotator(-90.0f, 0.0f, 0.0f), 0.5f * PI},
		{"zero", FVector::ZeroVector, FRotator::ZeroRotator, 0.5f * PI},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(MathTest::Near(Case.Input.Rotation(), Case.Rotation, 1e-4f));
		// Exact equality: both names must give the same rotator.
		EXPECT_EQ(Case.Input.ToOrientationRotator(), Case.Input.Rotation());
		EXPECT_NEAR(Case.Input.HeadingAngle(), Case.Heading, 1e-6f);
	}
}

TEST(VectorTest, GetClampedToMaxSize)
{
	// Length 50 is scaled by 10 / 50, so the direction is kept.
	EXPECT_TRUE(MathTest::Near(FVector(30.0f, 40.0f, 0.0f).GetClampedToMaxSize(10.0f), FVector(6.0f, 8.0f, 0.0f), 1e-5f));
	EXPECT_EQ(FVector(3.0f, 4.0f, 0.0f).GetClampedToMaxSize(10.0f), FVector(3.0f, 4.0f, 0.0f));
	// A maximum this close to zero gives the zero vector instead of a tiny one.
	EXPECT_EQ(FVector(3.0f, 4.0f, 0.0f).GetClampedToMaxSize(5e-5f), FVector::ZeroVector);
}

TEST(VectorTest, TypeHash)
{
	EXPECT_EQ(GetTypeHash(FVector(1.0f, 2.0f, 3.0f)), GetTypeHash(FVector(1.0f, 2.0f, 3.0f)));
	// The same components in another order should hash differently, so the hash cannot be a plain
	// sum.
	EXPECT_NE(GetTypeHash(FVector(1.0f, 2.0f, 3.0f)), GetTypeHash(FVector(3.0f, 2.0f, 1.0f)));
	// Equal vectors hash equal, signed zeros included.
	EXPECT_EQ(GetTypeHash(FVector(-0.0f, 0.0f, 1.0f)), GetTypeHash(FVector(0.0f, 0.0f, 1.0f)));
}
