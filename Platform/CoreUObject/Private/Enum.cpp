/*
 * Keeps an enum's entries as name and value pairs, with a metadata array that runs parallel to
 * them, and answers lookups in both directions. SetEnums fills both arrays and has to run before
 * the lookups can find anything. Most lookups first turn a name or value into an index; a failed
 * search gives INDEX_NONE, which the index-based getters turn into an empty result.
 */
#include "UObject/Enum.h"

namespace
{
	/** "Bar" from "EFoo::Bar". */
	FString ShortName(FName FullName)
	{
		const FString Text = FullName.ToString();
		// Searching from the end keeps just the last part: "A::B::C" gives "C".
		const int32 Separator = Text.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		return Separator == INDEX_NONE ? Text : Text.RightChop(Separator + 2);
	}
}

void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm)
{
	CppForm = InCppForm;
	Names = InNames;
	// For an enum EFoo the added entry is "EFoo_MAX" in the regular form and "EFoo::EFoo_MAX" in
	// the others.
	const FString Prefix = CppForm == ECppForm::Regular ? FString() : GetName() + TEXT("::");
	const FString MaxName = Prefix + GetName() + TEXT("_MAX");
	bool bHasMax = false;
	// Starting at -1 gives an empty enum a _MAX of 0; values 0, 1 and 2 give 3.
	int64 MaxValue = -1;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
		bHasMax |= ShortName(Entry.Key).EndsWith(TEXT("_MAX"));
	}
	if (!bHasMax)
	{
		Names.Add(TPair<FName, int64>(FName(MaxName), MaxValue + 1));
	}
	// Sized after the _MAX entry may have been added, so an index valid in Names is valid here
	// too.
	EntryMetaData.SetNum(Names.Num());
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName(NAME_None);
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? ShortName(Names[Index].Key) : FString();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Value : static_cast<int64>(INDEX_NONE);
}

// When several entries share a value, the first one listed is found.
int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == Value)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName, EGetByNameFlags Flags) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Key == InName)
		{
			return Index;
		}
	}
	// The exact search has failed by now; the looser match by short name is tried only if the
	// flags allow it.
	if (Flags == EGetByNameFlags::CheckAuthoredName || InName.IsNone())
	{
		return INDEX_NONE;
	}
	return GetIndexByNameString(InName.ToString(), Flags);
}

int32 UEnum::GetIndexByNameString(const FString& InName, EGetByNameFlags Flags) const
{
	// Short names match the part after "::"; a qualified name of a plain enum matches its short name.
	const int32 Separator = InName.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	const FString Short = Separator == INDEX_NONE ? InName : InName.RightChop(Separator + 2);
	// In EFoo, "EFoo::Bar" goes on to match "Bar", while "EOther::Bar" is refused here.
	if (Separator != INDEX_NONE && CppForm != ECppForm::Regular && !InName.Left(Separator).Equals(GetName(), ESearchCase::IgnoreCase))
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		// With CheckAuthoredName, an unqualified name finds nothing in a scoped enum; the test
		// does not depend on Index, so it ends the loop on the first pass.
		if (Separator == INDEX_NONE && Flags == EGetByNameFlags::CheckAuthoredName && CppForm != ECppForm::Regular)
		{
			break;
		}
		if (ShortName(Names[Index].Key).Equals(Short, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName, EGetByNameFlags Flags) const
{
	const int32 Index = GetIndexByName(InName, Flags);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& InName, EGetByNameFlags Flags) const
{
	const int32 Index = GetIndexByNameString(InName, Flags);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FText::GetEmpty();
	}
	const FString& DisplayName = EntryMetaData[Index].Get(FName(TEXT("DisplayName")));
	return FText::FromString(DisplayName.IsEmpty() ? GetNameStringByIndex(Index) : DisplayName);
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

// Counts the _MAX entry too, and never goes below 0, even when all values are negative.
int64 UEnum::GetMaxEnumValue() const
{
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
	}
	return MaxValue;
}

FString UEnum::GetMetaData(const TCHAR* Key, int32 Index) const
{
	if (Index == INDEX_NONE)
	{
		return MetaData.Get(FName(Key));
	}
	return EntryMetaData.IsValidIndex(Index) ? EntryMetaData[Index].Get(FName(Key)) : FString();
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 Index) const
{
	if (Index == INDEX_NONE)
	{
		return MetaData.Has(FName(Key));
	}
	return EntryMetaData.IsValidIndex(Index) && EntryMetaData[Index].Has(FName(Key));
}

// INDEX_NONE addresses the enum itself; any other index outside the entries is silently ignored.
void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* Value, int32 Index)
{
	if (Index == INDEX_NONE)
	{
		MetaData.Set(FName(Key), FString(Value));
	}
	else if (EntryMetaData.IsValidIndex(Index))
	{
		EntryMetaData[Index].Set(FName(Key), FString(Value));
	}
}
