/*
 * Pins down how TArray behaves when it grows, removes, inserts, searches, sorts, resizes and
 * iterates. Many cases apply an operation to a small array and compare the whole result with a
 * literal one, so order is checked along with content. Element lifetime is followed through a
 * helper type whose static counter rises in its constructors and falls in its destructor. That
 * counter is shared state, so the test that reads it must zero it before creating elements. Misuse
 * is tested with death tests, which run the statement in a child process and leave the parent's
 * array unchanged.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace
{
	/** Counts live instances, so relocation bugs show up as leaks or double destruction. */
	struct FTracked
	{
		static inline int32 Live = 0;
		int32 Value = 0;

		FTracked(int32 InValue = 0) : Value(InValue) { ++Live; }
		FTracked(const FTracked& Other) : Value(Other.Value) { ++Live; }
		// The source is marked with -1 but still counts as live until its own destructor runs, so
		// a container that moves elements must also destroy the old slots.
		FTracked(FTracked&& Other) noexcept : Value(Other.Value) { Other.Value = -1; ++Live; }
		// Assignment leaves Live alone, because it neither creates nor destroys an object.
		FTracked& operator=(const FTracked&) = default;
		FTracked& operator=(FTracked&&) = default;
		~FTracked() { --Live; }
		bool operator==(const FTracked& Other) const { return Value == Other.Value; }
	};

	/** Trivially copyable, but with initialisers that AddZeroed must not run. */
	struct FWithDefaults
	{
		// The defaults are non-zero so that a zeroed element can be told from a constructed one.
		int32 A = 7;
		float B = 1.5f;
	};

	// Copies out the Value fields, in order, so that arrays of tracked elements compare as plain
	// integers.
	template <typename T>
	TArray<int32> Values(const TArray<T>& Array)
	{
		TArray<int32> Result;
		for (const T& Element : Array)
		{
			Result.Add(Element.Value);
		}
		return Result;
	}
}

TEST(ArrayTest, AddGrowsAndReturnsIndices)
{
	TArray<int32> Array;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		EXPECT_EQ(Array.Add(Index * 3), Index);
	}
	ASSERT_EQ(Array.Num(), 1000);
	// Only a lower bound holds here, since growth may reserve spare room.
	EXPECT_GE(Array.Max(), 1000);
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		EXPECT_EQ(Array[Index], Index * 3);
	}
	EXPECT_TRUE(Array.IsValidIndex(999));
	EXPECT_FALSE(Array.IsValidIndex(1000));
	EXPECT_FALSE(Array.IsValidIndex(-1));
}

TEST(ArrayTest, AddingAnOwnElementSurvivesReallocation)
{
	TArray<FString> Array;
	Array.Add(FString(TEXT("first")));
	for (int32 Round = 0; Round < 100; ++Round)
	{
		// The argument refers to a slot in the array's own buffer, which a growing Add replaces.
		// The value has to be secured before the old buffer goes.
		Array.Add(Array[0]);
		// Insert at the front also shifts the slot that the argument refers to.
		Array.Insert(Array.Last(), 0);
	}
	// One starting element plus two for each of 100 rounds.
	EXPECT_EQ(Array.Num(), 201);
	for (const FString& Element : Array)
	{
		EXPECT_TRUE(Element.Equals(TEXT("first")));
	}
	// Appending an array to itself must read the source length once, before it grows: 201 + 201 =
	// 402.
	Array.Append(Array);
	EXPECT_EQ(Array.Num(), 402);
	EXPECT_TRUE(Array.Last().Equals(TEXT("first")));
}

TEST(ArrayTest, ResetKeepsCapacityEmptyFreesIt)
{
	TArray<int32> Array;
	Array.SetNum(500);
	const int32 Capacity = Array.Max();
	const int32* Buffer = Array.GetData();

	Array.Reset();
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), Capacity);
	Array.AddDefaulted(500);
	EXPECT_EQ(Array.GetData(), Buffer) << "refilling after Reset must not reallocate";

	Array.Reset(10000);
	EXPECT_GE(Array.Max(), 10000);

	// Empty with an argument sets the capacity to exactly that size, while Reset above only
	// guarantees a minimum.
	Array.Empty(32);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), 32);
	Array.Empty();
	EXPECT_EQ(Array.Max(), 0);
	EXPECT_EQ(Array.GetData(), nullptr);

	Array.Reserve(64);
	EXPECT_EQ(Array.Max(), 64);
	// Reserve only ever raises the capacity, so asking for 8 leaves 64.
	Array.Reserve(8);
	EXPECT_EQ(Array.Max(), 64);
}

TEST(ArrayTest, RemovalKeepsOrderUnlessSwapping)
{
	TArray<int32> Array = {0, 1, 2, 3, 4, 5, 6};
	Array.RemoveAt(1, 2);
	EXPECT_EQ(Array, (TArray<int32>{0, 3, 4, 5, 6}));
	// The last element, 6, fills the hole at index 0, so order is given up to avoid shifting.
	Array.RemoveAtSwap(0);
	EXPECT_EQ(Array, (TArray<int32>{6, 3, 4, 5}));
	// Only the 5 lies behind the two removed slots, so one element moves although the hole is two
	// wide.
	Array.RemoveAtSwap(1, 2);
	EXPECT_EQ(Array, (TArray<int32>{6, 5}));
	Array.RemoveAtSwap(1);
	EXPECT_EQ(Array, (TArray<int32>{6}));

	TArray<int32> Repeats = {1, 2, 1, 3, 1};
	EXPECT_EQ(Repeats.Remove(1), 3);
	EXPECT_EQ(Repeats, (TArray<int32>{2, 3}));
	EXPECT_EQ(Repeats.Remove(9), 0);

	TArray<int32> Singles = {1, 2, 1};
	// Only the first match goes, and the rest keep their order.
	EXPECT_EQ(Singles.RemoveSingle(1), 1);
	EXPECT_EQ(Singles, (TArray<int32>{2, 1}));
	EXPECT_EQ(Singles.RemoveSingle(5), 0);

	TArray<int32> Numbers = {1, 2, 3, 4, 5, 6};
	EXPECT_EQ(Numbers.RemoveAll([](int32 Value) { return Value % 2 == 0; }), 3);
	EXPECT_EQ(Numbers, (TArray<int32>{1, 3, 5}));

	// Remove given one of the array's own elements must compare against the value, not the moving slot.
	TArray<int32> Aliased = {4, 1, 4, 4, 2};
	// Once 1 has moved down into slot 0, a comparison through the reference would look for 1 and
	// leave the later 4s in place.
	EXPECT_EQ(Aliased.Remove(Aliased[0]), 3);
	EXPECT_EQ(Aliased, (TArray<int32>{1, 2}));
}

TEST(ArrayTest, InsertPlacesBeforeIndex)
{
	TArray<int32> Array = {1, 2, 3};
	EXPECT_EQ(Array.Insert(0, 0), 0);
	// An index equal to Num is allowed and appends.
	EXPECT_EQ(Array.Insert(9, 4), 4);
	EXPECT_EQ(Array.Insert(TArray<int32>{7, 8}, 2), 2);
	EXPECT_EQ(Array.Insert({5}, 1), 1);
	EXPECT_EQ(Array, (TArray<int32>{0, 5, 1, 7, 8, 2, 3, 9}));
	// EmplaceAt takes the index first and then the constructor arguments, the reverse of Insert.
	EXPECT_EQ(Array.EmplaceAt(3, 6), 3);
	EXPECT_EQ(Array[3], 6);
	EXPECT_DEATH(Array.Insert(1, 99), "out of bounds");
	EXPECT_DEATH(Array.Insert(1, -1), "out of bounds");
}

TEST(ArrayTest, SearchFunctions)
{
	const TArray<int32> Array = {5, 7, 5, 9};
	// Starts at a value that is neither a valid index nor INDEX_NONE, so a call that fails to
	// write it would show.
	int32 Index = -2;
	EXPECT_EQ(Array.Find(5), 0);
	EXPECT_EQ(Array.FindLast(5), 2);
	EXPECT_EQ(Array.Find(4), INDEX_NONE);
	EXPECT_TRUE(Array.Find(9, Index));
	EXPECT_EQ(Index, 3);
	// A failed search still writes the output, replacing the 3 from the call before.
	EXPECT_FALSE(Array.FindLast(4, Index));
	EXPECT_EQ(Index, INDEX_NONE);
	EXPECT_EQ(Array.IndexOfByKey(7), 1);
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 V) { return V > 6; }), 1);
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 V) { return V > 60; }), INDEX_NONE);
	ASSERT_NE(Array.FindByKey(9), nullptr);
	// The result points into the array itself, not at a copy.
	EXPECT_EQ(Array.FindByKey(9), &Array[3]);
	EXPECT_EQ(Array.FindByKey(1), nullptr);
	EXPECT_EQ(Array.FindByPredicate([](int32 V) { return V == 7; }), &Array[1]);
	EXPECT_EQ(Array.FindByPredicate([](int32 V) { return V == 8; }), nullptr);
	EXPECT_TRUE(Array.Contains(7));
	EXPECT_FALSE(Array.Contains(8));
	EXPECT_TRUE(Array.ContainsByPredicate([](int32 V) { return V == 9; }));
	EXPECT_EQ(Array.FilterByPredicate([](int32 V) { return V == 5; }), (TArray<int32>{5, 5}));

	// Keys of another type compare with ==.
	const TArray<FString> Names = {FString(TEXT("Road")), FString(TEXT("Junction"))};
	// The key is a text literal, and the match ignores case.
	EXPECT_EQ(Names.IndexOfByKey(TEXT("junction")), 1);
}

TEST(ArrayTest, SortOrdersAndStableSortKeepsTies)
{
	TArray<int32> Numbers = {5, 3, 9, 1, 3};
	Numbers.Sort();
	EXPECT_EQ(Numbers, (TArray<int32>{1, 3, 3, 5, 9}));
	Numbers.Sort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Numbers, (TArray<int32>{9, 5, 3, 3, 1}));

	struct FEntry
	{
		int32 Key;
		int32 Value;
	};
	TArray<FEntry> Entries;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		// Keys cycle through 0, 1, 2 while Value records the order of adding, which lets ties be
		// checked afterwards.
		Entries.Add({Index % 3, Index});
	}
	Entries.StableSort([](const FEntry& A, const FEntry& B) { return A.Key < B.Key; });
	for (int32 Index = 1; Index < Entries.Num(); ++Index)
	{
		// Neighbours must rise by key or, for equal keys, by Value: key 0 has to come out as 0, 3,
		// 6 and so on.
		const bool bOrdered = Entries[Index - 1].Key < Entries[Index].Key || (Entries[Index - 1].Key == Entries[Index].Key && Entries[Index - 1].Value < Entries[Index].Value);
		EXPECT_TRUE(bOrdered) << "at " << Index;
	}

	// An array of pointers sorts by the pointed-to values, and the predicate sees references.
	int32 Storage[] = {30, 10, 20};
	// The addresses start in rising order, so a sort by address would change nothing and fail the
	// check below.
	TArray<int32*> Pointers = {&Storage[0], &Storage[1], &Storage[2]};
	Pointers.Sort();
	EXPECT_EQ(Pointers, (TArray<int32*>{&Storage[1], &Storage[2], &Storage[0]}));
	Pointers.Sort([](const int32& A, const int32& B) { return A > B; });
	EXPECT_EQ(Pointers, (TArray<int32*>{&Storage[0], &Storage[2], &Storage[1]}));
}

TEST(ArrayTest, SizingAndInitialisation)
{
	TArray<int32> Ints;
	Ints.SetNum(4);
	EXPECT_EQ(Ints, (TArray<int32>{0, 0, 0, 0}));
	Ints.SetNum(2);
	EXPECT_EQ(Ints.Num(), 2);
	// The return value is the first new index. The new contents are indeterminate, so only the
	// count is checked.
	EXPECT_EQ(Ints.AddUninitialized(2), 2);
	EXPECT_EQ(Ints.Num(), 4);
	Ints.Init(3, 5);
	EXPECT_EQ(Ints, (TArray<int32>{3, 3, 3, 3, 3}));
	// The fill value lives in the array that Init is about to overwrite, so it must be copied
	// first.
	Ints.Init(Ints[0], 2);
	EXPECT_EQ(Ints, (TArray<int32>{3, 3}));

	TArray<FWithDefaults> Structs;
	// Zeroed elements skip the member initialisers: A is 0, not 7.
	EXPECT_EQ(Structs.AddZeroed(2), 0);
	EXPECT_EQ(Structs[1].A, 0);
	EXPECT_EQ(Structs[1].B, 0.0f);
	Structs.AddDefaulted();
	EXPECT_EQ(Structs[2].A, 7);
	Structs.SetNumZeroed(5);
	EXPECT_EQ(Structs[4].A, 0);

	TArray<FString> Strings;
	// Zeroed memory has to be a valid empty FString, since the strings are read and later
	// destroyed.
	Strings.SetNumZeroed(3);
	EXPECT_TRUE(Strings[2].IsEmpty());
}

TEST(ArrayTest, StackAccess)
{
	TArray<int32> Stack;
	Stack.Push(1);
	Stack.Push(2);
	Stack.Push(3);
	EXPECT_EQ(Stack.Top(), 3);
	// The argument counts back from the end, so 1 means the element below the top.
	EXPECT_EQ(Stack.Last(1), 2);
	EXPECT_EQ(Stack.Pop(), 3);
	EXPECT_EQ(Stack.Num(), 2);
	Stack.Swap(0, 1);
	EXPECT_EQ(Stack, (TArray<int32>{2, 1}));
}

TEST(ArrayTest, BoundsAreChecked)
{
	TArray<int32> Array = {1};
	EXPECT_DEATH(Array[1], "out of bounds");
	EXPECT_DEATH(Array[-1], "out of bounds");
	// With one element, stepping back by 1 gives index -1.
	EXPECT_DEATH(Array.Last(1), "out of bounds");
	EXPECT_DEATH(TArray<int32>().Pop(), "out of bounds");
	EXPECT_DEATH(Array.RemoveAt(0, 2), "Count");
}

TEST(ArrayTest, NonTrivialElementsLiveExactlyOnce)
{
	FTracked::Live = 0;
	{
		TArray<FTracked> Array;
		for (int32 Index = 0; Index < 50; ++Index)
		{
			Array.Emplace(Index);
		}
		Array.Insert(FTracked(100), 10);
		Array.RemoveAt(0, 5);
		Array.RemoveAtSwap(3, 4);
		Array.RemoveAll([](const FTracked& Item) { return Item.Value % 5 == 0; });
		// The count goes from 51 after the insert to 46, then 42, then 34, as the multiples of
		// five still left are 5, 15, 20, 25, 30, 35, 40 and 45.
		EXPECT_EQ(FTracked::Live, Array.Num());

		TArray<FTracked> Copy = Array;
		EXPECT_EQ(Values(Copy), Values(Array));
		TArray<FTracked> Moved = MoveTemp(Copy);
		EXPECT_EQ(Copy.Num(), 0);
		Moved.Append(MoveTemp(Array));
		EXPECT_EQ(Array.Num(), 0);
		// Both sources are now empty, so any element left behind in them undestroyed would make
		// Live exceed Num.
		EXPECT_EQ(FTracked::Live, Moved.Num());
		Moved.SetNum(3);
		EXPECT_EQ(FTracked::Live, 3);
		const FTracked Last = Moved.Pop();
		// Two elements remain in the array and the popped one lives on in Last.
		EXPECT_EQ(FTracked::Live, 3);
	}
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ArrayTest, MoveOnlyElements)
{
	// A unique_ptr cannot be copied, so this test compiles only if these operations move their
	// elements.
	TArray<std::unique_ptr<int32>> Array;
	Array.Add(std::make_unique<int32>(1));
	Array.Insert(std::make_unique<int32>(0), 0);
	Array.Emplace(new int32(2));
	Array.RemoveAt(1);
	ASSERT_EQ(Array.Num(), 2);
	EXPECT_EQ(*Array[0], 0);
	EXPECT_EQ(*Array[1], 2);
}

TEST(ArrayTest, BoolArrayIsRealBools)
{
	static_assert(std::is_same_v<decltype(TArray<bool>().GetData()), bool*>);
	TArray<bool> Flags;
	Flags.Add(true);
	Flags.Add(false);
	// Binding a plain reference needs real bool storage, which a bit-packed container such as
	// std::vector<bool> cannot offer.
	bool& First = Flags[0];
	First = false;
	EXPECT_FALSE(Flags[0]);
	EXPECT_EQ(sizeof(Flags[0]), sizeof(bool));
}

TEST(ArrayTest, ComparisonCopyAndIteration)
{
	const TArray<int32> A = {1, 2, 3};
	TArray<int32> B = A;
	EXPECT_TRUE(A == B);
	B[2] = 4;
	EXPECT_TRUE(A != B);
	EXPECT_TRUE(A != (TArray<int32>{1, 2}));

	int32 Sum = 0;
	for (int32 Value : A)
	{
		Sum += Value;
	}
	EXPECT_EQ(Sum, 6);

	TArray<int32> Numbers = {1, 2, 3, 4, 5};
	for (auto It = Numbers.CreateIterator(); It; ++It)
	{
		if (*It % 2 == 1)
		{
			// Later elements slide down into the freed slot while the walk goes on. The final
			// removal takes the last element, and the loop must still end.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Numbers, (TArray<int32>{2, 4}));
	int32 Visited = 0;
	for (auto It = Numbers.CreateConstIterator(); It; ++It)
	{
		EXPECT_EQ(It.GetIndex(), Visited++);
	}
	EXPECT_EQ(Visited, 2);

	TArray<int32> Appended = {1};
	Appended.Append({2, 3});
	Appended.Append(A.GetData(), 1);
	EXPECT_EQ(Appended, (TArray<int32>{1, 2, 3, 1}));
}

TEST(ArrayTest, GetRefAddsSurviveGrowth)
{
	TArray<int32> Numbers;
	for (int32 Value = 0; Value < 100; ++Value)
	{
		// The returned reference is used at once, because the next add may move the buffer. Each
		// round stores Value at index 2 * Value and Value + 1000 just after it.
		Numbers.AddDefaulted_GetRef() = Value;
		EXPECT_EQ(Numbers.Add_GetRef(Value + 1000), Value + 1000);
	}
	ASSERT_EQ(Numbers.Num(), 200);
	EXPECT_EQ(Numbers[198], 99);
	EXPECT_EQ(Numbers[199], 1099);
}
