#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectProperty.h"

/** A UClass* or TSubclassOf<T>: a strong reference to a class that is MetaClass or one of its children. */
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	FClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);
	FClassProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	UClass* MetaClass = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TSubclassOf"); }
};
