/*
 * Gives fields a run-time class chain, an owner and optional text metadata. A field belongs to a
 * struct or to another field, and the owner queries climb through the fields to the struct at the
 * top. Metadata is a plain list searched by key, allocated for a field on its first SetMetaData.
 */
#include "UObject/Field.h"
#include "UObject/Class.h"

FFieldClass::FFieldClass(const TCHAR* InName, const FFieldClass* InSuperClass)
	: Name(InName), SuperClass(InSuperClass)
{
}

bool FFieldClass::IsChildOf(const FFieldClass* Other) const
{
	// Starts at this class, so a class counts as its own child.
	for (const FFieldClass* Class = this; Class != nullptr; Class = Class->SuperClass)
	{
		if (Class == Other)
		{
			return true;
		}
	}
	return false;
}

const FString& FMetaData::Get(FName Key) const
{
	for (const TPair<FName, FString>& Entry : Entries)
	{
		if (Entry.Key == Key)
		{
			return Entry.Value;
		}
	}
	// A missing key and an empty value look the same to the caller; Has tells them apart.
	static const FString Empty;
	return Empty;
}

bool FMetaData::Has(FName Key) const
{
	return Entries.ContainsByPredicate([Key](const TPair<FName, FString>& Entry) { return Entry.Key == Key; });
}

void FMetaData::Set(FName Key, const FString& Value)
{
	// Overwriting in place keeps one entry per key, which Get relies on, as it stops at the first
	// match.
	for (TPair<FName, FString>& Entry : Entries)
	{
		if (Entry.Key == Key)
		{
			Entry.Value = Value;
			return;
		}
	}
	Entries.Add(TPair<FName, FString>(Key, Value));
}

FField::FField(UStruct* InOwner, FName InName)
	: NamePrivate(InName), OwnerStruct(InOwner)
{
}

FField::FField(FField* InOwner, FName InName)
	: NamePrivate(InName), OwnerField(InOwner)
{
}

FField::~FField()
{
	delete MetaData;
}

FFieldClass* FField::StaticClass()
{
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

UStruct* FField::GetOwnerStruct() const
{
	const FField* Field = this;
	while (Field->OwnerField != nullptr)
	{
		Field = Field->OwnerField;
	}
	return Field->OwnerStruct;
}

UClass* FField::GetOwnerClass() const
{
	UStruct* Owner = GetOwnerStruct();
	if (Owner == nullptr)
	{
		return nullptr;
	}
	if (Owner->IsA(UClass::StaticClass()))
	{
		return static_cast<UClass*>(Owner);
	}
	// A function's parameter leads to the class that holds the function; a field of any other
	// struct has no owner class.
	if (Owner->IsA(UFunction::StaticClass()))
	{
		return static_cast<UFunction*>(Owner)->GetOuterUClass();
	}
	return nullptr;
}

const FString& FField::GetMetaData(FName Key) const
{
	if (MetaData == nullptr)
	{
		static const FString Empty;
		return Empty;
	}
	return MetaData->Get(Key);
}

bool FField::HasMetaData(FName Key) const
{
	return MetaData != nullptr && MetaData->Has(Key);
}

void FField::SetMetaData(FName Key, const FString& Value)
{
	if (MetaData == nullptr)
	{
		MetaData = new FMetaData();
	}
	MetaData->Set(Key, Value);
}
