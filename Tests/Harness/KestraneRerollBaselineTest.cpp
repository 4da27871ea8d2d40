#include "CoreMinimal.h"
#include "KestraneRerollBaseline.h"

#include <gtest/gtest.h>

TEST(KestraneRerollBaselineTest, MediansAreTheUpperMiddleOfEachHalf)
{
	struct FCase
	{
		const char* Name;
		TArray<float> Samples;
		float First;
		float Second;
	};
	const FCase Cases[] = {
		// Sixteen: halves of eight, each median the fifth smallest.
		{"sixteen", {8, 1, 7, 2, 6, 3, 5, 4, 16, 9, 15, 10, 14, 11, 13, 12}, 5.0f, 13.0f},
		// Three: the first half holds one sample, the second two and gives the larger.
		{"three", {2, 5, 3}, 2.0f, 5.0f},
		{"two", {1, 4}, 1.0f, 4.0f},
		{"four", {3, 1, 9, 7}, 3.0f, 9.0f},
	};
	for (const FCase& Case : Cases)
	{
		float First = -1.0f;
		float Second = -1.0f;
		ASSERT_TRUE(FindRerollMedians(Case.Samples, First, Second)) << Case.Name;
		EXPECT_EQ(First, Case.First) << Case.Name;
		EXPECT_EQ(Second, Case.Second) << Case.Name;
	}
}

TEST(KestraneRerollBaselineTest, FewerThanTwoSamplesHaveNoMedians)
{
	for (const TArray<float>& Samples : {TArray<float>(), TArray<float>({3.0f})})
	{
		float First = -1.0f;
		float Second = -1.0f;
		EXPECT_FALSE(FindRerollMedians(Samples, First, Second));
		EXPECT_EQ(First, 0.0f);
		EXPECT_EQ(Second, 0.0f);
	}
}

TEST(KestraneRerollBaselineTest, MemoryThatWasGivenBackShowsNegative)
{
	EXPECT_DOUBLE_EQ(MemoryChangeMiB(1048576ull * 100, 1048576ull * 104), 4.0);
	EXPECT_DOUBLE_EQ(MemoryChangeMiB(1048576ull * 104, 1048576ull * 100), -4.0);
	EXPECT_DOUBLE_EQ(MemoryChangeMiB(7, 7), 0.0);
}

TEST(KestraneRerollBaselineTest, TheWorkloadIsDoneAndTimed)
{
	float Sum = 0.0f;
	EXPECT_GT(TimeRerollWorkload(Sum), 0.0);
	// The square roots of 0 .. 5,999,999 add up to about 9.8e9; in single precision the sum drifts but stays that large.
	EXPECT_GT(Sum, 1e9f);
}
