/*
 * Turns queued registration callbacks into linked types, batch by batch. Registrants and shell
 * functions append to shared lists and raise GHasPendingRegistrations; ProcessNewlyLoadedUObjects
 * later empties those lists. Inside a batch the order is fixed: shells, class fixups, builds,
 * fixups again, then linking, since each stage reads what the one before it set up. A shell can
 * also be made early by calling its shell function directly, and its build then waits in the list
 * for the next batch.
 */
#include "UObject/GeneratedCppIncludes.h"
#include "ObjectInternals.h"

// Types are registered by static objects of every library's reflection files, in whatever order
// the loader runs them; nothing is built then. ProcessNewlyLoadedUObjects, called by every entry
// point of the object system, makes the shells of everything registered, gives every new
// reflection object its class, builds properties and functions (super types first) and links.

using Kestrane::Private::FObjectInternals;

namespace
{
	// Type sits beside the callback so the build loop can check the super type before deciding to
	// run it.
	struct FPendingBuild
	{
		UStruct* Type;
		TFunction<void()> Build;
	};

	// Created on first use, so a registrant in another file can append before this file's statics
	// are initialised. The list is not deleted, so it also outlives static destruction.
	TArray<void (*)()>& Registrants()
	{
		static auto* List = new TArray<void (*)()>();
		return *List;
	}

	TArray<FPendingBuild>& PendingBuilds()
	{
		static auto* List = new TArray<FPendingBuild>();
		return *List;
	}

	TArray<UClass*>& AllClasses()
	{
		static auto* List = new TArray<UClass*>();
		return *List;
	}

	// True while batches run. A nested call returns at once, and whatever was queued meanwhile is
	// taken by the outer loop.
	bool GProcessing = false;

	void SetMeta(UStruct* Type, const Kestrane::Reflection::FMetaDataPair* Meta, int32 NumMeta)
	{
		for (int32 Index = 0; Index < NumMeta; ++Index)
		{
			Type->SetMetaData(Meta[Index].Key, Meta[Index].Value);
		}
	}

	// Raises the flag too, because a shell made outside a batch still owes its build and link.
	void QueueBuild(UStruct* Type, TFunction<void()> Build)
	{
		PendingBuilds().Add({Type, MoveTemp(Build)});
		Kestrane::Reflection::GHasPendingRegistrations = true;
	}
}

namespace Kestrane::Private
{
	const TArray<UClass*>& GetAllClasses()
	{
		return AllClasses();
	}

	void AddToAllClasses(UClass* Class)
	{
		AllClasses().Add(Class);
	}
}

namespace Kestrane::Reflection
{
	FRegistrant::FRegistrant(void (*MakeShell)())
	{
		Registrants().Add(MakeShell);
		GHasPendingRegistrations = true;
	}

	// An enum has no build step: names and metadata are set here and nothing is queued.
	UEnum* NewEnumShell(const FEnumParams& Params)
	{
		UPackage* Package = Kestrane::Private::FindOrCreateScriptPackage(Params.Package);
		UEnum* Enum = FObjectInternals::ConstructReflectionObject<UEnum>(&Z_ClassShell_UEnum, Package, FName(Params.Name));
		TArray<TPair<FName, int64>> Names;
		for (int32 Index = 0; Index < Params.NumEntries; ++Index)
		{
			Names.Add(TPair<FName, int64>(FName(Params.Entries[Index].Name), Params.Entries[Index].Value));
		}
		Enum->SetEnums(Names, Params.CppForm);
		for (int32 Index = 0; Index < Params.NumEntryMeta; ++Index)
		{
			Enum->SetMetaData(Params.EntryMeta[Index].Key, Params.EntryMeta[Index].Value, Params.EntryMeta[Index].Index);
		}
		for (int32 Index = 0; Index < Params.NumMeta; ++Index)
		{
			Enum->SetMetaData(Params.Meta[Index].Key, Params.Meta[Index].Value);
		}
		return Enum;
	}

	UScriptStruct* NewStructShell(const FStructParams& Params)
	{
		UPackage* Package = Kestrane::Private::FindOrCreateScriptPackage(Params.Package);
		UScriptStruct* Struct = FObjectInternals::ConstructReflectionObject<UScriptStruct>(&Z_ClassShell_UScriptStruct, Package, FName(Params.Name));
		if (Params.SuperShell != nullptr)
		{
			FObjectInternals::SetSuperStruct(Struct, Params.SuperShell());
		}
		FObjectInternals::SetStructOps(Struct, Params.Ops);
		FObjectInternals::SetStructSize(Struct, Params.Ops->Size, Params.Ops->Alignment);
		SetMeta(Struct, Params.Meta, Params.NumMeta);
		// Must not be null: unlike a class build, it is called without a check.
		void (*Build)(UScriptStruct*) = Params.Build;
		QueueBuild(Struct, [Struct, Build] { Build(Struct); });
		return Struct;
	}

	UClass* NewClassShell(const FClassParams& Params)
	{
		// Calling the super's shell function makes the parent on demand, so registration order
		// does not matter. The intrinsic shell functions keep their result in a static, so further
		// calls return the same class.
		UClass* Super = Params.SuperShell != nullptr ? Params.SuperShell() : nullptr;
		UPackage* Package = Kestrane::Private::FindOrCreateScriptPackage(Params.Package);
		// The class is passed as a function to call later, not as a UClass. UClass's own shell is
		// made on this line too, and calling Z_ClassShell_UClass here would re-enter the static
		// initialiser that is still running.
		UClass* Class = FObjectInternals::ConstructReflectionObject<UClass>(&Z_ClassShell_UClass, Package, FName(Params.Name));
		FObjectInternals::SetSuperStruct(Class, Super);
		FObjectInternals::SetStructSize(Class, static_cast<int32>(Params.Size), static_cast<int32>(Params.Alignment));
		FObjectInternals::SetClassPrefix(Class, Params.Prefix);
		Class->ClassFlags = Params.Flags;
		Class->ClassConstructor = Params.Constructor;
		Class->ClassAddReferencedObjects = Params.AddReferencedObjects;
		if (Params.Within != nullptr)
		{
			FObjectInternals::SetWithinName(Class, FName(Params.Within));
		}
		if (Params.Config != nullptr)
		{
			Class->ClassConfigName = FName(Params.Config);
		}
		SetMeta(Class, Params.Meta, Params.NumMeta);
		Kestrane::Private::AddToAllClasses(Class);
		// Copied out of Params, which may be a temporary (the intrinsic classes pass one) and be
		// gone when the build runs.
		void (*Build)(UClass*) = Params.Build;
		// Queued even without a Build, as for the intrinsic classes, because only queued types
		// reach the Link call at the end of the batch.
		QueueBuild(Class, [Class, Build] { if (Build) { Build(Class); } });
		return Class;
	}

	// The function gets Class as its outer and is entered in its function list. ParmsSize is
	// stored in 16 bits, so it must not exceed 65535.
	UFunction* NewFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, int32 ParmsSize, FNativeFuncPtr Thunk)
	{
		UFunction* Function = FObjectInternals::ConstructReflectionObject<UFunction>(&Z_ClassShell_UFunction, Class, FName(Name));
		Function->FunctionFlags = Flags;
		Function->ParmsSize = static_cast<uint16>(ParmsSize);
		FObjectInternals::SetStructSize(Function, ParmsSize, 1);
		Function->SetNativeFunc(Thunk);
		Class->AddFunction(Function);
		return Function;
	}

	void AddNativeInterface(UClass* Class, UClass* InterfaceClass, void* (*CastToInterface)(UObject* Object))
	{
		Class->Interfaces.Add(FImplementedInterface{InterfaceClass, CastToInterface, false});
	}

	void SetArrayDim(FProperty* Property, int32 ArrayDim)
	{
		Property->SetArrayDim(ArrayDim);
	}

	// Gives the address where Z_InternalConstructor creates the C++ object by placement new.
	void* GetConstructionMemory(const FObjectInitializer& Initializer)
	{
		return FObjectInternals::GetMemory(Initializer);
	}
}

void ProcessNewlyLoadedUObjects()
{
	using Kestrane::Reflection::GHasPendingRegistrations;
	if (GProcessing)
	{
		return;
	}
	GProcessing = true;
	while (GHasPendingRegistrations)
	{
		// Cleared before the work starts, so a registration made during the batch raises it again.
		// Making class or struct shells does so through QueueBuild, which costs one more pass,
		// often over empty lists.
		GHasPendingRegistrations = false;
		// Moved out first, so a callback may append to the shared list without disturbing this
		// loop.
		TArray<void (*)()> Shells = MoveTemp(Registrants());
		Registrants().Reset();
		for (void (*MakeShell)() : Shells)
		{
			MakeShell();
		}
		FObjectInternals::ResolveClassFixups();
		TArray<FPendingBuild> Builds = MoveTemp(PendingBuilds());
		PendingBuilds().Reset();
		// Supers first: their properties must exist before a child links.
		TArray<UStruct*> Built;
		// Each pass builds the types whose super is not waiting. With C : B : A queued as C, B, A,
		// pass 0 builds A, pass 1 B and pass 2 C; queued as A, B, C, one pass does it. A pass that
		// builds nothing means a cycle, which the check stops. A type must be queued once, as the
		// loop compares the two counts.
		for (int32 Pass = 0; Built.Num() < Builds.Num(); ++Pass)
		{
			checkf(Pass <= Builds.Num(), "reflected types form a cycle of super types");
			for (FPendingBuild& Pending : Builds)
			{
				if (Built.Contains(Pending.Type))
				{
					continue;
				}
				UStruct* Super = Pending.Type->GetSuperStruct();
				// A super outside this batch counts as ready.
				const bool bSuperPending = Super != nullptr && !Built.Contains(Super) && Builds.ContainsByPredicate([Super](const FPendingBuild& Other) { return Other.Type == Super; });
				if (!bSuperPending)
				{
					Pending.Build();
					Built.Add(Pending.Type);
				}
			}
		}
		// Builds can create further reflection objects, such as functions, which need their class
		// before linking.
		FObjectInternals::ResolveClassFixups();
		for (UStruct* Type : Built)
		{
			Type->Link();
		}
	}
	GProcessing = false;
}

// CoreUObject's own classes, declared by hand.

#define IMPLEMENT_INTRINSIC_CLASS(TClass, TSuperShell, TFlags) \
	UClass* Z_ClassShell_##TClass() \
	{ \
		static UClass* Shell = Kestrane::Reflection::NewClassShell(Kestrane::Reflection::FClassParams{TEXT("/Script/CoreUObject"), TEXT(#TClass) + 1, TSuperShell, \
			sizeof(TClass), alignof(TClass), CLASS_Native | CLASS_Intrinsic | (TFlags), &TClass::Z_InternalConstructor, &TClass::AddReferencedObjects, nullptr, nullptr, nullptr, nullptr, 0, u'U'}); \
		return Shell; \
	} \
	UClass* TClass::StaticClass() { return Kestrane::Reflection::Registered(Z_ClassShell_##TClass()); } \
	void TClass::Z_InternalConstructor(const FObjectInitializer& Initializer) { ::new (Kestrane::Reflection::GetConstructionMemory(Initializer)) TClass(); } \
	static const Kestrane::Reflection::FRegistrant Z_Registrant_##TClass([] { Z_ClassShell_##TClass(); });

// The macro skips the first letter of the type name, so UObject is registered as "Object" and the
// prefix U is passed separately. The super is given as a function, called when the shell is made.
IMPLEMENT_INTRINSIC_CLASS(UObject, nullptr, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UStruct, &Z_ClassShell_UObject, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, &Z_ClassShell_UStruct, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UClass, &Z_ClassShell_UStruct, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UFunction, &Z_ClassShell_UStruct, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UEnum, &Z_ClassShell_UObject, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UPackage, &Z_ClassShell_UObject, CLASS_None)
IMPLEMENT_INTRINSIC_CLASS(UInterface, &Z_ClassShell_UObject, CLASS_Interface | CLASS_Abstract)
