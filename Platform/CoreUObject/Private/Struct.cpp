/*
 * Keeps a type's own properties and its link to the super type; lookups climb that chain from the
 * most derived type. Link runs once per type, super first, and gathers in RefLink the inherited
 * and own properties that contain object references.
 */
#include "UObject/Struct.h"
#include "UObject/UnrealType.h"

UStruct::UStruct() = default;

UStruct::~UStruct()
{
	// Properties handed to AddChildProperty are owned by this type, so callers must not delete
	// them.
	for (FProperty* Property : ChildProperties)
	{
		delete Property;
	}
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	// Starts at this type, so a type counts as a child of itself; a null base gives false.
	for (const UStruct* Struct = this; Struct != nullptr; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// The nearest type wins: an own property hides an inherited one of the same name.
	for (const UStruct* Struct = this; Struct != nullptr; Struct = Struct->SuperStruct)
	{
		if (FProperty* const* Found = Struct->PropertyMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Block = static_cast<uint8*>(Dest) + Index * PropertiesSize;
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->InitializeValue_InContainer(Block);
		}
	}
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Block = static_cast<uint8*>(Dest) + Index * PropertiesSize;
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->DestroyValue_InContainer(Block);
		}
	}
}

void UStruct::AddChildProperty(FProperty* Property)
{
	ChildProperties.Add(Property);
	PropertyMap.Add(Property->GetFName(), Property);
}

void UStruct::Link()
{
	// bLinking ends the recursion when linking a property leads back to this type.
	if (bLinked || bLinking)
	{
		return;
	}
	bLinking = true;
	RefLink.Reset();
	if (SuperStruct != nullptr)
	{
		SuperStruct->Link();
		// The super is linked first so that its list is complete when copied; inherited entries
		// therefore precede own ones.
		RefLink = SuperStruct->RefLink;
	}
	for (FProperty* Property : ChildProperties)
	{
		Property->Link();
	}
	// A separate loop, so each own property has been linked before it is asked about references.
	for (FProperty* Property : ChildProperties)
	{
		if (Property->ContainsObjectReference())
		{
			RefLink.Add(Property);
		}
	}
	bLinking = false;
	bLinked = true;
}
