/*
 * Creates, destroys and copies struct instances through the C++ operations in CppStructOps instead
 * of going property by property. Comparison falls back to the properties when the type supplies no
 * equality, and linking adds a step that locates bitfields.
 */
#include "UObject/ScriptStruct.h"
#include "UObject/UnrealType.h"

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// PropertiesSize is the array stride: at size 24, element 2 starts 48 bytes in. Dest must
		// be raw memory, since constructors run on it.
		CppStructOps->Construct(static_cast<uint8*>(Dest) + Index * PropertiesSize);
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + Index * PropertiesSize);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Copy(static_cast<uint8*>(Dest) + Index * PropertiesSize, static_cast<const uint8*>(Src) + Index * PropertiesSize);
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	// A C++ equality decides alone, and PortFlags then has no effect.
	if (CppStructOps->Equals != nullptr)
	{
		return CppStructOps->Equals(A, B);
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			if (!It->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

void UScriptStruct::Link()
{
	// Tested here as well as in the base, or a repeated call would build another sample and
	// resolve the bitfields again.
	if (IsLinked())
	{
		return;
	}
	UStruct::Link();
	// Bitfield members are located on a real instance.
	TArray<const FBoolProperty*> Bitfields;
	for (FProperty* Property : GetOwnProperties())
	{
		const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
		if (Bool != nullptr && !Bool->IsNativeBool())
		{
			Bitfields.Add(Bool);
		}
	}
	if (Bitfields.Num() > 0)
	{
		// A bitfield has no address to take an offset from, so a constructed instance is needed.
		// The delete below must pass the same alignment as this allocation.
		void* Sample = ::operator new(static_cast<size_t>(PropertiesSize), std::align_val_t(static_cast<size_t>(MinAlignment)));
		CppStructOps->Construct(Sample);
		for (const FBoolProperty* Bool : Bitfields)
		{
			Bool->ResolveBitfield(Sample);
		}
		CppStructOps->Destruct(Sample);
		::operator delete(Sample, std::align_val_t(static_cast<size_t>(MinAlignment)));
	}
}
