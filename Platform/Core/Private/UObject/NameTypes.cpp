#include "UObject/NameTypes.h"

#include "Containers/Map.h"
#include "Misc/Char.h"

#include <limits>

namespace
{
	/** Spellings by index, and the index of each entry (the map's FString keys ignore case). */
	struct FNameTable
	{
		TArray<FString> Spellings;
		TMap<FString, int32> Indices;
		int64 EntryBytes = 0;

		FNameTable()
		{
			Add(FString(TEXT("None")));
		}

		int32 Add(FString&& Entry)
		{
			EntryBytes += static_cast<int64>(sizeof(FString)) + static_cast<int64>(Entry.Len() + 1) * static_cast<int64>(sizeof(TCHAR));
			const int32 Index = Spellings.Add(Entry);
			Indices.Add(MoveTemp(Entry), Index);
			return Index;
		}

		/** The entry of the text as it is; INDEX_NONE when it is unknown and only looked up. */
		int32 FindOrAdd(FString&& Entry, EFindName FindType)
		{
			if (const int32* Found = Indices.Find(Entry))
			{
				return *Found;
			}
			return FindType == FNAME_Find ? INDEX_NONE : Add(MoveTemp(Entry));
		}
	};

	FNameTable& GetNameTable()
	{
		static FNameTable Table;
		return Table;
	}

	/** The stored number of Text's suffix (see NameTypes.h) and the length of its base; NAME_NO_NUMBER_INTERNAL and the whole length when it has none. */
	int32 SplitNumber(const FString& Text, int32& OutBaseLength)
	{
		OutBaseLength = Text.Len();
		int32 Underscore = Text.Len() - 1;
		while (Underscore >= 0 && FChar::IsDigit(Text[Underscore]))
		{
			--Underscore;
		}
		const int32 FirstDigit = Underscore + 1;
		const int32 Digits = Text.Len() - FirstDigit;
		// At most 10 digits fit an int32; a leading zero ("_01") is part of the text, "_0" is a suffix.
		if (Underscore <= 0 || Text[Underscore] != TEXT('_') || Digits == 0 || Digits > 10 || (Digits > 1 && Text[FirstDigit] == TEXT('0')))
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		int64 Suffix = 0;
		for (int32 Position = FirstDigit; Position < Text.Len(); ++Position)
		{
			Suffix = Suffix * 10 + (Text[Position] - TEXT('0'));
		}
		if (Suffix >= std::numeric_limits<int32>::max())
		{
			return NAME_NO_NUMBER_INTERNAL;
		}
		OutBaseLength = Underscore;
		return NAME_EXTERNAL_TO_INTERNAL(static_cast<int32>(Suffix));
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
	: FName(FString(Name), FindType)
{
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
	: FName(FString(Name), FindType)
{
}

FName::FName(const FString& Name, EFindName FindType)
{
	if (Name.IsEmpty())
	{
		return;
	}
	int32 BaseLength = 0;
	const int32 SplitNumberValue = SplitNumber(Name, BaseLength);
	const int32 Found = GetNameTable().FindOrAdd(Name.Left(BaseLength), FindType);
	if (Found != INDEX_NONE)
	{
		Index = Found;
		Number = SplitNumberValue;
	}
}

FName::FName(const TCHAR* Name, int32 InNumber)
{
	const FString Entry(Name);
	if (Entry.IsEmpty() && InNumber == NAME_NO_NUMBER_INTERNAL)
	{
		return;
	}
	Index = Entry.IsEmpty() ? 0 : GetNameTable().FindOrAdd(FString(Entry), FNAME_Add);
	Number = InNumber;
}

FString FName::ToString() const
{
	FString Out;
	ToString(Out);
	return Out;
}

void FName::ToString(FString& Out) const
{
	Out = GetNameTable().Spellings[Index];
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Out += FString::Printf(TEXT("_%d"), NAME_INTERNAL_TO_EXTERNAL(Number));
	}
}

FString FName::GetPlainNameString() const
{
	return GetNameTable().Spellings[Index];
}

bool FName::operator==(const TCHAR* Other) const
{
	if (!Other || !*Other)
	{
		return IsNone();
	}
	return ToString().Equals(Other, ESearchCase::IgnoreCase);
}

int32 FName::Compare(FName Other) const
{
	if (*this == Other)
	{
		return 0;
	}
	return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}

int64 FName::GetNameEntryMemorySize()
{
	return GetNameTable().EntryBytes;
}
