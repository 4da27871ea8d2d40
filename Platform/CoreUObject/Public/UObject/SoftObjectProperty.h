#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectProperty.h"
#include "UObject/SoftObjectPtr.h"

/** A TSoftObjectPtr<T>: a path, resolved when the object is loaded; not followed by the collector. */
class COREUOBJECT_API FSoftObjectProperty : public TProperty<FSoftObjectPtr, FObjectPropertyBase>
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)

public:
	FSoftObjectProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass);
	FSoftObjectProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass);

	/** The object when it is loaded, else nullptr (nothing is loaded). */
	virtual UObject* GetObjectPropertyValue(const void* Data) const override;
	/** The path of Value (or the null path). */
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const override;
	virtual FString GetCPPType() const override { return TEXT("TSoftObjectPtr"); }
};

/** A TSoftClassPtr<T>: a path to a class that is MetaClass or one of its children. */
class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty)

public:
	FSoftClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);
	FSoftClassProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	UClass* MetaClass = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TSoftClassPtr"); }
};
