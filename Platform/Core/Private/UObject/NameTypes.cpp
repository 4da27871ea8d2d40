/*
 * Interns names so that each FName holds just an index into one shared table of spellings. The
 * constructors all go through FindOrAdd, and the string conversions read the spelling back by
 * index. Entries are never removed here, so an index stays valid once given out.
 */
#include "UObject/NameTypes.h"

#include "Containers/Map.h"

namespace
{
	/** Spellings by index, and the index of each name (the map's FString keys ignore case). */
	struct FNameTable
	{
		TArray<FString> Spellings;
		TMap<FString, int32> Indices;

		FNameTable()
		{
			// Takes index 0, which FindOrAdd also returns for empty names and failed lookups.
			Spellings.Add(FString(TEXT("None")));
			Indices.Add(Spellings[0], 0);
		}

		int32 FindOrAdd(FString&& Name, EFindName FindType)
		{
			if (Name.IsEmpty())
			{
				return 0;
			}
			if (const int32* Found = Indices.Find(Name))
			{
				return *Found;
			}
			if (FindType == FNAME_Find)
			{
				return 0;
			}
			// Spellings gets its copy before Name is moved into the map. The first spelling wins:
			// after "Player", adding "PLAYER" returns the same index and prints as "Player".
			const int32 Index = Spellings.Add(Name);
			Indices.Add(MoveTemp(Name), Index);
			return Index;
		}
	};

	FNameTable& GetNameTable()
	{
		static FNameTable Table;
		return Table;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
	: Index(GetNameTable().FindOrAdd(FString(Name), FindType))
{
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
	: Index(GetNameTable().FindOrAdd(FString(Name), FindType))
{
}

FName::FName(const FString& Name, EFindName FindType)
	: Index(GetNameTable().FindOrAdd(FString(Name), FindType))
{
}

FString FName::ToString() const
{
	return GetNameTable().Spellings[Index];
}

void FName::ToString(FString& Out) const
{
	Out = GetNameTable().Spellings[Index];
}

FString FName::GetPlainNameString() const
{
	return ToString();
}

bool FName::operator==(const TCHAR* Other) const
{
	// Null and empty text equal the none name, matching how FindOrAdd maps empty names to index 0.
	if (!Other || !*Other)
	{
		return IsNone();
	}
	return GetNameTable().Spellings[Index] == Other;
}

int32 FName::Compare(FName Other) const
{
	if (Index == Other.Index)
	{
		return 0;
	}
	const FNameTable& Table = GetNameTable();
	// Orders by spelling, not by index, so the result does not depend on the order in which names
	// were added.
	return Table.Spellings[Index].Compare(Table.Spellings[Other.Index], ESearchCase::IgnoreCase);
}
