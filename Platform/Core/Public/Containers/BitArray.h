#pragma once

// TBitArray: a growable array of bits, 32 to a word.

#include "CoreTypes.h"
#include "Containers/Array.h"

/** The engine names an allocator here; there is only one. */
class FDefaultBitArrayAllocator
{
};

template <typename Allocator = FDefaultBitArrayAllocator>
class TBitArray
{
public:
	/** A writable bit: what the non-const operator[] gives. */
	class FBitReference
	{
	public:
		FBitReference(uint32& InWord, uint32 InMask) : Word(InWord), Mask(InMask) {}

		operator bool() const { return (Word & Mask) != 0; }

		FBitReference& operator=(bool bValue)
		{
			Word = bValue ? (Word | Mask) : (Word & ~Mask);
			return *this;
		}

		FBitReference& operator=(const FBitReference& Other) { return *this = static_cast<bool>(Other); }

	private:
		uint32& Word;
		uint32 Mask;
	};

	TBitArray() = default;

	/** Num bits, each set to bValue. */
	TBitArray(bool bValue, int32 InNum)
	{
		Init(bValue, InNum);
	}

	/** Replaces the contents by Num bits of bValue. */
	void Init(bool bValue, int32 InNum)
	{
		check(InNum >= 0);
		Words.Init(bValue ? ~0u : 0u, WordCount(InNum));
		NumBits = InNum;
		ClearUnusedBits();
	}

	/** Appends one bit; returns its index. */
	int32 Add(bool bValue)
	{
		if (NumBits % BitsPerWord == 0)
		{
			Words.Add(0u);
		}
		const int32 Index = NumBits++;
		(*this)[Index] = bValue;
		return Index;
	}

	/** Appends Count bits of bValue; returns the index of the first. */
	int32 Add(bool bValue, int32 Count)
	{
		check(Count >= 0);
		const int32 Index = NumBits;
		Words.SetNumZeroed(WordCount(NumBits + Count), false);
		NumBits += Count;
		SetRange(Index, Count, bValue);
		return Index;
	}

	int32 Num() const { return NumBits; }
	bool IsEmpty() const { return NumBits == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < NumBits; }

	void Empty() { Words.Empty(); NumBits = 0; }
	/** Removes every bit, keeping the memory. */
	void Reset() { Words.Reset(); NumBits = 0; }

	FBitReference operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "bit index out of bounds");
		return FBitReference(Words[Index / BitsPerWord], 1u << (Index % BitsPerWord));
	}

	bool operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "bit index out of bounds");
		return (Words[Index / BitsPerWord] >> (Index % BitsPerWord)) & 1u;
	}

	/** Sets Count bits from Index to bValue (checked to lie inside the array). */
	void SetRange(int32 Index, int32 Count, bool bValue)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= NumBits);
		for (int32 Bit = Index; Bit < Index + Count; ++Bit)
		{
			(*this)[Bit] = bValue;
		}
	}

	/** The index of the first bit equal to bValue, or INDEX_NONE. */
	int32 Find(bool bValue) const
	{
		const uint32 Skip = bValue ? 0u : ~0u;
		for (int32 WordIndex = 0; WordIndex < Words.Num(); ++WordIndex)
		{
			if (Words[WordIndex] != Skip)
			{
				const uint32 Bits = bValue ? Words[WordIndex] : ~Words[WordIndex];
				const int32 Index = WordIndex * BitsPerWord + __builtin_ctz(Bits);
				return Index < NumBits ? Index : INDEX_NONE;
			}
		}
		return INDEX_NONE;
	}

	bool Contains(bool bValue) const { return Find(bValue) != INDEX_NONE; }

	bool operator==(const TBitArray& Other) const { return NumBits == Other.NumBits && Words == Other.Words; }
	bool operator!=(const TBitArray& Other) const { return !(*this == Other); }

private:
	static constexpr int32 BitsPerWord = 32;

	static int32 WordCount(int32 InNumBits) { return (InNumBits + BitsPerWord - 1) / BitsPerWord; }

	/** Bits past Num stay zero, so whole-word compares and searches need no masking. */
	void ClearUnusedBits()
	{
		if (NumBits % BitsPerWord != 0)
		{
			Words.Last() &= (1u << (NumBits % BitsPerWord)) - 1u;
		}
	}

	TArray<uint32> Words;
	int32 NumBits = 0;
};
