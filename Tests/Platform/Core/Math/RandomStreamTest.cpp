#include "Math/RandomStream.h"

#include <gtest/gtest.h>

// Expected values worked out by hand from State = State * 196314165 + 907633515 (mod 2^32) and
// fraction = float(0x3F800000 | (State >> 9)) - 1.
TEST(RandomStreamTest, FirstDrawsArePinned)
{
	struct FCase
	{
		int32 Seed;
		uint32 States[4];
		float Fractions[4];
	};
	const FCase Cases[] = {
		{0, {907633515u, 2641306770u, 4111285669u, 4143921812u}, {0.2113248109817505f, 0.6149771213531494f, 0.957233190536499f, 0.9648319482803345f}},
		{12345, {2044445496u, 2842275331u, 2479683082u, 4116937597u}, {0.4760094881057739f, 0.6617687940597534f, 0.5773462057113647f, 0.9585491418838501f}},
		// A negative seed starts from its two's-complement bits.
		{-1, {711319350u, 3909775769u, 3637562392u, 2136474723u}, {0.16561686992645264f, 0.9103155136108398f, 0.8469359874725342f, 0.4974367618560791f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Seed);
		const FRandomStream Fractions(Case.Seed);
		const FRandomStream Integers(Case.Seed);
		for (int32 Draw = 0; Draw < 4; ++Draw)
		{
			EXPECT_EQ(Fractions.GetFraction(), Case.Fractions[Draw]);
			EXPECT_EQ(Fractions.GetCurrentSeed(), static_cast<int32>(Case.States[Draw]));
			EXPECT_EQ(Integers.GetUnsignedInt(), Case.States[Draw]);
		}
		EXPECT_EQ(Fractions.GetInitialSeed(), Case.Seed);
	}
}

TEST(RandomStreamTest, ResetAndInitialize)
{
	FRandomStream Stream(12345);
	const float First = Stream.FRand();
	Stream.FRand();
	Stream.Reset();
	EXPECT_EQ(Stream.GetCurrentSeed(), 12345);
	EXPECT_EQ(Stream.FRand(), First);

	Stream.Initialize(0);
	EXPECT_EQ(Stream.GetInitialSeed(), 0);
	EXPECT_EQ(Stream.FRand(), 0.2113248109817505f);
	EXPECT_EQ(FRandomStream().FRand(), 0.2113248109817505f);
}

TEST(RandomStreamTest, RangesFromTheFirstDraw)
{
	// Seed 0's first fraction is 0.21132481 (state 907633515, of which 1772721 / 2^23 survives the shift).
	EXPECT_NEAR(FRandomStream(0).FRandRange(10.0f, 20.0f), 12.113248f, 1e-5f);
	EXPECT_NEAR(FRandomStream(0).FRandRange(20.0f, 10.0f), 17.886752f, 1e-5f);
	EXPECT_EQ(FRandomStream(0).RandRange(0, 9), 2);
	EXPECT_EQ(FRandomStream(0).RandRange(-5, 5), -3);
	EXPECT_EQ(FRandomStream(0).RandHelper(100), 21);
	EXPECT_EQ(FRandomStream(0).RandRange(7, 7), 7);
	// Wider than int32: the same formula in 64 bits, Min + 1772721 * 512.
	EXPECT_EQ(FRandomStream(0).RandRange(INT32_MIN, INT32_MAX), INT32_MIN + 907633152);

	// Empty ranges give their low end without drawing.
	const FRandomStream Stream(0);
	EXPECT_EQ(Stream.RandHelper(0), 0);
	EXPECT_EQ(Stream.RandHelper(-4), 0);
	EXPECT_EQ(Stream.RandRange(5, 4), 5);
	EXPECT_EQ(Stream.GetCurrentSeed(), 0);

	// The largest fraction times a large count rounds up to the count in float: the clamp keeps A - 1.
	FRandomStream Top(0);
	for (int32 Draw = 0; Draw < 2000; ++Draw)
	{
		const int32 Value = Top.RandHelper(16777217);
		ASSERT_GE(Value, 0);
		ASSERT_LE(Value, 16777216);
	}
}

TEST(RandomStreamTest, UnitVector)
{
	const FRandomStream A(77);
	const FRandomStream B(77);
	for (int32 Draw = 0; Draw < 50; ++Draw)
	{
		const FVector Vector = A.GetUnitVector();
		EXPECT_NEAR(Vector.Size(), 1.0f, 1e-6f);
		EXPECT_EQ(Vector, B.VRand());
	}
}
