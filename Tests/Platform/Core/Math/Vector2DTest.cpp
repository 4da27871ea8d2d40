/*
 * Checks 2D vector products, normalisation near zero length, rotation in degrees and conversions
 * from other types. Exact comparison is used where float arithmetic gives the value exactly or the
 * input must come back unchanged; a tolerance is used where roots or trigonometry round. Rotation
 * is also compared with the 3D vector's turn about Z, which ties the two sign conventions
 * together.
 */
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(Vector2DTest, CrossProductIsTheDeterminant)
{
	// Positive when the second vector lies counter-clockwise (from +X towards +Y) of the first.
	EXPECT_EQ(FVector2D::CrossProduct(FVector2D(1.0f, 0.0f), FVector2D(0.0f, 1.0f)), 1.0f);
	EXPECT_EQ(FVector2D(0.0f, 1.0f) ^ FVector2D(1.0f, 0.0f), -1.0f);
	// Parallel vectors give 2 * 6 - 3 * 4 = 0.
	EXPECT_EQ(FVector2D(2.0f, 3.0f) ^ FVector2D(4.0f, 6.0f), 0.0f);
	EXPECT_EQ(FVector2D::DotProduct(FVector2D(2.0f, 3.0f), FVector2D(4.0f, -1.0f)), 5.0f);
}

TEST(Vector2DTest, GetSafeNormalEdges)
{
	// The squared length, 2.5e-9, is too small to normalise, so the result is zero; 2e-4 squares
	// to 4e-8 and passes.
	EXPECT_EQ(FVector2D(5e-5f, 0.0f).GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_TRUE(MathTest::Near(FVector2D(2e-4f, 0.0f).GetSafeNormal(), FVector2D(1.0f, 0.0f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(FVector2D(-3.0f, 4.0f).GetSafeNormal(), FVector2D(-0.6f, 0.8f), 1e-6f));
	EXPECT_EQ(FVector2D(0.6f, 0.8f).GetSafeNormal(), FVector2D(0.6f, 0.8f));

	FVector2D Tiny(0.0f, 5e-5f);
	// On failure Normalize returns false and leaves the vector as it was, whereas GetSafeNormal
	// returns zero.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector2D(0.0f, 5e-5f));
	// The test is per component and inclusive: the length here is about 1.41e-4, yet both
	// components are within 1e-4.
	EXPECT_TRUE(FVector2D(1e-4f, -1e-4f).IsNearlyZero());
	EXPECT_FALSE(FVector2D(1.01e-4f, 0.0f).IsNearlyZero());
}

TEST(Vector2DTest, RotationAndConversions)
{
	EXPECT_TRUE(MathTest::Near(FVector2D(1.0f, 0.0f).GetRotated(90.0f), FVector2D(0.0f, 1.0f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(FVector2D(1.0f, 0.0f).GetRotated(-90.0f), FVector2D(0.0f, -1.0f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(FVector2D(1.0f, 1.0f).GetRotated(180.0f), FVector2D(-1.0f, -1.0f), 1e-6f));
	// The same sense as a yaw about Z.
	EXPECT_TRUE(MathTest::Near(FVector2D(FVector(1.0f, 2.0f, 0.0f).RotateAngleAxis(30.0f, FVector::UpVector)), FVector2D(1.0f, 2.0f).GetRotated(30.0f), 1e-6f));

	// Z is dropped, not projected or divided by.
	EXPECT_EQ(FVector2D(FVector(1.0f, 2.0f, 3.0f)), FVector2D(1.0f, 2.0f));
	EXPECT_EQ(FVector2D(FIntPoint(-3, 4)), FVector2D(-3.0f, 4.0f));
	EXPECT_EQ(FVector2D::UnitVector, FVector2D(1.0f, 1.0f));
	EXPECT_NEAR(FVector2D(3.0f, 4.0f).Size(), 5.0f, 1e-6f);
	EXPECT_NEAR(FVector2D::Distance(FVector2D(1.0f, 1.0f), FVector2D(4.0f, 5.0f)), 5.0f, 1e-6f);
	EXPECT_NE(GetTypeHash(FVector2D(1.0f, 2.0f)), GetTypeHash(FVector2D(2.0f, 1.0f)));
}
