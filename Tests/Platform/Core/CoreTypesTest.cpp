/*
 * Checks that text literals are UTF-16 units and check() reports its expression.
 */
#include "CoreTypes.h"

#include <gtest/gtest.h>

TEST(CoreTypesTest, TextIsSixteenBit)
{
	static_assert(sizeof(TCHAR) == 2);
	EXPECT_EQ(TEXT("A")[0], u'A');
	EXPECT_DEATH(check(1 == 2), "1 == 2");
}
