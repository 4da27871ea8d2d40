#pragma once

// UClass: a reflected object class, with its class default object, functions and interfaces.
// Including this header gives the whole of the reflection types.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Struct.h"
#include "UObject/ScriptStruct.h"
#include "UObject/Enum.h"
#include "UObject/Function.h"

/** An interface a class implements: natively (CastToInterface turns an object into the interface) or in script (CastToInterface null). */
struct FImplementedInterface
{
	UClass* Class = nullptr;
	void* (*CastToInterface)(UObject* Object) = nullptr;
	bool bImplementedByK2 = false;
};

class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UClass, UStruct)

public:
	using ClassConstructorType = void (*)(const FObjectInitializer& Initializer);
	using ClassAddReferencedObjectsType = void (*)(UObject* InThis, FReferenceCollector& Collector);

	UClass() = default;

	EClassFlags ClassFlags = CLASS_None;
	/** Objects of this class must have an outer of this class (UCLASS(Within=...)); UObject when unrestricted. */
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	/** Made on first use by GetDefaultObject. */
	UObject* ClassDefaultObject = nullptr;
	/** The counter behind automatic object names. */
	int32 ClassUnique = 0;
	/** Interfaces this class declares (not its super classes'). */
	TArray<FImplementedInterface> Interfaces;

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	/** Declared in C++ rather than made as a script class. */
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	/** "U" or "A": with GetName() the C++ name ("AActor"). */
	FString GetPrefixCPP() const;

	/**
	 * The class default object "Default__<Name>" in the class's package, made on first call (its
	 * super class's first) by the class's constructor, with RF_ClassDefaultObject | RF_ArchetypeObject.
	 */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

	/** The function of that name declared by this class (and, with IncludeSuper, by its super classes and their interfaces). */
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	/** This class's own functions in declaration order. */
	const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }
	/** This class or a super class implements SomeInterface (or an interface derived from it). */
	bool ImplementsInterface(const UClass* SomeInterface) const;

	/** Reports the class default object and the types the class refers to. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	/** Runs ClassAddReferencedObjects for an object of this class. */
	void CallAddReferencedObjects(UObject* Object, FReferenceCollector& Collector) const { ClassAddReferencedObjects(Object, Collector); }

	// Script classes: stand-ins for Blueprint classes.

	/**
	 * Makes a script class named Name in Outer (a package): a child of the native class Parent
	 * without CLASS_Native, whose objects Parent's constructor builds. Objects made without a
	 * template start from its class default object's values, which a test or the content system
	 * may change first. Script classes are rooted: they stay until the process ends.
	 */
	static UClass* CreateScriptClass(UClass* Parent, UObject* Outer, FName Name);
	/** Declares that this class implements InterfaceClass in script (no native interface pointer). */
	void AddInterface(UClass* InterfaceClass);
	/**
	 * Gives this class a script function: a copy of the signature of the function of that name on its
	 * super classes or interfaces (a parameterless function when there is none) whose body is Body.
	 * It overrides that function for objects of this class: events, Execute_ calls and ProcessEvent
	 * find it first. Returns the new function.
	 */
	UFunction* AddScriptFunction(FName InName, FScriptFunctionBody Body);

	// Building (reflection code only)

	void AddFunction(UFunction* Function);
	virtual void Link() override;

private:
	friend struct Kestrane::Private::FObjectInternals;

	TArray<UFunction*> Functions;
	TMap<FName, UFunction*> FunctionMap;
	TCHAR PrefixCPP = u'U';
	// UCLASS(Within=...) as written (a name without prefix), resolved when the class is linked.
	FName WithinName;
};

/** The class default object of T (made on first use). */
template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
const T* GetDefault(UClass* Class)
{
	return static_cast<const T*>(Class->GetDefaultObject());
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
T* GetMutableDefault(UClass* Class)
{
	return static_cast<T*>(Class->GetDefaultObject());
}

template <typename InterfaceType>
bool UObject::Implements() const
{
	return GetClass()->ImplementsInterface(InterfaceType::StaticClass());
}

template <typename T>
T* TSoftObjectPtr<T>::Checked(UObject* Object)
{
	return Object != nullptr && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
}

template <typename T>
UClass* TSoftClassPtr<T>::Checked(UObject* Object)
{
	UClass* Class = Object != nullptr && Object->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Object) : nullptr;
	return Class != nullptr && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
}

#include "UObject/FieldIterator.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
