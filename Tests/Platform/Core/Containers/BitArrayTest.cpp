/*
 * Checks TBitArray where packed bits are easiest to get wrong: lengths on either side of a
 * multiple of 32, searches that must stop at the last bit, and ranges that cross such a boundary.
 */
#include "Containers/BitArray.h"

#include <gtest/gtest.h>

TEST(BitArrayTest, InitAddAndAccessAcrossWords)
{
	TBitArray<> Bits;
	Bits.Init(true, 33);
	EXPECT_EQ(Bits.Num(), 33);
	EXPECT_TRUE(Bits[32]);
	EXPECT_EQ(Bits.Add(false), 33);
	EXPECT_FALSE(Bits[33]);
	Bits[5] = false;
	EXPECT_FALSE(Bits[5]);
	// Both sides are single bits of packed storage, so the assignment must copy the value of bit
	// 0.
	Bits[5] = Bits[0];
	EXPECT_TRUE(Bits[5]);

	// Returns the index of the first of the 40 new bits, and 34 + 40 gives 74.
	EXPECT_EQ(Bits.Add(true, 40), 34);
	EXPECT_EQ(Bits.Num(), 74);
	EXPECT_TRUE(Bits[73]);
	EXPECT_DEATH((void)Bits[74], "out of bounds");
}

TEST(BitArrayTest, FindAndContainsIgnoreBitsPastTheEnd)
{
	struct FCase
	{
		bool bInit;
		int32 Num;
		int32 FlipIndex; // INDEX_NONE: nothing flipped
		int32 ExpectedTrue;
		int32 ExpectedFalse;
	};
	const FCase Cases[] = {
		{false, 0, INDEX_NONE, INDEX_NONE, INDEX_NONE},
		{true, 5, INDEX_NONE, 0, INDEX_NONE},
		{true, 32, INDEX_NONE, 0, INDEX_NONE},
		{false, 70, INDEX_NONE, INDEX_NONE, 0},
		{false, 70, 69, 69, 0},
		{true, 70, 64, 0, 64},
		{true, 40, 33, 0, 33},
	};
	for (const FCase& Case : Cases)
	{
		TBitArray<> Bits(Case.bInit, Case.Num);
		if (Case.FlipIndex != INDEX_NONE)
		{
			// Makes one bit differ from the rest: with 70 true bits and index 64 flipped,
			// Find(false) must give 64.
			Bits[Case.FlipIndex] = !Case.bInit;
		}
		EXPECT_EQ(Bits.Find(true), Case.ExpectedTrue) << Case.Num << " bits of " << Case.bInit;
		EXPECT_EQ(Bits.Find(false), Case.ExpectedFalse) << Case.Num << " bits of " << Case.bInit;
		EXPECT_EQ(Bits.Contains(true), Case.ExpectedTrue != INDEX_NONE);
		EXPECT_EQ(Bits.Contains(false), Case.ExpectedFalse != INDEX_NONE);
	}
}

TEST(BitArrayTest, SetRangeAndEquality)
{
	TBitArray<> Bits(false, 100);
	// The arguments are start and count, so bits 30 to 69 are set.
	Bits.SetRange(30, 40, true);
	EXPECT_FALSE(Bits[29]);
	EXPECT_TRUE(Bits[30]);
	EXPECT_TRUE(Bits[69]);
	EXPECT_FALSE(Bits[70]);
	EXPECT_EQ(Bits.Find(true), 30);
	// 90 + 20 exceeds 100. The plus is escaped because the expected message is a regular
	// expression.
	EXPECT_DEATH(Bits.SetRange(90, 20, true), "Index \\+ Count");

	TBitArray<> Other(false, 100);
	EXPECT_NE(Bits, Other);
	Other.SetRange(30, 40, true);
	EXPECT_EQ(Bits, Other);
	Bits.Reset();
	EXPECT_EQ(Bits.Num(), 0);
	EXPECT_FALSE(Bits.Contains(true));
}
