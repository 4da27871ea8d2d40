#pragma once

// FName: an interned, case-insensitive name with the engine's number suffix. "Box_3" is stored as
// the table entry "Box" with the number 4 (the stored number is the suffix plus one; 0 means no
// suffix), so generated names ("Box_0", "Box_1", ...) share one entry. A suffix splits off only
// when it is digits after the last '_' of a non-empty base, without a leading zero ("Box_0"
// splits, "Box_01" and "Box_" do not) and below 2147483647. Two spellings of one entry compare
// equal; the first spelling seen is the one ToString gives. The name table is process-wide and
// never shrinks. Not thread-safe: names are made on the game thread only.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** Hard-coded names; only the none name is needed. */
enum EName
{
	NAME_None = 0,
};

/** The stored number of a name without a suffix. */
#define NAME_NO_NUMBER_INTERNAL 0
/** The stored number of a suffix (Box_3 is stored with 4), and back. */
#define NAME_EXTERNAL_TO_INTERNAL(Number) ((Number) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(Number) ((Number) - 1)

enum EFindName
{
	/** Look the name up only; an unknown name gives NAME_None. */
	FNAME_Find,
	/** Add the name to the table when it is unknown. */
	FNAME_Add,
};

class FName
{
public:
	/** NAME_None. */
	FName() = default;
	FName(EName InName) : Index(static_cast<int32>(InName)) {}

	/** A null pointer, "" and "None" (any case) give NAME_None. A number suffix splits off (see above). */
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	/** From UTF-8 text. */
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Name, EFindName FindType = FNAME_Add);
	/** The whole of Name as the entry (no suffix split) with the stored number InNumber. */
	FName(const TCHAR* Name, int32 InNumber);
	/** Other's entry with the stored number InNumber. */
	FName(FName Other, int32 InNumber) : Index(Other.Index), Number(InNumber) {}

	bool IsNone() const { return Index == 0 && Number == NAME_NO_NUMBER_INTERNAL; }

	/** The first spelling of the entry, then "_" and the suffix when there is one: the text the name was made from. "None" for NAME_None. */
	FString ToString() const;
	void ToString(FString& Out) const;
	/** The entry's text alone, without the number suffix. */
	FString GetPlainNameString() const;

	/** The stored number: NAME_NO_NUMBER_INTERNAL, or the suffix plus one. */
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 InNumber) { Number = InNumber; }
	/** The table entry, shared by every number of one base. */
	int32 GetComparisonIndex() const { return Index; }

	bool operator==(FName Other) const { return Index == Other.Index && Number == Other.Number; }
	bool operator!=(FName Other) const { return !(*this == Other); }
	/** Compares the text ignoring case, as name identity does; a null pointer equals NAME_None. */
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	/** Negative, zero or positive by the names' text (ToString), ignoring case. */
	int32 Compare(FName Other) const;
	/** Alphabetical ignoring case: a deterministic order. */
	bool LexicalLess(FName Other) const { return Compare(Other) < 0; }
	/** By table index, then number: cheap, but depends on the order names were first made in this process. */
	bool FastLess(FName Other) const { return Index != Other.Index ? Index < Other.Index : Number < Other.Number; }
	/** As LexicalLess, so sorted names come out the same in every process. */
	bool operator<(FName Other) const { return LexicalLess(Other); }

	/** Bytes held by the name table's entries: grows with new bases only, not with new numbers. */
	static int64 GetNameEntryMemorySize();

	friend uint32 GetTypeHash(FName Name) { return HashCombine(GetTypeHash(Name.Index), GetTypeHash(Name.Number)); }

private:
	int32 Index = 0;
	int32 Number = NAME_NO_NUMBER_INTERNAL;
};
