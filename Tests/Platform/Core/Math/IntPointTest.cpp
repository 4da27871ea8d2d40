/*
 * Checks integer point and vector arithmetic and that hashes depend on component order.
 */
#include "Math/IntPoint.h"
#include "Math/IntVector.h"

#include <gtest/gtest.h>

TEST(IntPointTest, ArithmeticAndHash)
{
	EXPECT_EQ(FIntPoint(1, 2) + FIntPoint(3, -4), FIntPoint(4, -2));
	EXPECT_EQ(FIntPoint(1, 2) - FIntPoint(3, -4), FIntPoint(-2, 6));
	EXPECT_EQ(FIntPoint(1, -2) * 3, FIntPoint(3, -6));
	// Integer division truncates toward zero, so -7 / 2 is -3, not the floored -4.
	EXPECT_EQ(FIntPoint(-7, 7) / 2, FIntPoint(-3, 3));
	EXPECT_EQ(FIntPoint::ZeroValue, FIntPoint());
	EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(INDEX_NONE, INDEX_NONE));
	FIntPoint Point(1, 1);
	Point += FIntPoint(2, 3);
	Point[1] -= 10;
	EXPECT_EQ(Point, FIntPoint(3, -6));

	EXPECT_EQ(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(1, 2)));
	// A symmetric mix, such as a plain XOR of the components, would fail here.
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
	EXPECT_NE(GetTypeHash(FIntVector(1, 2, 3)), GetTypeHash(FIntVector(3, 2, 1)));
	EXPECT_EQ(FIntVector(1, 2, 3) + FIntVector(1), FIntVector(2, 3, 4));
}
