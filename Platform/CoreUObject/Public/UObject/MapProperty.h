#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"
#include "UObject/CppValueOps.h"

/** A TMap member; KeyProp and ValueProp describe its keys and values (each at offset 0 of its own address). */
class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)

public:
	FMapProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppMapOps* InOps);
	FMapProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppMapOps* InOps);

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	const FCppMapOps* Ops = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TMap"); }
	virtual bool ContainsObjectReference() const override;
	/** References in keys that point at pending-kill objects remove their pair; those in values are cleared. */
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;
	virtual void AddInnerProperty(FProperty* Inner) override;

protected:
	virtual void ConstructElement(void* Dest) const override { Ops->Value.Construct(Dest); }
	virtual void DestructElement(void* Dest) const override { Ops->Value.Destruct(Dest); }
	virtual void CopyElement(void* Dest, const void* Src) const override { Ops->Value.Copy(Dest, Src); }
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};

/**
 * Reads and changes the TMap at one address. Pairs are numbered 0..Num()-1 in the map's
 * (insertion) order; the numbering is refreshed after every change made through the helper.
 */
class COREUOBJECT_API FScriptMapHelper
{
public:
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap);

	int32 Num() const { return Pairs.Num(); }
	/** Pairs are numbered densely here, so this equals Num(). */
	int32 GetMaxIndex() const { return Pairs.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Pairs.Num(); }
	uint8* GetKeyPtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Key); }
	uint8* GetValuePtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Value); }
	/** The value for the key at KeyPtr, or nullptr. */
	uint8* FindValueFromHash(const void* KeyPtr);
	/** Sets the value of KeyPtr's key (adding the pair when missing) to a copy of ValuePtr's. */
	void AddPair(const void* KeyPtr, const void* ValuePtr);
	/** The value for KeyPtr's key, added default-constructed when missing. */
	uint8* FindOrAdd(const void* KeyPtr);
	bool RemovePair(const void* KeyPtr);
	void RemoveAt(int32 Index);
	void EmptyValues();

private:
	void Refresh();

	const FMapProperty* Property;
	void* Map;
	TArray<TPair<void*, void*>> Pairs;
};

class COREUOBJECT_API FScriptMapHelper_InContainer : public FScriptMapHelper
{
public:
	FScriptMapHelper_InContainer(const FMapProperty* InProperty, const void* InContainer, int32 ArrayIndex = 0)
		: FScriptMapHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, ArrayIndex)) {}
};
