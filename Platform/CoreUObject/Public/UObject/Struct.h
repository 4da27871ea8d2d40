#pragma once

// UStruct: a reflected type with properties; the base of structures, classes and functions.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Field.h"

class COREUOBJECT_API UStruct : public UObject
{
	DECLARE_INTRINSIC_CLASS(UStruct, UObject)

public:
	UStruct();
	virtual ~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	/** This type is SomeBase or derives from it. */
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

	/** Size of the C++ type (of the parameter block for a function), and its alignment. */
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }

	/** The property of that name (ignoring case), this type's own first, then its super types'; a per-type map. */
	FProperty* FindPropertyByName(FName InName) const;
	/** This type's own properties in declaration order (a function's: its parameters, then its return value). */
	const TArray<FProperty*>& GetOwnProperties() const { return ChildProperties; }
	/** Own and inherited properties that can hold strong object references, super types' first. */
	const TArray<FProperty*>& GetReferenceProperties() const { return RefLink; }

	/** Constructs every property value of a block of this type in raw memory (ArrayDim blocks one after another). */
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	/** Destroys every property value of the block(s). */
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

	const FString& GetMetaData(FName Key) const { return MetaData.Get(Key); }
	const FString& GetMetaData(const TCHAR* Key) const { return MetaData.Get(FName(Key)); }
	bool HasMetaData(FName Key) const { return MetaData.Has(Key); }
	bool HasMetaData(const TCHAR* Key) const { return MetaData.Has(FName(Key)); }
	void SetMetaData(FName Key, const FString& Value) { MetaData.Set(Key, Value); }
	void SetMetaData(const TCHAR* Key, const TCHAR* Value) { MetaData.Set(FName(Key), FString(Value)); }

	// Building (reflection code only)

	/** A property constructed with this type as owner registering itself. */
	void AddChildProperty(FProperty* Property);
	/** Finishes the type once its properties are made: the reference list and the properties' own links. */
	virtual void Link();
	bool IsLinked() const { return bLinked; }

protected:
	friend struct Kestrane::Private::FObjectInternals;

	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	TArray<FProperty*> ChildProperties;
	TMap<FName, FProperty*> PropertyMap;
	TArray<FProperty*> RefLink;
	FMetaData MetaData;
	bool bLinked = false;
	bool bLinking = false;
};
