/*
 * Lets reflection code read and write an object reference inside any container without knowing how
 * the reference is stored. The base turns a container address into a value address and passes it
 * to virtual accessors, which each storage form implements. The raw-pointer form reads and writes
 * the slot directly, and its element operations supply what whole-value construction, copying and
 * comparison in FProperty need. The slot never owns its object, so lifetime stays with the
 * collector.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** A reference to an object of PropertyClass, held strongly (FObjectProperty) or weakly/softly (the others). */
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	FObjectPropertyBase(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment, UClass* InPropertyClass = nullptr)
		: FProperty(InOwner, InName, InOffset, InFlags, InElementSize, InAlignment), PropertyClass(InPropertyClass) {}
	FObjectPropertyBase(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment, UClass* InPropertyClass = nullptr)
		: FProperty(InOwner, InName, InOffset, InFlags, InElementSize, InAlignment), PropertyClass(InPropertyClass) {}

	/* Accessors in this header do not compare a value's class with this one. */
	UClass* PropertyClass = nullptr;

	/** The object the value at Data refers to (a soft reference only when loaded), or nullptr. */
	virtual UObject* GetObjectPropertyValue(const void* Data) const = 0;
	/** Makes the value at Data refer to Value; the caller keeps Value of PropertyClass. */
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const = 0;
	/* The element address is Container + offset + ArrayIndex * ElementSize: with offset 16 and
	   8-byte pointers, index 2 reads at byte 32. ArrayIndex is not checked against ArrayDim. */
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const { SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value); }

	virtual FString GetCPPType() const override;
};

/** A raw object pointer (UMaterialInterface* and the like): a strong reference the collector follows and clears when its object is pending kill. */
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	FObjectProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
		: FObjectPropertyBase(InOwner, InName, InOffset, InFlags, sizeof(UObject*), alignof(UObject*), InPropertyClass) {}
	/* For a property owned by another field, such as a container's inner, whose offset is 0. */
	FObjectProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
		: FObjectPropertyBase(InOwner, InName, InOffset, InFlags, sizeof(UObject*), alignof(UObject*), InPropertyClass) {}

	/* A is the address of the pointer slot, not of the object, and must not be null; the slot
	   itself may hold null. */
	static UObject* GetPropertyValue(const void* A) { return *static_cast<UObject* const*>(A); }
	static void SetPropertyValue(void* A, UObject* Value) { *static_cast<UObject**>(A) = Value; }
	UObject* GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	void SetPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value); }

	virtual UObject* GetObjectPropertyValue(const void* Data) const override { return GetPropertyValue(Data); }
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const override { SetPropertyValue(Data, Value); }
	/* Answers for the type, so it is true even while the slot holds null. */
	virtual bool ContainsObjectReference() const override { return true; }
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	/* Dest is raw memory, so the null must be written before anything reads the slot, or a stray
	   bit pattern would pass for an object. */
	virtual void ConstructElement(void* Dest) const override { *static_cast<UObject**>(Dest) = nullptr; }
	/* Only the pointer goes away; the object it refers to is left alone. */
	virtual void DestructElement(void* Dest) const override {}
	/* Both slots then refer to the same object; the object is not duplicated. */
	virtual void CopyElement(void* Dest, const void* Src) const override { *static_cast<UObject**>(Dest) = *static_cast<UObject* const*>(Src); }
	/* Compares identity: two distinct objects with equal contents differ, and two nulls are equal. */
	virtual bool IdenticalElement(const void* A, const void* B) const override { return GetPropertyValue(A) == GetPropertyValue(B); }
};
