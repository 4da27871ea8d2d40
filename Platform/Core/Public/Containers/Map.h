#pragma once

// TMap: a hashed map of unique keys that iterates in INSERTION order.
// Removing a key keeps the order of the others; re-adding a removed key puts it last.
// Keys are hashed with GetTypeHash (found by ADL) and compared with ==.
// Not thread-safe: use from one thread at a time.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Templates/UnrealTemplate.h"

/** A key and its value: what map iteration yields (`Pair.Key`, `Pair.Value`). */
template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;

	template <typename KeyArgType, typename ValueArgType>
	TPair(KeyArgType&& InKey, ValueArgType&& InValue)
		: Key(Forward<KeyArgType>(InKey))
		, Value(Forward<ValueArgType>(InValue))
	{
	}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
};

template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	using KeyInitType = const KeyType&;

	static KeyInitType GetSetKey(const TPair<KeyType, ValueType>& Pair) { return Pair.Key; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename InKeyType, typename InValueType>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = const KeyType&;

	TMap() = default;

	TMap(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Pair : InitList)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	/** Sets the value of Key. An existing entry is REPLACED whole (key spelling included) and keeps its place in the order. */
	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return Emplace(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return Emplace(InKey, MoveTemp(InValue)); }
	ValueType& Add(KeyType&& InKey, const ValueType& InValue) { return Emplace(MoveTemp(InKey), InValue); }
	ValueType& Add(KeyType&& InKey, ValueType&& InValue) { return Emplace(MoveTemp(InKey), MoveTemp(InValue)); }

	/** Sets Key to a value-initialised value (replacing any value it had). */
	ValueType& Add(const KeyType& InKey) { return Emplace(InKey); }
	ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey)); }

	/** As Add, constructing the value from ValueArgs. The reference is valid until the next add, remove or sort. */
	template <typename KeyArgType, typename... ValueArgsType>
	ValueType& Emplace(KeyArgType&& InKey, ValueArgsType&&... ValueArgs)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<KeyArgType>(InKey), ValueType(Forward<ValueArgsType>(ValueArgs)...)));
		return Pairs[Id].Value;
	}

	/** The value of Key, adding a value-initialised one first when Key is absent. */
	ValueType& FindOrAdd(const KeyType& InKey)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Add(InKey);
	}

	/** The value of Key, adding InValue first when Key is absent (an existing value is not changed). */
	ValueType& FindOrAdd(const KeyType& InKey, const ValueType& InValue)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Add(InKey, InValue);
	}

	/** The value of Key or nullptr; valid until the next add, remove or sort. */
	ValueType* Find(KeyInitType InKey)
	{
		ElementType* Pair = Pairs.Find(InKey);
		return Pair ? &Pair->Value : nullptr;
	}

	const ValueType* Find(KeyInitType InKey) const
	{
		const ElementType* Pair = Pairs.Find(InKey);
		return Pair ? &Pair->Value : nullptr;
	}

	/** A copy of the value of Key, or a value-initialised value when absent. */
	ValueType FindRef(KeyInitType InKey) const
	{
		const ValueType* Found = Find(InKey);
		return Found ? *Found : ValueType();
	}

	/** The value of Key, which must be present (checked). */
	ValueType& FindChecked(KeyInitType InKey)
	{
		ValueType* Found = Find(InKey);
		checkf(Found != nullptr, "key not in map");
		return *Found;
	}

	const ValueType& FindChecked(KeyInitType InKey) const
	{
		return const_cast<TMap*>(this)->FindChecked(InKey);
	}

	/** As FindChecked. */
	ValueType& operator[](KeyInitType InKey) { return FindChecked(InKey); }
	const ValueType& operator[](KeyInitType InKey) const { return FindChecked(InKey); }

	/** The key of the first entry (in map order) whose value == InValue, or nullptr. */
	const KeyType* FindKey(const ValueType& InValue) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == InValue)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(KeyInitType InKey) const { return Pairs.Contains(InKey); }

	/** Removes Key; returns 1, or 0 when it was absent. The other entries keep their order. */
	int32 Remove(KeyInitType InKey) { return Pairs.Remove(InKey); }

	/** Moves the value of Key into OutValue and removes it; false (OutValue untouched) when absent. */
	bool RemoveAndCopyValue(KeyInitType InKey, ValueType& OutValue)
	{
		ValueType* Found = Find(InKey);
		if (!Found)
		{
			return false;
		}
		OutValue = MoveTemp(*Found);
		Pairs.Remove(InKey);
		return true;
	}

	/** Removes Key, which must be present (checked), and returns its value. */
	ValueType FindAndRemoveChecked(KeyInitType InKey)
	{
		ValueType Result(MoveTemp(FindChecked(InKey)));
		Pairs.Remove(InKey);
		return Result;
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	/** Removes every entry; frees the memory unless ExpectedNumElements asks to keep room. */
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	/** Removes every entry and keeps the memory. */
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	/** Adds (or replaces) every entry of Other, in Other's order. */
	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	/** Fills OutArray with the keys in map order (OutArray is emptied first). */
	void GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		OutArray.Reset(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	/** Fills OutArray with the values in map order (OutArray is emptied first). */
	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Reset(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	/** As GenerateKeyArray; returns the number of keys. */
	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		GenerateKeyArray(OutKeys);
		return OutKeys.Num();
	}

	/** Reorders the entries by key with Predicate(KeyA, KeyB) meaning "A goes first". */
	template <typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}

	/** Reorders the entries by value; unstable, as TArray::Sort (entries with equal values may swap). */
	template <typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}

	/** Walks the entries in order: `It.Key()`, `It.Value()`, `It->Key`; RemoveCurrent is allowed during the walk. */
	template <bool bConst>
	class TBaseIterator
	{
	public:
		using SetIteratorType = typename TSet<ElementType, TDefaultMapKeyFuncs<KeyType, ValueType>>::template TBaseIterator<bConst>;
		using ValueReferenceType = std::conditional_t<bConst, const ValueType&, ValueType&>;

		explicit TBaseIterator(const SetIteratorType& InIterator)
			: Iterator(InIterator)
		{
		}

		TBaseIterator& operator++()
		{
			++Iterator;
			return *this;
		}

		explicit operator bool() const { return static_cast<bool>(Iterator); }
		bool operator==(const TBaseIterator& Other) const { return Iterator == Other.Iterator; }
		bool operator!=(const TBaseIterator& Other) const { return Iterator != Other.Iterator; }
		auto& operator*() const { return *Iterator; }
		auto operator->() const { return Iterator.operator->(); }
		const KeyType& Key() const { return Iterator->Key; }
		ValueReferenceType Value() const { return Iterator->Value; }

		void RemoveCurrent()
			requires(!bConst)
		{
			Iterator.RemoveCurrent();
		}

	private:
		SetIteratorType Iterator;
	};

	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(Pairs.begin()); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.begin()); }

	TIterator begin() { return TIterator(Pairs.begin()); }
	TIterator end() { return TIterator(Pairs.end()); }
	TConstIterator begin() const { return TConstIterator(Pairs.begin()); }
	TConstIterator end() const { return TConstIterator(Pairs.end()); }

private:
	TSet<ElementType, TDefaultMapKeyFuncs<KeyType, ValueType>> Pairs;
};
