#pragma once

// FObjectInitializer: what NewObject hands the constructor of the object it makes.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

namespace Kestrane::Private
{
	struct FObjectInternals;
}

/**
 * The construction in progress: memory, class, outer, name, flags and template of the object a
 * NewObject call is making. Constructors either take it (`UFoo(const FObjectInitializer&)`) or use
 * FObjectInitializer::Get(); nested NewObject calls (subobjects) stack their own.
 */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	/** The innermost construction in progress; the process stops when nothing is being constructed. */
	static FObjectInitializer& Get();

	/** The object under construction (its UObject part is set up once its constructor body runs). */
	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	/** The template given to NewObject, or nullptr. */
	UObject* GetArchetype() const { return Template; }

	/**
	 * Makes a subobject of Outer (the object under construction) named SubobjectName, of class T or
	 * the class a derived constructor chose with SetDefaultSubobjectClass. It gets RF_DefaultSubObject,
	 * the outer's RF_PropagateToSubObjects flags and RF_Transient when bTransient. When the outer is
	 * made from a template, the template's subobject of the same name is the subobject's template
	 * (with the outer's choice about transient values).
	 */
	template <typename T>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<T*>(CreateDefaultSubobject(Outer, SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

	/** Makes the subobject named SubobjectName of class T (a child of the class asked for); for derived constructors calling Super(...). */
	template <typename T>
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
	}
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const;

private:
	friend struct Kestrane::Private::FObjectInternals;
	friend class UObject;
	FObjectInitializer() = default;

	void* Memory = nullptr;
	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	UObject* Template = nullptr;
	bool bCopyTransientsFromClassDefaults = false;
	FObjectInitializer* Previous = nullptr;
	mutable TArray<TPair<FName, UClass*>> SubobjectClassOverrides;
};
