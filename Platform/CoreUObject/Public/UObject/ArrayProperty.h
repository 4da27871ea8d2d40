#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"
#include "UObject/CppValueOps.h"

/** A TArray member; Inner describes its elements. */
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	FArrayProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppArrayOps* InOps);
	FArrayProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppArrayOps* InOps);

	FProperty* Inner = nullptr;
	const FCppArrayOps* Ops = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TArray"); }
	virtual bool ContainsObjectReference() const override;
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;
	virtual void AddInnerProperty(FProperty* InInner) override;

protected:
	virtual void ConstructElement(void* Dest) const override { Ops->Value.Construct(Dest); }
	virtual void DestructElement(void* Dest) const override { Ops->Value.Destruct(Dest); }
	virtual void CopyElement(void* Dest, const void* Src) const override { Ops->Value.Copy(Dest, Src); }
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};

/** Reads and changes the TArray at one address; the helper must not outlive it. New elements are default-constructed. */
class COREUOBJECT_API FScriptArrayHelper
{
public:
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray)) {}

	int32 Num() const { return Property->Ops->Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	/** The address of element Index (the start of the elements for 0); valid until the array changes. */
	uint8* GetRawPtr(int32 Index = 0);
	/** Appends one element; returns its index. */
	int32 AddValue() { return AddValues(1); }
	/** Appends Count elements; returns the index of the first. */
	int32 AddValues(int32 Count);
	void InsertValues(int32 Index, int32 Count = 1);
	void RemoveValues(int32 Index, int32 Count = 1);
	void EmptyValues(int32 Slack = 0) { Property->Ops->Empty(Array, Slack); }
	/** Adds or removes elements at the end until there are NewNum. */
	void Resize(int32 NewNum);
	void EmptyAndAddValues(int32 Count);

private:
	const FArrayProperty* Property;
	void* Array;
};

/** An FScriptArrayHelper on the array property's value in a container. */
class COREUOBJECT_API FScriptArrayHelper_InContainer : public FScriptArrayHelper
{
public:
	FScriptArrayHelper_InContainer(const FArrayProperty* InProperty, const void* InContainer, int32 ArrayIndex = 0)
		: FScriptArrayHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, ArrayIndex)) {}
};
