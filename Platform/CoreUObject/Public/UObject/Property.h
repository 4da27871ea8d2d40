#pragma once

// FProperty: a reflected member or parameter with its offset, size, flags and value operations.

#include "CoreMinimal.h"
#include "UObject/Field.h"

class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)

public:
	/** Offset in bytes in the owning container (0 for a container's inner); size and alignment of one element. */
	FProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment);
	FProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment);

	/** Elements of a fixed-size array member (1 otherwise). */
	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	/** The function called after this property is replicated (ReplicatedUsing), or NAME_None. */
	FName RepNotifyFunc;

	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	/** ArrayDim * ElementSize. */
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetMinAlignment() const { return Alignment; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	/** The address of element ArrayIndex of this property in Container (an object, a structure or a parameter block). */
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<ValueType*>(ContainerVoidPtrToValuePtr(Container, ArrayIndex));
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(ContainerVoidPtrToValuePtr(const_cast<void*>(Container), ArrayIndex));
	}

	// Whole values: all ArrayDim elements at Dest (a value address, not a container).

	/** Constructs the value in raw memory (the type's default value). */
	void InitializeValue(void* Dest) const;
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue(void* Dest) const;
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	/** Back to the type's default value. */
	void ClearValue(void* Data) const;
	void ClearValue_InContainer(void* Container, int32 ArrayIndex = 0) const { ClearValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	/** Copies one element. */
	void CopySingleValue(void* Dest, const void* Src) const;
	/** Copies all ArrayDim elements. */
	void CopyCompleteValue(void* Dest, const void* Src) const;
	void CopyCompleteValue_InContainer(void* DestContainer, const void* SrcContainer) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr<void>(DestContainer), ContainerPtrToValuePtr<void>(SrcContainer));
	}
	/** Equal values, element by element; strings compare case-sensitively, names ignoring case. A null B compares with the default value. */
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), B ? ContainerPtrToValuePtr<void>(B, ArrayIndex) : nullptr, PortFlags);
	}

	/** The C++ type, e.g. "float", "TArray", "FVector", "UObject*". */
	virtual FString GetCPPType() const = 0;

	/** Values may hold strong object references, which the collector follows. Known once the owner is built. */
	virtual bool ContainsObjectReference() const { return false; }
	/** Reports the strong references in one element at Value to the collector (which may clear them). */
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const {}

	// Building (reflection code only)

	/** A container's inner property registering with it. */
	virtual void AddInnerProperty(FProperty* Inner);
	/** Runs once the owning structure is built. */
	virtual void Link() {}
	void SetArrayDim(int32 InArrayDim) { ArrayDim = InArrayDim; }

protected:
	virtual void ConstructElement(void* Dest) const = 0;
	virtual void DestructElement(void* Dest) const = 0;
	virtual void CopyElement(void* Dest, const void* Src) const = 0;
	virtual bool IdenticalElement(const void* A, const void* B) const = 0;
	virtual void* ContainerVoidPtrToValuePtr(void* Container, int32 ArrayIndex) const
	{
		return static_cast<uint8*>(Container) + Offset_Internal + ArrayIndex * ElementSize;
	}
	friend class FStructProperty;
	friend class FArrayProperty;
	friend class FMapProperty;
	friend class FSetProperty;
	friend class FEnumProperty;
	friend class UScriptStruct;

	// Mutable: a bitfield's offset is found on first use.
	mutable int32 Offset_Internal = 0;
	int32 Alignment = 1;
};

/** The typed access shared by properties whose value is a plain C++ object of TCppType. */
template <typename InTCppType, typename BaseType>
class TProperty : public BaseType
{
public:
	using TCppType = InTCppType;

	TProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags)
		: BaseType(InOwner, InName, InOffset, InFlags, static_cast<int32>(sizeof(TCppType)), static_cast<int32>(alignof(TCppType)))
	{
	}
	TProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags)
		: BaseType(InOwner, InName, InOffset, InFlags, static_cast<int32>(sizeof(TCppType)), static_cast<int32>(alignof(TCppType)))
	{
	}

	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); }
	static const TCppType& GetPropertyValue(const void* A) { return *GetPropertyValuePtr(A); }
	static void SetPropertyValue(void* A, const TCppType& Value) { *GetPropertyValuePtr(A) = Value; }

	TCppType* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const { return this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex); }
	const TCppType* GetPropertyValuePtr_InContainer(const void* Container, int32 ArrayIndex = 0) const { return this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex); }
	TCppType GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return *GetPropertyValuePtr_InContainer(Container, ArrayIndex); }
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const { *GetPropertyValuePtr_InContainer(Container, ArrayIndex) = Value; }

protected:
	virtual void ConstructElement(void* Dest) const override { ::new (Dest) TCppType(); }
	virtual void DestructElement(void* Dest) const override { static_cast<TCppType*>(Dest)->~TCppType(); }
	virtual void CopyElement(void* Dest, const void* Src) const override { *static_cast<TCppType*>(Dest) = *static_cast<const TCppType*>(Src); }
	virtual bool IdenticalElement(const void* A, const void* B) const override
	{
		if constexpr (requires(const TCppType& Value) { Value == Value; })
		{
			return *static_cast<const TCppType*>(A) == *static_cast<const TCppType*>(B);
		}
		else
		{
			checkNoEntry();
		}
	}
};
