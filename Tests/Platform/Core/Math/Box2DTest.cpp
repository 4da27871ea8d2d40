/*
 * Checks the two-dimensional box: how points and boxes grow it, how an invalid box behaves, and
 * which edges count as inside or touching.
 */
#include "Math/Box2D.h"

#include <gtest/gtest.h>

TEST(Box2DTest, ValidityRules)
{
	EXPECT_FALSE(FBox2D().bIsValid);
	EXPECT_FALSE(FBox2D(ForceInit).bIsValid);
	EXPECT_EQ(FBox2D().Min, FVector2D::ZeroVector);

	FBox2D Box(ForceInit);
	// The first point sets both corners, so the zeros of the invalid box never become part of it.
	Box += FVector2D(3.0f, 4.0f);
	EXPECT_TRUE(Box.bIsValid);
	EXPECT_EQ(Box.Min, FVector2D(3.0f, 4.0f));
	EXPECT_EQ(Box.Max, FVector2D(3.0f, 4.0f));
	Box += FVector2D(-1.0f, 6.0f);
	EXPECT_EQ(Box, FBox2D(FVector2D(-1.0f, 4.0f), FVector2D(3.0f, 6.0f)));

	const FBox2D Before = Box;
	Box += FBox2D();
	EXPECT_EQ(Box, Before);
	EXPECT_EQ(FBox2D() + Before, Before);
	EXPECT_TRUE((FBox2D() + Before).bIsValid);
	Box.Init();
	EXPECT_FALSE(Box.bIsValid);
	EXPECT_EQ(Box.Max, FVector2D::ZeroVector);
	EXPECT_EQ(Before.ExpandBy(1.0f), FBox2D(FVector2D(-2.0f, 3.0f), FVector2D(4.0f, 7.0f)));
}

TEST(Box2DTest, MeasuresAndQueries)
{
	const FBox2D Box(FVector2D(0.0f, 0.0f), FVector2D(4.0f, 2.0f));
	EXPECT_EQ(Box.GetCenter(), FVector2D(2.0f, 1.0f));
	// The extent is half the size, measured from the centre.
	EXPECT_EQ(Box.GetExtent(), FVector2D(2.0f, 1.0f));
	EXPECT_EQ(Box.GetSize(), FVector2D(4.0f, 2.0f));

	EXPECT_TRUE(Box.IsInside(FVector2D(1.0f, 1.0f)));
	// A point on the edge is not inside.
	EXPECT_FALSE(Box.IsInside(FVector2D(0.0f, 1.0f)));
	EXPECT_TRUE(Box.IsInside(FBox2D(FVector2D(1.0f, 0.5f), FVector2D(3.0f, 1.5f))));
	// Boxes that share only a corner do intersect.
	EXPECT_TRUE(Box.Intersect(FBox2D(FVector2D(4.0f, 2.0f), FVector2D(5.0f, 5.0f))));
	EXPECT_FALSE(Box.Intersect(FBox2D(FVector2D(4.1f, 0.0f), FVector2D(5.0f, 5.0f))));
}
