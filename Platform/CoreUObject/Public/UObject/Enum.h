#pragma once

// UEnum: a reflected enumeration.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Field.h"

/** How GetValueByName and GetIndexByName treat names. */
enum class EGetByNameFlags
{
	None = 0,
	/** Only the exact spelling (still ignoring case, as names do). */
	CheckAuthoredName = 1,
};

/**
 * The entries of a UENUM in declaration order, each with its full name ("EFoo::Bar" for enum
 * classes, "Bar" for plain enums) and value, followed by the generated "EFoo::EFoo_MAX" entry
 * (value: the largest value + 1), as the engine adds it.
 */
class COREUOBJECT_API UEnum : public UObject
{
	DECLARE_INTRINSIC_CLASS(UEnum, UObject)

public:
	enum class ECppForm
	{
		Regular,
		Namespaced,
		EnumClass,
	};

	UEnum() = default;

	ECppForm GetCppForm() const { return CppForm; }
	/** The number of entries, the _MAX entry included. */
	int32 NumEnums() const { return Names.Num(); }
	/** "EFoo::Bar" (or "Bar" for a plain enum). */
	FName GetNameByIndex(int32 Index) const;
	/** "Bar": the short name. */
	FString GetNameStringByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	/** INDEX_NONE when no entry has the value. */
	int32 GetIndexByValue(int64 Value) const;
	/** Case-insensitive; short ("Bar") or full ("EFoo::Bar") names; INDEX_NONE when unknown. */
	int32 GetIndexByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByNameString(const FString& InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	/** The value of the entry named so (as GetIndexByName), or INDEX_NONE. */
	int64 GetValueByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByNameString(const FString& InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	/** The full name of the entry with the value, or NAME_None. */
	FName GetNameByValue(int64 Value) const;
	/** The short name of the entry with the value, or "" when none has it. */
	FString GetNameStringByValue(int64 Value) const;
	/** The entry's DisplayName metadata (UMETA), else its short name. */
	FText GetDisplayNameTextByIndex(int32 Index) const;
	/** As GetDisplayNameTextByIndex; empty when no entry has the value. */
	FText GetDisplayNameTextByValue(int64 Value) const;
	/** The largest value, the _MAX entry included. */
	int64 GetMaxEnumValue() const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }

	/** Metadata of the entry at Index (UMETA), or of the enumeration itself with INDEX_NONE. */
	FString GetMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	bool HasMetaData(const TCHAR* Key, int32 Index = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* Value, int32 Index = INDEX_NONE);

	/** Replaces the entries (full names with values); adds the _MAX entry. For reflection code. */
	void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm);

private:
	ECppForm CppForm = ECppForm::EnumClass;
	TArray<TPair<FName, int64>> Names;
	TArray<FMetaData> EntryMetaData;
	FMetaData MetaData;
};
