#pragma once

// FBoolProperty: a native bool, or one bit of a "uint8 bFoo : 1" bitfield.

#include "CoreMinimal.h"
#include "UObject/Property.h"

class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	using FBitAccessor = bool (*)(const void* Container);
	using FBitMutator = void (*)(void* Container, bool bValue);

	/** A native bool at InOffset. */
	FBoolProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags);
	FBoolProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags);
	/**
	 * A one-bit field of a class or structure, read and written through the accessors the header
	 * tool makes. Its byte and bit are found on a live container the first time they are needed
	 * (the class default object, or a temporary structure).
	 */
	FBoolProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, FBitAccessor InGetter, FBitMutator InSetter);

	bool IsNativeBool() const { return Getter == nullptr; }
	/** The bit within the value's byte (0xFF for a native bool). */
	uint8 GetFieldMask() const;

	/** A is the value's address (ContainerPtrToValuePtr): the bool, or the bitfield's byte. */
	bool GetPropertyValue(const void* A) const;
	void SetPropertyValue(void* A, bool bValue) const;
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	void SetPropertyValue_InContainer(void* Container, bool bValue, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), bValue); }

	virtual FString GetCPPType() const override { return IsNativeBool() ? TEXT("bool") : TEXT("uint8"); }

	/** Finds the byte and bit of a bitfield on Container, a live object of the owning class or structure. */
	void ResolveBitfield(void* Container) const;

protected:
	virtual void ConstructElement(void* Dest) const override;
	virtual void DestructElement(void* Dest) const override {}
	virtual void CopyElement(void* Dest, const void* Src) const override;
	virtual bool IdenticalElement(const void* A, const void* B) const override;
	virtual void* ContainerVoidPtrToValuePtr(void* Container, int32 ArrayIndex) const override;

private:
	void EnsureResolved() const;

	FBitAccessor Getter = nullptr;
	FBitMutator Setter = nullptr;
	mutable uint8 FieldMask = 0xFF;
	mutable bool bResolved = true;
};
