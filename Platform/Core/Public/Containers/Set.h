#pragma once

// TSet: a hashed set of unique elements that iterates in INSERTION order.
// Removing an element keeps the order of the others; re-adding a removed element puts it last.
// Not thread-safe: use from one thread at a time.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <optional>

/** Names an element of a set by its slot; valid until the next add, remove or sort. */
class FSetElementId
{
public:
	FSetElementId() = default;
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}

	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
	int32 Index = INDEX_NONE;
};

/** How a set finds the key of an element: the element itself, hashed with GetTypeHash (found by ADL) and compared with ==. */
template <typename ElementType>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;
	using KeyInitType = const ElementType&;

	static KeyInitType GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>>
class TSet
{
public:
	using ElementType = InElementType;
	using KeyInitType = typename KeyFuncs::KeyInitType;

	TSet() = default;

	TSet(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	explicit TSet(const TArray<ElementType>& InArray)
	{
		Append(InArray);
	}

	/** Adds Element, or REPLACES the equal element already present (keeping its place in the order). */
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(Element, bIsAlreadyInSetPtr); }
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr); }

	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		const int32 Existing = FindSlot(KeyFuncs::GetSetKey(Element), Hash);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			Slots[Existing].Value.emplace(MoveTemp(Element));
			return FSetElementId(Existing);
		}
		return FSetElementId(AddNewSlot(MoveTemp(Element), Hash));
	}

	void Append(const TArray<ElementType>& InElements)
	{
		for (const ElementType& Element : InElements)
		{
			Add(Element);
		}
	}

	void Append(const TSet& OtherSet)
	{
		for (const ElementType& Element : OtherSet)
		{
			Add(Element);
		}
	}

	/** The element with this key, or nullptr; valid until the next add, remove or sort. */
	ElementType* Find(KeyInitType Key)
	{
		const int32 Slot = FindSlot(Key, KeyFuncs::GetKeyHash(Key));
		return Slot != INDEX_NONE ? &*Slots[Slot].Value : nullptr;
	}

	const ElementType* Find(KeyInitType Key) const
	{
		return const_cast<TSet*>(this)->Find(Key);
	}

	FSetElementId FindId(KeyInitType Key) const
	{
		return FSetElementId(FindSlot(Key, KeyFuncs::GetKeyHash(Key)));
	}

	bool Contains(KeyInitType Key) const
	{
		return FindSlot(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE;
	}

	/** Removes the element with this key; returns 1, or 0 when there was none. Other elements keep their order. */
	int32 Remove(KeyInitType Key)
	{
		const int32 Slot = FindSlot(Key, KeyFuncs::GetKeyHash(Key));
		if (Slot == INDEX_NONE)
		{
			return 0;
		}
		RemoveSlot(Slot);
		return 1;
	}

	void Remove(FSetElementId Id)
	{
		check(IsLiveSlot(Id.AsInteger()));
		RemoveSlot(Id.AsInteger());
	}

	ElementType& operator[](FSetElementId Id)
	{
		check(IsLiveSlot(Id.AsInteger()));
		return *Slots[Id.AsInteger()].Value;
	}

	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsLiveSlot(Id.AsInteger()));
		return *Slots[Id.AsInteger()].Value;
	}

	int32 Num() const { return NumElements; }
	bool IsEmpty() const { return NumElements == 0; }

	/** Removes every element; frees the memory unless ExpectedNumElements asks to keep room. */
	void Empty(int32 ExpectedNumElements = 0)
	{
		Slots.Empty(ExpectedNumElements);
		Buckets.Empty();
		NumElements = 0;
		if (ExpectedNumElements > 0)
		{
			Rehash(ExpectedNumElements);
		}
	}

	/** Removes every element and keeps the memory. */
	void Reset()
	{
		Slots.Reset();
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
		NumElements = 0;
	}

	void Reserve(int32 Number)
	{
		if (Number > Slots.Max())
		{
			Slots.Reserve(Number);
		}
		if (Number > Buckets.Num())
		{
			Rehash(Number);
		}
	}

	/** The elements in set order. */
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(NumElements);
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	/** Elements of this set, then those of Other not in it. */
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		for (const ElementType& Element : Other)
		{
			if (!Result.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	/** Elements of this set also in Other, in this set's order. */
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	/** Elements of this set not in Other, in this set's order. */
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	/** True when every element of Other is in this set. */
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	/** Reorders the elements with Predicate(A, B) meaning "A goes before B"; unstable, as TArray::Sort. */
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		SortSlots(Predicate, false);
	}

	/** Reorders the elements keeping equal ones in their current order. */
	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		SortSlots(Predicate, true);
	}

	/** Walks the live elements in order; RemoveCurrent is allowed during the walk. */
	template <bool bConst>
	class TBaseIterator
	{
	public:
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ReferenceType = std::conditional_t<bConst, const ElementType&, ElementType&>;

		TBaseIterator(SetType& InSet, int32 StartIndex)
			: Set(&InSet)
			, Index(StartIndex)
		{
			SkipDead();
		}

		TBaseIterator& operator++()
		{
			++Index;
			SkipDead();
			return *this;
		}

		explicit operator bool() const { return Index < Set->Slots.Num(); }
		bool operator==(const TBaseIterator& Other) const { return Index == Other.Index && Set == Other.Set; }
		bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }
		ReferenceType operator*() const { return *Set->Slots[Index].Value; }
		auto operator->() const { return &*Set->Slots[Index].Value; }
		FSetElementId GetId() const { return FSetElementId(Index); }

		void RemoveCurrent()
			requires(!bConst)
		{
			Set->RemoveSlot(Index);
		}

	private:
		void SkipDead()
		{
			while (Index < Set->Slots.Num() && !Set->Slots[Index].Value.has_value())
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Slots.Num()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

protected:
	/** Index of the live slot holding Key, or INDEX_NONE. */
	int32 FindSlot(KeyInitType Key, uint32 Hash) const
	{
		if (Buckets.IsEmpty())
		{
			return INDEX_NONE;
		}
		for (int32 Slot = Buckets[Hash & uint32(Buckets.Num() - 1)]; Slot != INDEX_NONE; Slot = Slots[Slot].NextInBucket)
		{
			if (Slots[Slot].Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(*Slots[Slot].Value), Key))
			{
				return Slot;
			}
		}
		return INDEX_NONE;
	}

	/** Appends an element whose key is known to be absent; returns its slot. */
	int32 AddNewSlot(ElementType&& Element, uint32 Hash)
	{
		// Removed slots are reclaimed here rather than in Remove, so removing while iterating stays safe.
		if (Slots.Num() - NumElements > NumElements)
		{
			CompactSlots();
		}
		const int32 Slot = Slots.Emplace();
		Slots[Slot].Value.emplace(MoveTemp(Element));
		Slots[Slot].Hash = Hash;
		++NumElements;
		if (Slots.Num() > Buckets.Num())
		{
			Rehash(Slots.Num());
		}
		else
		{
			LinkSlot(Slot);
		}
		return Slot;
	}

	template <typename PredicateType>
	void SortSlots(const PredicateType& Predicate, bool bStable)
	{
		TArray<ElementType> Elements;
		Elements.Reserve(NumElements);
		for (FSlot& Slot : Slots)
		{
			if (Slot.Value.has_value())
			{
				Elements.Add(MoveTemp(*Slot.Value));
			}
		}
		// The predicate sees the elements themselves (pointers are not dereferenced, unlike TArray::Sort).
		if (bStable)
		{
			std::stable_sort(Elements.begin(), Elements.end(), Predicate);
		}
		else
		{
			std::sort(Elements.begin(), Elements.end(), Predicate);
		}
		Slots.Reset(NumElements);
		for (ElementType& Element : Elements)
		{
			const int32 Slot = Slots.Emplace();
			Slots[Slot].Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
			Slots[Slot].Value.emplace(MoveTemp(Element));
		}
		Rehash(Buckets.Num());
	}

private:
	struct FSlot
	{
		std::optional<ElementType> Value; // empty once removed
		uint32 Hash = 0;
		int32 NextInBucket = INDEX_NONE;
	};

	bool IsLiveSlot(int32 Slot) const
	{
		return Slots.IsValidIndex(Slot) && Slots[Slot].Value.has_value();
	}

	void RemoveSlot(int32 Slot)
	{
		int32* Link = &Buckets[Slots[Slot].Hash & uint32(Buckets.Num() - 1)];
		while (*Link != Slot)
		{
			Link = &Slots[*Link].NextInBucket;
		}
		*Link = Slots[Slot].NextInBucket;
		Slots[Slot].Value.reset();
		Slots[Slot].NextInBucket = INDEX_NONE;
		--NumElements;
	}

	void LinkSlot(int32 Slot)
	{
		int32& Head = Buckets[Slots[Slot].Hash & uint32(Buckets.Num() - 1)];
		Slots[Slot].NextInBucket = Head;
		Head = Slot;
	}

	/** Drops removed slots, keeping the order of the live ones. */
	void CompactSlots()
	{
		if (Slots.Num() != NumElements)
		{
			Slots.RemoveAll([](const FSlot& Slot) { return !Slot.Value.has_value(); });
			Rehash(Buckets.Num());
		}
	}

	/** Rebuilds the chains with a power-of-two bucket count of at least MinBuckets and of the slot count. */
	void Rehash(int32 MinBuckets)
	{
		int32 NumBuckets = 8;
		while (NumBuckets < MinBuckets || NumBuckets < Slots.Num())
		{
			NumBuckets *= 2;
		}
		Buckets.Init(INDEX_NONE, NumBuckets);
		for (int32 Slot = 0; Slot < Slots.Num(); ++Slot)
		{
			if (Slots[Slot].Value.has_value())
			{
				LinkSlot(Slot);
			}
		}
	}

	TArray<FSlot> Slots;
	TArray<int32> Buckets;
	int32 NumElements = 0;
};
