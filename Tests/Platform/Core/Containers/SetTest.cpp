/*
 * Tests TSet as a collection of unique elements that keeps insertion order, including after
 * removal, set algebra and sorting. Results are mostly read back through Array(), so the order is
 * checked too.
 */
#include "Containers/Set.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

TEST(SetTest, UniqueElementsInInsertionOrder)
{
	TSet<int32> Set;
	// Starts as true so that the first Add has to write false.
	bool bAlreadyIn = true;
	Set.Add(5, &bAlreadyIn);
	EXPECT_FALSE(bAlreadyIn);
	Set.Add(3);
	Set.Add(5, &bAlreadyIn);
	EXPECT_TRUE(bAlreadyIn);
	Set.Add(9);
	EXPECT_EQ(Set.Num(), 3);
	EXPECT_EQ(Set.Array(), (TArray<int32>{5, 3, 9}));

	EXPECT_EQ(Set.Remove(3), 1);
	EXPECT_EQ(Set.Remove(3), 0);
	// A re-added element goes to the end and does not regain its old place.
	Set.Add(3);
	EXPECT_EQ(Set.Array(), (TArray<int32>{5, 9, 3}));
	EXPECT_TRUE(Set.Contains(9));
	EXPECT_FALSE(Set.Contains(4));
	ASSERT_NE(Set.Find(9), nullptr);
	EXPECT_EQ(*Set.Find(9), 9);
	EXPECT_EQ(Set.Find(4), nullptr);
}

TEST(SetTest, StringElementsIgnoreCaseAndTheLastSpellingWins)
{
	TSet<FString> Set;
	Set.Add(FString(TEXT("Road")));
	Set.Add(FString(TEXT("ROAD")));
	EXPECT_EQ(Set.Num(), 1);
	EXPECT_TRUE(Set.Contains(FString(TEXT("road"))));
	EXPECT_TRUE(Set.Array()[0].Equals(TEXT("ROAD")));
}

TEST(SetTest, SetAlgebraKeepsTheOrderOfTheLeftSet)
{
	const TSet<int32> A = {1, 2, 3, 4};
	const TSet<int32> B = {6, 4, 2};
	EXPECT_EQ(A.Union(B).Array(), (TArray<int32>{1, 2, 3, 4, 6}));
	EXPECT_EQ(A.Intersect(B).Array(), (TArray<int32>{2, 4}));
	EXPECT_EQ(A.Difference(B).Array(), (TArray<int32>{1, 3}));
	// Swapping the operands keeps the same elements but follows B's order, 4 before 2.
	EXPECT_EQ(B.Intersect(A).Array(), (TArray<int32>{4, 2}));
	EXPECT_TRUE(A.Includes(TSet<int32>{4, 1}));
	// A has no 6, so B is not a subset.
	EXPECT_FALSE(A.Includes(B));
}

TEST(SetTest, IterationRemovalAndClearing)
{
	TSet<int32> Set;
	for (int32 Value = 0; Value < 100; ++Value)
	{
		Set.Add(Value);
	}
	for (auto It = Set.CreateIterator(); It; ++It)
	{
		if (*It >= 3)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Set.Array(), (TArray<int32>{0, 1, 2}));
	int32 Sum = 0;
	for (int32 Value : Set)
	{
		Sum += Value;
	}
	EXPECT_EQ(Sum, 3);

	Set.Sort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Set.Array(), (TArray<int32>{2, 1, 0}));
	// Sorting moves the elements, so lookup by hash is checked again.
	EXPECT_TRUE(Set.Contains(1));

	Set.Reset();
	EXPECT_EQ(Set.Num(), 0);
	EXPECT_FALSE(Set.Contains(1));
	Set.Add(7);
	EXPECT_EQ(Set.Array(), (TArray<int32>{7}));
	Set.Empty();
	EXPECT_TRUE(Set.IsEmpty());
}
