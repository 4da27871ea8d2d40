/*
 * Finds a reflected function's return property and owning class, calls its body, and derives its
 * parameter count and return offset when it is linked.
 */
#include "UObject/Function.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

UClass* UFunction::GetOuterUClass() const
{
	UObject* Outer = GetOuter();
	return Outer != nullptr && Outer->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Outer) : nullptr;
}

void UFunction::Invoke(UObject* Object, void* Parms) const
{
	if (ScriptBody)
	{
		ScriptBody(Object, Parms);
	}
	else if (Func != nullptr)
	{
		Func(Object, Parms);
	}
}

void UFunction::Link()
{
	if (IsLinked())
	{
		return;
	}
	// The base link comes first. The walk then counts the return value as well, so two inputs and
	// a result give NumParms 3.
	UStruct::Link();
	int32 Count = 0;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		++Count;
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = static_cast<uint16>(It->GetOffset_ForInternal());
		}
	}
	NumParms = static_cast<uint8>(Count);
}
