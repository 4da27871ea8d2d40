#pragma once

// TArray: a contiguous, growable array of values, the engine's everyday container.
// Not thread-safe: use from one thread at a time.

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace Kestrane::Private
{
	/** The default ordering of sorts: operator<. */
	struct FSortLess
	{
		template <typename T>
		bool operator()(const T& A, const T& B) const
		{
			return A < B;
		}
	};

	/** Sorting an array of pointers orders the pointed-to values, as the engine does: the predicate sees references. */
	template <typename ElementType, typename PredicateType>
	struct TSortPredicate
	{
		const PredicateType& Predicate;

		bool operator()(const ElementType& A, const ElementType& B) const
		{
			if constexpr (std::is_pointer_v<ElementType>)
			{
				return Predicate(*A, *B);
			}
			else
			{
				return Predicate(A, B);
			}
		}
	};
}

template <typename InElementType>
class TArray
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	static_assert(!std::is_reference_v<ElementType>, "TArray cannot hold references");

	TArray() = default;

	TArray(std::initializer_list<ElementType> InitList)
	{
		CopyToEmpty(InitList.begin(), static_cast<int32>(InitList.size()));
	}

	TArray(const ElementType* Ptr, int32 Count)
	{
		CopyToEmpty(Ptr, Count);
	}

	TArray(const TArray& Other)
	{
		CopyToEmpty(Other.AllocatorData, Other.ArrayNum);
	}

	/** Steals the buffer: the source is left empty with no capacity. */
	TArray(TArray&& Other) noexcept
		: AllocatorData(Other.AllocatorData)
		, ArrayNum(Other.ArrayNum)
		, ArrayMax(Other.ArrayMax)
	{
		Other.AllocatorData = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	~TArray()
	{
		DestructItems(AllocatorData, ArrayNum);
		Deallocate(AllocatorData, ArrayMax);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			Reset(Other.ArrayNum);
			CopyConstructItems(AllocatorData, Other.AllocatorData, Other.ArrayNum);
			ArrayNum = Other.ArrayNum;
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			DestructItems(AllocatorData, ArrayNum);
			Deallocate(AllocatorData, ArrayMax);
			AllocatorData = Other.AllocatorData;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.AllocatorData = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		Reset(static_cast<int32>(InitList.size()));
		CopyConstructItems(AllocatorData, InitList.begin(), static_cast<int32>(InitList.size()));
		ArrayNum = static_cast<int32>(InitList.size());
		return *this;
	}

	// Size and access

	FORCEINLINE int32 Num() const { return ArrayNum; }
	/** The capacity: how many elements fit before the next reallocation. */
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	/** Null while nothing was ever allocated. */
	FORCEINLINE ElementType* GetData() { return AllocatorData; }
	FORCEINLINE const ElementType* GetData() const { return AllocatorData; }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return AllocatorData[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return AllocatorData[Index];
	}

	/** Last(0) is the last element, Last(1) the one before it; checked. */
	ElementType& Last(int32 IndexFromTheEnd = 0)
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return AllocatorData[ArrayNum - IndexFromTheEnd - 1];
	}

	const ElementType& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return AllocatorData[ArrayNum - IndexFromTheEnd - 1];
	}

	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	// Adding

	/** Returns the index of the new element. Amortised O(1); the argument may be an element of this array. */
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax)
		{
			// Build the new element before the old buffer goes, so arguments that alias it stay valid.
			const int32 NewMax = CalculateGrowth(ArrayNum + 1);
			ElementType* NewData = Allocate(NewMax);
			::new (static_cast<void*>(NewData + ArrayNum)) ElementType(Forward<ArgsType>(Args)...);
			RelocateItems(NewData, AllocatorData, ArrayNum);
			Deallocate(AllocatorData, ArrayMax);
			AllocatorData = NewData;
			ArrayMax = NewMax;
		}
		else
		{
			::new (static_cast<void*>(AllocatorData + ArrayNum)) ElementType(Forward<ArgsType>(Args)...);
		}
		return ArrayNum++;
	}

	FORCEINLINE int32 Add(const ElementType& Item) { return Emplace(Item); }
	FORCEINLINE int32 Add(ElementType&& Item) { return Emplace(MoveTempIfPossible(Item)); }
	FORCEINLINE void Push(const ElementType& Item) { Emplace(Item); }
	FORCEINLINE void Push(ElementType&& Item) { Emplace(MoveTempIfPossible(Item)); }

	/** Returns the index of an equal element already present, or of the newly added one. */
	int32 AddUnique(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Emplace(Item);
	}

	int32 AddUnique(ElementType&& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Emplace(MoveTempIfPossible(Item));
	}

	/** Adds Count value-initialised elements; returns the index of the first. */
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddSpace(Count);
		ValueConstructItems(AllocatorData + Index, Count);
		return Index;
	}

	/** Adds one value-initialised element and returns it; valid until the array next grows. */
	ElementType& AddDefaulted_GetRef()
	{
		// The index first: adding may move the storage.
		const int32 Index = AddDefaulted();
		return AllocatorData[Index];
	}

	/** Adds a copy of Item and returns it; valid until the array next grows. */
	ElementType& Add_GetRef(const ElementType& Item)
	{
		const int32 Index = Emplace(Item);
		return AllocatorData[Index];
	}
	ElementType& Add_GetRef(ElementType&& Item)
	{
		const int32 Index = Emplace(MoveTempIfPossible(Item));
		return AllocatorData[Index];
	}

	/** Adds Count elements with all bytes zero (value-initialised when the type is not trivially copyable). */
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddSpace(Count);
		ZeroConstructItems(AllocatorData + Index, Count);
		return Index;
	}

	/** As AddDefaulted: the new elements are value-initialised, never left as raw memory. */
	int32 AddUninitialized(int32 Count = 1)
	{
		return AddDefaulted(Count);
	}

	void Append(const ElementType* Ptr, int32 Count)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		if (Count == 0)
		{
			return;
		}
		if (Ptr >= AllocatorData && Ptr < AllocatorData + ArrayMax)
		{
			// Appending a piece of this array to itself: copy it out before the buffer may move.
			const TArray Copy(Ptr, Count);
			Append(Copy.AllocatorData, Count);
			return;
		}
		const int32 Index = AddSpace(Count);
		CopyConstructItems(AllocatorData + Index, Ptr, Count);
	}

	void Append(const TArray& Source) { Append(Source.AllocatorData, Source.ArrayNum); }
	void Append(std::initializer_list<ElementType> InitList) { Append(InitList.begin(), static_cast<int32>(InitList.size())); }

	/** Moves the elements of Source over (taking its buffer when this array is empty); Source is left empty. */
	void Append(TArray&& Source)
	{
		if (this == &Source)
		{
			Append(static_cast<const TArray&>(Source));
			return;
		}
		if (ArrayNum == 0 && ArrayMax <= Source.ArrayMax)
		{
			*this = MoveTemp(Source);
			return;
		}
		const int32 Index = AddSpace(Source.ArrayNum);
		RelocateItems(AllocatorData + Index, Source.AllocatorData, Source.ArrayNum);
		Source.ArrayNum = 0;
	}

	/** Inserts before Index (0..Num); returns Index. */
	int32 Insert(const ElementType& Item, int32 Index) { return EmplaceAt(Index, Item); }
	int32 Insert(ElementType&& Item, int32 Index) { return EmplaceAt(Index, MoveTempIfPossible(Item)); }

	int32 Insert(const ElementType* Ptr, int32 Count, int32 Index)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		if (Ptr >= AllocatorData && Ptr < AllocatorData + ArrayMax)
		{
			const TArray Copy(Ptr, Count);
			return Insert(Copy.AllocatorData, Count, Index);
		}
		InsertSpace(Index, Count);
		CopyConstructItems(AllocatorData + Index, Ptr, Count);
		return Index;
	}

	int32 Insert(const TArray& Items, int32 Index) { return Insert(Items.AllocatorData, Items.ArrayNum, Index); }
	int32 Insert(std::initializer_list<ElementType> InitList, int32 Index) { return Insert(InitList.begin(), static_cast<int32>(InitList.size()), Index); }

	/** Constructs an element before Index (0..Num); returns Index. */
	template <typename... ArgsType>
	int32 EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		// Built first: the arguments may refer to elements that the insertion moves.
		ElementType Item(Forward<ArgsType>(Args)...);
		InsertSpace(Index, 1);
		::new (static_cast<void*>(AllocatorData + Index)) ElementType(MoveTemp(Item));
		return Index;
	}

	/** Replaces the contents by Number copies of Element. */
	void Init(const ElementType& Element, int32 Number)
	{
		const ElementType Copy(Element);
		Reset(Number);
		for (int32 Index = 0; Index < Number; ++Index)
		{
			::new (static_cast<void*>(AllocatorData + Index)) ElementType(Copy);
		}
		ArrayNum = Number;
	}

	// Removing

	/** Removes Count elements from Index, keeping the order of the rest; with bAllowShrinking a large unused capacity is released. */
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		DestructItems(AllocatorData + Index, Count);
		RelocateItems(AllocatorData + Index, AllocatorData + Index + Count, ArrayNum - Index - Count);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfSlack();
		}
	}

	/** Removes Count elements from Index by moving the last elements into the gap: O(Count), order not kept. */
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		DestructItems(AllocatorData + Index, Count);
		const int32 NumAfter = ArrayNum - Index - Count;
		const int32 NumToMove = std::min(Count, NumAfter);
		RelocateItems(AllocatorData + Index, AllocatorData + ArrayNum - NumToMove, NumToMove);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfSlack();
		}
	}

	/** Removes every element equal to Item, keeping the order of the rest; returns how many went. */
	int32 Remove(const ElementType& Item)
	{
		if (&Item >= AllocatorData && &Item < AllocatorData + ArrayNum)
		{
			const ElementType Copy(Item);
			return Remove(Copy);
		}
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}

	/** Removes the first element equal to Item; returns 1, or 0 when there was none. */
	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	/** Removes every element matching Predicate, keeping the order of the rest; the capacity stays. Returns how many went. */
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < ArrayNum; ++ReadIndex)
		{
			ElementType* Element = AllocatorData + ReadIndex;
			if (Predicate(*Element))
			{
				Element->~ElementType();
			}
			else
			{
				if (WriteIndex != ReadIndex)
				{
					RelocateItems(AllocatorData + WriteIndex, Element, 1);
				}
				++WriteIndex;
			}
		}
		const int32 NumRemoved = ArrayNum - WriteIndex;
		ArrayNum = WriteIndex;
		return NumRemoved;
	}

	/** Removes and returns the last element; checked. */
	ElementType Pop(bool bAllowShrinking = true)
	{
		RangeCheck(0);
		ElementType Result(MoveTemp(AllocatorData[ArrayNum - 1]));
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	/** Removes every element and frees the buffer, unless Slack asks to keep room for that many. */
	void Empty(int32 Slack = 0)
	{
		check(Slack >= 0);
		DestructItems(AllocatorData, ArrayNum);
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			ResizeTo(Slack);
		}
	}

	/** Removes every element but KEEPS the capacity (growing it to NewSize if smaller): the way to refill an array without reallocating. */
	void Reset(int32 NewSize = 0)
	{
		check(NewSize >= 0);
		DestructItems(AllocatorData, ArrayNum);
		ArrayNum = 0;
		if (NewSize > ArrayMax)
		{
			// Nothing to move: a fresh buffer.
			Deallocate(AllocatorData, ArrayMax);
			AllocatorData = Allocate(NewSize);
			ArrayMax = NewSize;
		}
	}

	/** Makes room for Number elements in all (never shrinks). */
	void Reserve(int32 Number)
	{
		check(Number >= 0);
		if (Number > ArrayMax)
		{
			ResizeTo(Number);
		}
	}

	/** Grows with value-initialised elements or cuts the end off. */
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	/** As SetNum, the new elements zeroed as by AddZeroed. */
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	/** As SetNum (new elements are value-initialised, see AddUninitialized). */
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		SetNum(NewNum, bAllowShrinking);
	}

	// Searching

	/** The first index of an element equal to Item, or INDEX_NONE. */
	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (AllocatorData[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	/** The last index of an element equal to Item, or INDEX_NONE. */
	int32 FindLast(const ElementType& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (AllocatorData[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	/** The first index whose element == Key, or INDEX_NONE. */
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (AllocatorData[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	int32 IndexOfByPredicate(const PredicateType& Predicate) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(AllocatorData[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** The first element == Key, or nullptr. */
	template <typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? AllocatorData + Index : nullptr;
	}

	template <typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		return const_cast<TArray*>(this)->FindByKey(Key);
	}

	/** The first element matching Predicate, or nullptr. */
	template <typename PredicateType>
	ElementType* FindByPredicate(const PredicateType& Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? AllocatorData + Index : nullptr;
	}

	template <typename PredicateType>
	const ElementType* FindByPredicate(const PredicateType& Predicate) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Predicate);
	}

	template <typename KeyType>
	bool Contains(const KeyType& Key) const
	{
		return IndexOfByKey(Key) != INDEX_NONE;
	}

	template <typename PredicateType>
	bool ContainsByPredicate(const PredicateType& Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	/** Copies of the elements matching Predicate, in order. */
	template <typename PredicateType>
	TArray FilterByPredicate(const PredicateType& Predicate) const
	{
		TArray Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(AllocatorData[Index]))
			{
				Result.Add(AllocatorData[Index]);
			}
		}
		return Result;
	}

	// Ordering

	/** Sorts with operator<. UNSTABLE, as the engine's: equal elements may end up in any order. Pointer elements are ordered by the values they point to. */
	void Sort()
	{
		Sort(Kestrane::Private::FSortLess());
	}

	/** Sorts with Predicate(A, B) meaning "A goes before B". UNSTABLE; pointer elements pass the pointed-to values. */
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		std::sort(AllocatorData, AllocatorData + ArrayNum, Kestrane::Private::TSortPredicate<ElementType, PredicateType>{Predicate});
	}

	/** Sorts keeping equal elements in their current order. */
	void StableSort()
	{
		StableSort(Kestrane::Private::FSortLess());
	}

	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(AllocatorData, AllocatorData + ArrayNum, Kestrane::Private::TSortPredicate<ElementType, PredicateType>{Predicate});
	}

	/** Swaps two elements; checked. */
	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		RangeCheck(FirstIndex);
		RangeCheck(SecondIndex);
		if (FirstIndex != SecondIndex)
		{
			::Swap(AllocatorData[FirstIndex], AllocatorData[SecondIndex]);
		}
	}

	// Comparison

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(AllocatorData[Index] == Other.AllocatorData[Index]))
			{
				return false;
			}
		}
		return true;
	}

	bool operator!=(const TArray& Other) const
	{
		return !(*this == Other);
	}

	// Iteration: adding or removing elements during a range-for is not allowed.

	FORCEINLINE ElementType* begin() { return AllocatorData; }
	FORCEINLINE ElementType* end() { return AllocatorData + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return AllocatorData; }
	FORCEINLINE const ElementType* end() const { return AllocatorData + ArrayNum; }

	/** An index iterator: `for (auto It = A.CreateIterator(); It; ++It)`, with RemoveCurrent. */
	template <typename ContainerType, typename ReferenceType>
	class TIndexedIterator
	{
	public:
		explicit TIndexedIterator(ContainerType& InContainer)
			: Container(InContainer)
		{
		}

		TIndexedIterator& operator++()
		{
			++Index;
			return *this;
		}

		explicit operator bool() const { return Container.IsValidIndex(Index); }
		ReferenceType operator*() const { return Container[Index]; }
		auto operator->() const { return &Container[Index]; }
		int32 GetIndex() const { return Index; }
		void Reset() { Index = 0; }

		/** Removes the current element; the next ++ reaches the element after it. */
		void RemoveCurrent()
		{
			Container.RemoveAt(Index);
			--Index;
		}

	private:
		ContainerType& Container;
		int32 Index = 0;
	};

	using TIterator = TIndexedIterator<TArray, ElementType&>;
	using TConstIterator = TIndexedIterator<const TArray, const ElementType&>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	static constexpr bool bTriviallyRelocatable = std::is_trivially_copyable_v<ElementType>;

	FORCEINLINE void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < ArrayNum, "array index out of bounds");
	}

	/** Count > 0; never null. */
	static ElementType* Allocate(int32 Count)
	{
		return std::allocator<ElementType>().allocate(static_cast<SIZE_T>(Count));
	}

	static void Deallocate(ElementType* Data, int32 Count)
	{
		if (Data)
		{
			std::allocator<ElementType>().deallocate(Data, static_cast<SIZE_T>(Count));
		}
	}

	/** Growth by 3/8 plus a little: amortised O(1) adds. */
	static int32 CalculateGrowth(int64 NewNum)
	{
		const int64 NewMax = NewNum + 3 * NewNum / 8 + 16;
		checkf(NewNum <= std::numeric_limits<int32>::max(), "array grew beyond int32 elements");
		return static_cast<int32>(std::min<int64>(NewMax, std::numeric_limits<int32>::max()));
	}

	/** Releases capacity only when the slack is large both relative to the contents and in itself. */
	void ShrinkIfSlack()
	{
		const int64 Slack = int64(ArrayMax) - ArrayNum;
		const bool bLargeSlack = Slack > 3 * int64(ArrayNum) || Slack * int64(sizeof(ElementType)) >= 16384;
		if (bLargeSlack && (Slack > 64 || ArrayNum == 0))
		{
			ResizeTo(ArrayNum);
		}
	}

	void ResizeTo(int32 NewMax)
	{
		check(NewMax >= ArrayNum);
		if (NewMax == ArrayMax)
		{
			return;
		}
		if (NewMax == 0)
		{
			Deallocate(AllocatorData, ArrayMax);
			AllocatorData = nullptr;
			ArrayMax = 0;
			return;
		}
		ElementType* NewData = Allocate(NewMax);
		RelocateItems(NewData, AllocatorData, ArrayNum);
		Deallocate(AllocatorData, ArrayMax);
		AllocatorData = NewData;
		ArrayMax = NewMax;
	}

	/** Grows Num by Count with the new slots left unconstructed; returns the first of them. */
	int32 AddSpace(int32 Count)
	{
		check(Count >= 0);
		const int32 Index = ArrayNum;
		if (int64(ArrayNum) + Count > ArrayMax)
		{
			ResizeTo(CalculateGrowth(int64(ArrayNum) + Count));
		}
		ArrayNum += Count;
		return Index;
	}

	/** Opens a gap of Count unconstructed slots before Index. */
	void InsertSpace(int32 Index, int32 Count)
	{
		checkf(Index >= 0 && Index <= ArrayNum && Count >= 0, "array insert index out of bounds");
		const int32 NumAfter = ArrayNum - Index;
		if (int64(ArrayNum) + Count > ArrayMax)
		{
			const int32 NewMax = CalculateGrowth(int64(ArrayNum) + Count);
			ElementType* NewData = Allocate(NewMax);
			RelocateItems(NewData, AllocatorData, Index);
			RelocateItems(NewData + Index + Count, AllocatorData + Index, NumAfter);
			Deallocate(AllocatorData, ArrayMax);
			AllocatorData = NewData;
			ArrayMax = NewMax;
		}
		else
		{
			RelocateItems(AllocatorData + Index + Count, AllocatorData + Index, NumAfter);
		}
		ArrayNum += Count;
	}

	void CopyToEmpty(const ElementType* Source, int32 Count)
	{
		check(Count >= 0);
		ResizeTo(Count);
		CopyConstructItems(AllocatorData, Source, Count);
		ArrayNum = Count;
	}

	/** Moves Count live elements to Dest (which may overlap Source) and ends the lifetime of the sources. */
	static void RelocateItems(ElementType* Dest, ElementType* Source, int32 Count)
	{
		if (Count <= 0 || Dest == Source)
		{
			return;
		}
		if constexpr (bTriviallyRelocatable)
		{
			std::memmove(static_cast<void*>(Dest), static_cast<const void*>(Source), SIZE_T(Count) * sizeof(ElementType));
		}
		else if (Dest < Source)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				::new (static_cast<void*>(Dest + Index)) ElementType(MoveTemp(Source[Index]));
				Source[Index].~ElementType();
			}
		}
		else
		{
			for (int32 Index = Count - 1; Index >= 0; --Index)
			{
				::new (static_cast<void*>(Dest + Index)) ElementType(MoveTemp(Source[Index]));
				Source[Index].~ElementType();
			}
		}
	}

	static void CopyConstructItems(ElementType* Dest, const ElementType* Source, int32 Count)
	{
		if (Count <= 0)
		{
			return;
		}
		if constexpr (bTriviallyRelocatable)
		{
			std::memcpy(static_cast<void*>(Dest), static_cast<const void*>(Source), SIZE_T(Count) * sizeof(ElementType));
		}
		else
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				::new (static_cast<void*>(Dest + Index)) ElementType(Source[Index]);
			}
		}
	}

	static void ValueConstructItems(ElementType* Dest, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new (static_cast<void*>(Dest + Index)) ElementType();
		}
	}

	static void ZeroConstructItems(ElementType* Dest, int32 Count)
	{
		if constexpr (bTriviallyRelocatable)
		{
			if (Count > 0)
			{
				std::memset(static_cast<void*>(Dest), 0, SIZE_T(Count) * sizeof(ElementType));
			}
		}
		else
		{
			ValueConstructItems(Dest, Count);
		}
	}

	static void DestructItems(ElementType* Data, int32 Count)
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Data[Index].~ElementType();
			}
		}
	}

	ElementType* AllocatorData = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};
