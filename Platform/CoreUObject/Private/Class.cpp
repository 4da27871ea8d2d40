/*
 * Makes class default objects on demand, searches the super chain for functions and interfaces,
 * and builds classes and functions for scripts at run time. A script class copies its settings
 * from a native parent, then gains functions and interfaces in the same containers that the
 * searches read. Link settles a class once: its struct part, then its functions, then ClassWithin.
 */
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/GarbageCollection.h"
#include "ObjectInternals.h"

using Kestrane::Private::FObjectInternals;

namespace
{
	/** Classes whose default object is being constructed: GetDefaultObject gives nullptr for them meanwhile. */
	TArray<const UClass*>& ClassesConstructingDefaults()
	{
		static auto* List = new TArray<const UClass*>();
		return *List;
	}
}

FString UClass::GetPrefixCPP() const
{
	FString Prefix;
	Prefix.AppendChar(PrefixCPP);
	return Prefix;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// A constructor that asks for its own class's default object gets nullptr through the Contains
	// test; without it the request would start another construction, without end.
	if (ClassDefaultObject != nullptr || !bCreateIfNeeded || ClassesConstructingDefaults().Contains(this))
	{
		return ClassDefaultObject;
	}
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		ProcessNewlyLoadedUObjects();
	}
	UClass* MutableThis = const_cast<UClass*>(this);
	// Parents come first, so asking for a leaf class fills the chain from the root down.
	if (UClass* Super = GetSuperClass())
	{
		Super->GetDefaultObject();
	}
	ClassesConstructingDefaults().Add(this);
	// A class named Foo gets "Default__Foo", placed in the class's own outer.
	const FName Name(FString(TEXT("Default__")) + GetName());
	UObject* Default = FObjectInternals::Construct(MutableThis, GetOuter(), Name, RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject, nullptr);
	ClassesConstructingDefaults().Remove(this);
	MutableThis->ClassDefaultObject = Default;
	// Bitfield members are located on the first object of their class.
	for (FProperty* Property : GetOwnProperties())
	{
		// Own properties are enough here: inherited bitfields are located when the parent's
		// default object is made.
		const FBoolProperty* Bool = CastField<FBoolProperty>(Property);
		if (Bool != nullptr && !Bool->IsNativeBool())
		{
			Bool->ResolveBitfield(Default);
		}
	}
	return Default;
}

// The nearest class wins, so an override hides the inherited function. Interfaces are tried only
// after the whole class chain has failed; ExcludeSuper returns before that, having looked in this
// class's own map alone.
UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class != nullptr; Class = Class->GetSuperClass())
	{
		if (UFunction* const* Found = Class->FunctionMap.Find(InName))
		{
			return *Found;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			return nullptr;
		}
	}
	for (const UClass* Class = this; Class != nullptr; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (UFunction* Found = Interface.Class->FindFunctionByName(InName))
			{
				return Found;
			}
		}
	}
	return nullptr;
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	if (SomeInterface == nullptr)
	{
		return false;
	}
	for (const UClass* Class = this; Class != nullptr; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// IsChildOf lets an interface derived from SomeInterface count as well.
			if (Interface.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

void UClass::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UClass* Class = static_cast<UClass*>(InThis);
	Collector.AddReferencedObject(Class->ClassDefaultObject, Class);
	UStruct::AddReferencedObjects(InThis, Collector);
}

UClass* UClass::CreateScriptClass(UClass* Parent, UObject* Outer, FName Name)
{
	checkf(Parent != nullptr && Parent->IsNative(), "a script class derives from a native class");
	checkf(Outer != nullptr, "a script class needs an outer (a package)");
	UClass* Class = FObjectInternals::ConstructReflectionObject<UClass>(&Z_ClassShell_UClass, Outer, Name);
	FObjectInternals::ResolveClassFixups();
	FObjectInternals::SetSuperStruct(Class, Parent);
	// The parent's constructor, copied below, builds the instances, so the layout starts from the
	// parent's size and alignment.
	FObjectInternals::SetStructSize(Class, Parent->GetPropertiesSize(), Parent->GetMinAlignment());
	FObjectInternals::SetClassPrefix(Class, Parent->PrefixCPP);
	Class->ClassFlags = Parent->ClassFlags & ~(CLASS_Native | CLASS_Abstract | CLASS_Intrinsic);
	Class->ClassConstructor = Parent->ClassConstructor;
	Class->ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
	// Link keeps this value unless WithinName is set or the value is null.
	Class->ClassWithin = Parent->ClassWithin;
	Class->ClassConfigName = Parent->ClassConfigName;
	Class->Link();
	Kestrane::Private::AddToAllClasses(Class);
	return Class;
}

void UClass::AddInterface(UClass* InterfaceClass)
{
	checkf(InterfaceClass != nullptr && InterfaceClass->HasAnyClassFlags(CLASS_Interface), "AddInterface needs an interface class");
	Interfaces.Add(FImplementedInterface{InterfaceClass, nullptr, true});
}

UFunction* UClass::AddScriptFunction(FName InName, FScriptFunctionBody Body)
{
	// Looked up before the new function enters FunctionMap, or the search would find the new one
	// instead of the one it overrides.
	UFunction* Overridden = FindFunctionByName(InName);
	const FName ObjectName = Kestrane::Private::FindObjectInOuter(this, InName) ? MakeUniqueObjectName(this, UFunction::StaticClass(), InName) : InName;
	UFunction* Function = FObjectInternals::ConstructReflectionObject<UFunction>(&Z_ClassShell_UFunction, this, ObjectName);
	FObjectInternals::ResolveClassFixups();
	// The script function is found under the overridden function's name; its object name only has to be unique.
	if (Overridden != nullptr)
	{
		FObjectInternals::SetSuperStruct(Function, Overridden);
		Function->FunctionFlags = (Overridden->FunctionFlags & ~FUNC_Native) | FUNC_BlueprintEvent;
		Function->ParmsSize = Overridden->ParmsSize;
		FObjectInternals::SetStructSize(Function, Overridden->GetPropertiesSize(), Overridden->GetMinAlignment());
	}
	else
	{
		Function->FunctionFlags = FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public;
	}
	Function->SetScriptBody(MoveTemp(Body));
	Function->Link();
	FunctionMap.Add(InName, Function);
	Functions.Add(Function);
	return Function;
}

// Does not link the function: Link does that for the functions listed when it runs, and returns
// early on a linked class.
void UClass::AddFunction(UFunction* Function)
{
	Functions.Add(Function);
	FunctionMap.Add(Function->GetFName(), Function);
}

void UClass::Link()
{
	if (IsLinked())
	{
		return;
	}
	UStruct::Link();
	for (UFunction* Function : Functions)
	{
		Function->Link();
	}
	if (!WithinName.IsNone())
	{
		// Cleared so that null after the loop means no class had the name.
		ClassWithin = nullptr;
		for (UClass* Candidate : Kestrane::Private::GetAllClasses())
		{
			if (Candidate->GetFName() == WithinName)
			{
				ClassWithin = Candidate;
				break;
			}
		}
		if (ClassWithin == nullptr)
		{
			UE_LOG(LogUObject, Fatal, TEXT("class %s: Within class %s is not loaded"), *GetName(), *WithinName.ToString());
		}
	}
	else if (ClassWithin == nullptr)
	{
		// Takes the super class's value as it stands now, so that one must be settled first; a
		// root class uses itself.
		ClassWithin = GetSuperClass() != nullptr ? GetSuperClass()->ClassWithin : this;
	}
}
