#pragma once

// FName: an interned, case-insensitive name. Two spellings of one name compare equal; the first
// spelling seen is the one ToString gives. The name table is process-wide and never shrinks.
// Not thread-safe: names are made on the game thread only.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

/** Hard-coded names; only the none name is needed. */
enum EName
{
	NAME_None = 0,
};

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

	/** A null pointer, "" and "None" (any case) give NAME_None. Text is taken as it is: "Box_3" is just that text, no number suffix. */
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	/** From UTF-8 text. */
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Name, EFindName FindType = FNAME_Add);

	bool IsNone() const { return Index == 0; }

	/** The first spelling seen; "None" for NAME_None. */
	FString ToString() const;
	void ToString(FString& Out) const;
	/** As ToString (names carry no number suffix here). */
	FString GetPlainNameString() const;

	bool operator==(FName Other) const { return Index == Other.Index; }
	bool operator!=(FName Other) const { return Index != Other.Index; }
	/** Compares ignoring case, as name identity does; a null pointer equals NAME_None. */
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	/** Negative, zero or positive by the names' text, ignoring case. */
	int32 Compare(FName Other) const;
	/** Alphabetical ignoring case: a deterministic order. */
	bool LexicalLess(FName Other) const { return Compare(Other) < 0; }
	/** By table index: cheap, but depends on the order names were first made in this process. */
	bool FastLess(FName Other) const { return Index < Other.Index; }
	/** As LexicalLess, so sorted names come out the same in every process. */
	bool operator<(FName Other) const { return LexicalLess(Other); }

	friend uint32 GetTypeHash(FName Name) { return GetTypeHash(Name.Index); }

private:
	int32 Index = 0;
};
