/*
 * Checks that one nonzero word makes an FGuid valid, and that word order matters to comparison and
 * hashing.
 */
#include "Misc/Guid.h"

#include <gtest/gtest.h>

TEST(GuidTest, ValidWhenAnyWordIsSet)
{
	EXPECT_FALSE(FGuid().IsValid());
	// The last case sets only the top bit, which a signed "greater than zero" test would miss.
	const FGuid Cases[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0x80000000u}};
	for (const FGuid& Guid : Cases)
	{
		EXPECT_TRUE(Guid.IsValid());
		FGuid Copy = Guid;
		Copy.Invalidate();
		EXPECT_FALSE(Copy.IsValid());
		EXPECT_EQ(Copy, FGuid());
	}
	EXPECT_NE(FGuid(1, 2, 3, 4), FGuid(1, 2, 4, 3));
	EXPECT_NE(GetTypeHash(FGuid(1, 2, 3, 4)), GetTypeHash(FGuid(2, 1, 3, 4)));
	EXPECT_NE(GetTypeHash(FGuid(1, 2, 3, 4)), GetTypeHash(FGuid(1, 2, 4, 3)));
}
