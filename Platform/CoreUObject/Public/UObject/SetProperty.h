#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"
#include "UObject/CppValueOps.h"

/** A TSet member; ElementProp describes its elements. */
class COREUOBJECT_API FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty)

public:
	FSetProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppSetOps* InOps);
	FSetProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppSetOps* InOps);

	FProperty* ElementProp = nullptr;
	const FCppSetOps* Ops = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TSet"); }
	virtual bool ContainsObjectReference() const override;
	/** Elements that point at pending-kill objects are removed. */
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;
	virtual void AddInnerProperty(FProperty* Inner) override;

protected:
	virtual void ConstructElement(void* Dest) const override { Ops->Value.Construct(Dest); }
	virtual void DestructElement(void* Dest) const override { Ops->Value.Destruct(Dest); }
	virtual void CopyElement(void* Dest, const void* Src) const override { Ops->Value.Copy(Dest, Src); }
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};

/** Reads and changes the TSet at one address; elements are numbered 0..Num()-1 in order, refreshed after every change. */
class COREUOBJECT_API FScriptSetHelper
{
public:
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet);

	int32 Num() const { return Elements.Num(); }
	int32 GetMaxIndex() const { return Elements.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Elements.Num(); }
	uint8* GetElementPtr(int32 Index) { return static_cast<uint8*>(Elements[Index]); }
	bool Contains(const void* ElementPtr) const;
	/** Adds a copy of the element at ElementPtr (replacing an equal one). */
	void AddElement(const void* ElementPtr);
	bool RemoveElement(const void* ElementPtr);
	void RemoveAt(int32 Index);
	void EmptyElements();

private:
	void Refresh();

	const FSetProperty* Property;
	void* Set;
	TArray<void*> Elements;
};

class COREUOBJECT_API FScriptSetHelper_InContainer : public FScriptSetHelper
{
public:
	FScriptSetHelper_InContainer(const FSetProperty* InProperty, const void* InContainer, int32 ArrayIndex = 0)
		: FScriptSetHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, ArrayIndex)) {}
};
