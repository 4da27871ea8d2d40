/*
 * Describes a struct-typed member through the UScriptStruct it points at, and overrides how one
 * element is built, destroyed, copied and compared and how references held inside the value are
 * reported.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** A member of a reflected structure type (a USTRUCT or a Core type such as FVector). */
class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	FStructProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);
	/* Takes a field as owner where the overload above takes a UStruct, so the property can also
	   belong to another property. */
	FStructProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	UScriptStruct* Struct = nullptr;

	virtual FString GetCPPType() const override;
	virtual bool ContainsObjectReference() const override;
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	virtual void ConstructElement(void* Dest) const override;
	virtual void DestructElement(void* Dest) const override;
	virtual void CopyElement(void* Dest, const void* Src) const override;
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};
