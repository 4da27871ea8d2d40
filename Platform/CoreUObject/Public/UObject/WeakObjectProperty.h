/*
 * Describes a member stored as an FWeakObjectPtr, which the two value accessors present to callers
 * as a plain UObject pointer.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectProperty.h"
#include "UObject/WeakObjectPtr.h"

/** A TWeakObjectPtr<T>: not followed by the collector. */
class COREUOBJECT_API FWeakObjectProperty : public TProperty<FWeakObjectPtr, FObjectPropertyBase>
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)

public:
	FWeakObjectProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass);
	FWeakObjectProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass);

	virtual UObject* GetObjectPropertyValue(const void* Data) const override;
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const override;
	/* The string is the bare template name; the property class is not part of it. */
	virtual FString GetCPPType() const override { return TEXT("TWeakObjectPtr"); }
};
