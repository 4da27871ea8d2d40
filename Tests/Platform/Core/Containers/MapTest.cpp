/*
 * Tests TMap as a hash map that also keeps insertion order. The cases cover lookup, replacement,
 * removal, sorting, removal while iterating and copying, and they often compare the key sequence
 * through a small helper, so a misplaced entry fails as surely as a lost one. One long
 * pseudo-random run checks the map against a plain vector that follows the same ordering rules.
 */
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace
{
	// Returns the keys in iteration order, which is what the order checks compare.
	template <typename K, typename V>
	TArray<K> Keys(const TMap<K, V>& Map)
	{
		TArray<K> Result;
		Map.GenerateKeyArray(Result);
		return Result;
	}
}

TEST(MapTest, IteratesInInsertionOrderAndRemovalKeepsTheRest)
{
	TMap<int32, int32> Map;
	for (int32 Key : {40, 10, 30, 20})
	{
		Map.Add(Key, Key * 2);
	}
	EXPECT_EQ(Map.Remove(10), 1);
	EXPECT_EQ(Map.Remove(10), 0);
	// The new key must go to the end and not into the gap that 10 left.
	Map.Add(50, 100);
	Map.Add(10, 1); // a re-added key goes last
	EXPECT_EQ(Keys(Map), (TArray<int32>{40, 30, 20, 50, 10}));

	TArray<int32> Values;
	for (const TPair<int32, int32>& Pair : Map)
	{
		Values.Add(Pair.Value);
	}
	EXPECT_EQ(Values, (TArray<int32>{80, 60, 40, 100, 1}));
}

TEST(MapTest, OrderMatchesAModelThroughManyAddsAndRemoves)
{
	// Enough churn to compact removed slots and rehash several times.
	std::mt19937 Random(1234);
	TMap<int32, int32> Map;
	// A list of pairs searched from the front, slow but simple enough to serve as the reference
	// for both content and order.
	std::vector<std::pair<int32, int32>> Model;
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		// With only 300 possible keys in 20000 steps, keys are added, overwritten and removed many
		// times over. The fixed seed repeats the same sequence on each run.
		const int32 Key = static_cast<int32>(Random() % 300);
		auto Found = std::find_if(Model.begin(), Model.end(), [Key](const auto& Entry) { return Entry.first == Key; });
		// About one step in three removes, whether or not the key is present.
		if (Random() % 3 == 0)
		{
			EXPECT_EQ(Map.Remove(Key), Found != Model.end() ? 1 : 0);
			if (Found != Model.end())
			{
				Model.erase(Found);
			}
		}
		else
		{
			Map.Add(Key, Step);
			if (Found != Model.end())
			{
				// Overwriting changes the value but keeps the entry's place, as the map must.
				Found->second = Step;
			}
			else
			{
				Model.emplace_back(Key, Step);
			}
		}
	}
	// Fatal on mismatch, because the loop below uses the map's entries to index the model.
	ASSERT_EQ(Map.Num(), static_cast<int32>(Model.size()));
	int32 Index = 0;
	for (const auto& Pair : Map)
	{
		EXPECT_EQ(Pair.Key, Model[Index].first);
		EXPECT_EQ(Pair.Value, Model[Index].second);
		++Index;
	}
	// Iteration alone would not show a broken hash chain, so each key is looked up as well.
	for (const auto& Entry : Model)
	{
		ASSERT_NE(Map.Find(Entry.first), nullptr);
		EXPECT_EQ(*Map.Find(Entry.first), Entry.second);
	}
}

TEST(MapTest, AddReplacesTheWholeEntryInPlace)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Alpha"), 1);
	Map.Add(TEXT("Beta"), 2);
	// FString keys match without regard to case, so this replaces the first entry and keeps its
	// position.
	int32& Value = Map.Add(TEXT("ALPHA"), 3);
	EXPECT_EQ(Value, 3);
	EXPECT_EQ(Map.Num(), 2);
	const TArray<FString> MapKeys = Keys(Map);
	EXPECT_TRUE(MapKeys[0].Equals(TEXT("ALPHA"))) << "the new key spelling replaces the old one";
	EXPECT_TRUE(MapKeys[1].Equals(TEXT("Beta")));
	EXPECT_EQ(Map.FindRef(TEXT("alpha")), 3);
}

TEST(MapTest, LookupFunctions)
{
	TMap<FName, int32> Map;
	Map.Add(FName(TEXT("Road")), 5);
	EXPECT_TRUE(Map.Contains(FName(TEXT("road"))));
	EXPECT_EQ(Map.Find(FName(TEXT("Lane"))), nullptr);
	// A missing key gives a default value, so 0 here does not tell an absent key from a stored
	// zero.
	EXPECT_EQ(Map.FindRef(FName(TEXT("Lane"))), 0);
	EXPECT_EQ(Map.FindChecked(FName(TEXT("Road"))), 5);
	EXPECT_EQ(Map[FName(TEXT("Road"))], 5);
	EXPECT_DEATH(Map[FName(TEXT("Lane"))], "key not in map");

	// The missing key is added with a default value, and the write through the reference below
	// changes the map itself.
	int32& Added = Map.FindOrAdd(FName(TEXT("Lane")));
	EXPECT_EQ(Added, 0);
	Added = 7;
	EXPECT_EQ(Map.FindOrAdd(FName(TEXT("Lane")), 99), 7) << "FindOrAdd keeps an existing value";
	EXPECT_EQ(Map.FindOrAdd(FName(TEXT("Kerb")), 99), 99);
	// Emplace overwrites the 99, where FindOrAdd would have kept it.
	EXPECT_EQ(Map.Emplace(FName(TEXT("Kerb")), 11), 11);

	// Searches by value and returns a pointer to the key, or null when no entry holds it.
	ASSERT_NE(Map.FindKey(7), nullptr);
	EXPECT_EQ(*Map.FindKey(7), FName(TEXT("Lane")));
	EXPECT_EQ(Map.FindKey(1000), nullptr);

	int32 Removed = 0;
	EXPECT_TRUE(Map.RemoveAndCopyValue(FName(TEXT("Lane")), Removed));
	EXPECT_EQ(Removed, 7);
	EXPECT_FALSE(Map.RemoveAndCopyValue(FName(TEXT("Lane")), Removed));
	EXPECT_EQ(Map.FindAndRemoveChecked(FName(TEXT("Kerb"))), 11);
	// Lane and Kerb have been removed, which leaves Road.
	EXPECT_EQ(Map.Num(), 1);
}

TEST(MapTest, KeyAndValueArraysAndSorting)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("c"), 1);
	Map.Add(TEXT("a"), 3);
	Map.Add(TEXT("b"), 2);

	TArray<int32> Values;
	Map.GenerateValueArray(Values);
	EXPECT_EQ(Values, (TArray<int32>{1, 3, 2}));

	Map.KeySort([](const FString& A, const FString& B) { return A < B; });
	EXPECT_EQ(Keys(Map), (TArray<FString>{FString(TEXT("a")), FString(TEXT("b")), FString(TEXT("c"))}));
	Map.ValueSort([](int32 A, int32 B) { return A < B; });
	// By value the entries run c = 1, b = 2, a = 3.
	EXPECT_EQ(Keys(Map), (TArray<FString>{FString(TEXT("c")), FString(TEXT("b")), FString(TEXT("a"))}));
	EXPECT_EQ(Map.FindRef(TEXT("a")), 3) << "lookups still work after sorting";

	TArray<FString> Out = {FString(TEXT("stale"))};
	// The result counts the map's keys, so the stale entry already in Out is not included.
	EXPECT_EQ(Map.GetKeys(Out), 3);
}

TEST(MapTest, IteratorRemovesDuringTheWalk)
{
	TMap<int32, FString> Map;
	for (int32 Key = 0; Key < 10; ++Key)
	{
		Map.Add(Key, FString::FromInt(Key));
	}
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 3 != 0)
		{
			// Removes 1, 2, 4, 5, 7 and 8 during the walk, and the surviving entries must still be
			// visited in order.
			It.RemoveCurrent();
		}
		else
		{
			It.Value() += TEXT("!");
		}
	}
	EXPECT_EQ(Keys(Map), (TArray<int32>{0, 3, 6, 9}));
	EXPECT_TRUE(Map.FindChecked(6).Equals(TEXT("6!")));
}

TEST(MapTest, CopiesAreIndependentAndEmptyResetClear)
{
	TMap<int32, int32> Original = {{1, 10}, {2, 20}};
	TMap<int32, int32> Copy = Original;
	Copy.Add(3, 30);
	Copy.Remove(1);
	EXPECT_EQ(Original.Num(), 2);
	EXPECT_EQ(Original.FindRef(1), 10);
	EXPECT_EQ(Keys(Copy), (TArray<int32>{2, 3}));

	Copy.Append(Original);
	// Key 2 was already present and keeps its place, while key 1 had been removed and so goes
	// last.
	EXPECT_EQ(Keys(Copy), (TArray<int32>{2, 3, 1}));

	Copy.Reset();
	EXPECT_TRUE(Copy.IsEmpty());
	EXPECT_EQ(Copy.Find(2), nullptr);
	// A map that has been reset must accept and find new entries.
	Copy.Add(4, 40);
	EXPECT_EQ(Copy.FindRef(4), 40);
	Original.Empty();
	EXPECT_EQ(Original.Num(), 0);
	EXPECT_FALSE(Original.Contains(1));
}
