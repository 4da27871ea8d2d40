/*
 * Implements the life of a UObject from construction to unlinking. Construct allocates memory,
 * pushes an FObjectInitializer and runs the class constructor; the UObject base constructor reads
 * that initializer, takes an index in GUObjectArray and enters the object in the name hash and its
 * outer's list of inners. Unhash undoes the last two, and the destructor gives the index back.
 * Path and lookup functions walk the outer chain, the inner list or the hash, while root and
 * pending-kill state sits in the object's array item, where the garbage collector reads it.
 */
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/GarbageCollection.h"
#include "ObjectInternals.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY(LogUObject);

namespace
{
	struct FNameKey
	{
		const UObject* Outer;
		FName Name;
		bool operator==(const FNameKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
	};

	struct FNameKeyHash
	{
		size_t operator()(const FNameKey& Key) const
		{
			return std::hash<const void*>()(Key.Outer) ^ (static_cast<size_t>(GetTypeHash(Key.Name)) * 0x9E3779B97F4A7C15ull);
		}
	};

	/** Names are unique below an outer, so (outer, name) finds one object. Never destroyed. */
	std::unordered_map<FNameKey, UObject*, FNameKeyHash>& NameHash()
	{
		static auto* Hash = new std::unordered_map<FNameKey, UObject*, FNameKeyHash>();
		return *Hash;
	}

	// Top of a stack linked through Previous. When a constructor makes another object, the nested
	// initializer covers the outer one and popping uncovers it again.
	FObjectInitializer* GCurrentInitializer = nullptr;

	struct FClassFixup
	{
		UObject* Object;
		UClass* (*ClassShell)();
	};

	TArray<FClassFixup>& ClassFixups()
	{
		static auto* Fixups = new TArray<FClassFixup>();
		return *Fixups;
	}
}

namespace Kestrane::Reflection
{
	bool GHasPendingRegistrations = false;
}

namespace Kestrane::Private
{
	FUObjectItem& FObjectInternals::Item(const UObject* Object)
	{
		return *GUObjectArray.IndexToObject(Object->InternalIndex);
	}

	void FObjectInternals::PushInitializer(FObjectInitializer& Initializer)
	{
		Initializer.Previous = GCurrentInitializer;
		GCurrentInitializer = &Initializer;
	}

	void FObjectInternals::PopInitializer(FObjectInitializer& Initializer)
	{
		check(GCurrentInitializer == &Initializer);
		GCurrentInitializer = Initializer.Previous;
	}

	FObjectInitializer* FObjectInternals::CurrentInitializer()
	{
		return GCurrentInitializer;
	}

	void FObjectInternals::QueueClassFixup(UObject* Object, UClass* (*ClassShell)())
	{
		ClassFixups().Add({Object, ClassShell});
		Kestrane::Reflection::GHasPendingRegistrations = true;
	}

	bool FObjectInternals::ResolveClassFixups()
	{
		bool bAny = false;
		while (ClassFixups().Num() > 0)
		{
			// The list is moved out before the walk because a ClassShell call may queue further
			// fixups. Those land in the live list, not in the one being iterated, and the while
			// loop picks them up on its next round.
			TArray<FClassFixup> Fixups = MoveTemp(ClassFixups());
			ClassFixups().Reset();
			for (const FClassFixup& Fixup : Fixups)
			{
				Fixup.Object->ClassPrivate = Fixup.ClassShell();
			}
			bAny = true;
		}
		return bAny;
	}

	UObject* FObjectInternals::Construct(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, UObject* Template, bool bCopyTransientsFromClassDefaults)
	{
		checkf(Class->ClassConstructor != nullptr, "the class has no constructor");
		// The size comes from the class, so the memory holds the most derived part as well as the
		// UObject base.
		void* Memory = ::operator new(static_cast<size_t>(Class->GetPropertiesSize()), std::align_val_t(static_cast<size_t>(Class->GetMinAlignment())));
		FObjectInitializer Initializer;
		Initializer.Memory = Memory;
		// No object exists here yet. The cast only records the address, which InitFromInitializer
		// later compares with its own this pointer.
		Initializer.Obj = reinterpret_cast<UObject*>(Memory);
		Initializer.Class = Class;
		Initializer.Outer = Outer;
		Initializer.Name = Name;
		Initializer.Flags = Flags;
		Initializer.Template = Template;
		Initializer.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
		PushInitializer(Initializer);
		Class->ClassConstructor(Initializer);
		// Popped before the template copy and PostInitProperties, so an object made from there
		// does not run under this finished initializer.
		PopInitializer(Initializer);
		UObject* Object = Initializer.Obj;
		checkf(Object->InternalIndex != INDEX_NONE, "a class constructor did not construct its UObject base");
		if (Template != nullptr)
		{
			CopyPropertiesFromTemplate(Object, Template, bCopyTransientsFromClassDefaults);
		}
		Object->PostInitProperties();
		return Object;
	}

	void FObjectInternals::Unhash(UObject* Object)
	{
		// An object can arrive here twice: the collector unlinks it first, and its destructor
		// calls again. The flag turns the second call into a no-op, which matters because the
		// outer may have been freed in between.
		if (!Object->bHashed)
		{
			return;
		}
		Object->bHashed = false;
		auto& Hash = NameHash();
		const auto Found = Hash.find(FNameKey{Object->OuterPrivate, Object->NamePrivate});
		// A later object with the same outer and name overwrites the hash entry, so the entry is
		// erased only if it still belongs to this object.
		if (Found != Hash.end() && Found->second == Object)
		{
			Hash.erase(Found);
		}
		// Closes the gap in the outer's doubly linked list. With inners A, B, C, removing B links
		// A to C and C back to A; removing A instead makes B the outer's FirstInner.
		if (UObject* Outer = Object->OuterPrivate)
		{
			(Object->PrevSibling ? Object->PrevSibling->NextSibling : Outer->FirstInner) = Object->NextSibling;
			(Object->NextSibling ? Object->NextSibling->PrevSibling : Outer->LastInner) = Object->PrevSibling;
			Object->PrevSibling = nullptr;
			Object->NextSibling = nullptr;
		}
		// The inners of an object being freed are freed with it; they must not point back into it.
		for (UObject* Inner = Object->FirstInner; Inner != nullptr;)
		{
			// Next is read before the links are cleared, or the walk would stop after one inner.
			// An inner unhashed later still writes to its outer's list ends, so the outer's memory
			// has to exist until all of them are unhashed.
			UObject* Next = Inner->NextSibling;
			Inner->PrevSibling = nullptr;
			Inner->NextSibling = nullptr;
			Inner = Next;
		}
		Object->FirstInner = nullptr;
		Object->LastInner = nullptr;
	}

	void FObjectInternals::RenameInPlace(UObject* Object, FName NewName)
	{
		auto& Hash = NameHash();
		// The old key is built from NamePrivate, so it must be erased before the name changes. The
		// sibling list needs no update because the outer stays the same.
		Hash.erase(FNameKey{Object->OuterPrivate, Object->NamePrivate});
		Object->NamePrivate = NewName;
		Hash[FNameKey{Object->OuterPrivate, NewName}] = Object;
	}

	void FObjectInternals::DestroyAndFree(UObject* Object)
	{
		// Read while the object still exists, since its class pointer is gone after the
		// destructor. Aligned delete must be given the alignment used for the allocation.
		const size_t Alignment = static_cast<size_t>(Object->GetClass()->GetMinAlignment());
		Object->~UObject();
		::operator delete(static_cast<void*>(Object), std::align_val_t(Alignment));
	}

	UObject* FindObjectInOuter(const UObject* Outer, FName Name)
	{
		auto& Hash = NameHash();
		const auto Found = Hash.find(FNameKey{Outer, Name});
		return Found != Hash.end() ? Found->second : nullptr;
	}
}

using Kestrane::Private::FObjectInternals;

FObjectInitializer& FObjectInitializer::Get()
{
	FObjectInitializer* Current = FObjectInternals::CurrentInitializer();
	checkf(Current != nullptr, "objects are made with NewObject: no object is being constructed");
	return *Current;
}

UObject::UObject()
{
	// A constructor without parameters finds its initializer on the stack, so subclasses need not
	// pass one along. With no construction running, Get fails its check.
	InitFromInitializer(FObjectInitializer::Get());
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	InitFromInitializer(ObjectInitializer);
}

void UObject::InitFromInitializer(const FObjectInitializer& Initializer)
{
	// Catches objects made on the stack or by plain new. It also requires the UObject base to
	// start at the very address that was allocated.
	checkf(static_cast<void*>(this) == FObjectInternals::GetMemory(Initializer), "a UObject was constructed outside NewObject, or with another object's initializer");
	ObjectFlags = Initializer.Flags;
	ClassPrivate = Initializer.Class;
	NamePrivate = Initializer.Name;
	OuterPrivate = Initializer.Outer;
	InternalIndex = GUObjectArray.AllocateIndex(this);
	NameHash()[FNameKey{OuterPrivate, NamePrivate}] = this;
	bHashed = true;
	// New inners go to the tail, so walking from FirstInner visits them in order of creation. The
	// first inner becomes both ends of the list.
	if (OuterPrivate != nullptr)
	{
		PrevSibling = OuterPrivate->LastInner;
		(PrevSibling ? PrevSibling->NextSibling : OuterPrivate->FirstInner) = this;
		OuterPrivate->LastInner = this;
	}
}

UObject::~UObject()
{
	FObjectInternals::Unhash(this);
	GUObjectArray.FreeIndex(InternalIndex);
	InternalIndex = INDEX_NONE;
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	UObject* Outer = OuterPrivate;
	if (Outer != nullptr && Outer != StopOuter)
	{
		// The outer's path is built first and this name appended. For package P holding A, which
		// holds B, which holds C, the path of C is P.A:B.C: the colon follows only an object that
		// sits directly in a package. StopOuter is left out, so with StopOuter P the same object
		// gives A:B.C if P is a package.
		Result = Outer->GetPathName(StopOuter);
		const bool bOuterIsPackage = Outer->IsA(UPackage::StaticClass());
		const bool bOuterOuterIsPackage = Outer->GetOuter() != nullptr && Outer->GetOuter()->IsA(UPackage::StaticClass());
		Result += !bOuterIsPackage && bOuterOuterIsPackage ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
	return ClassPrivate->GetName() + TEXT(" ") + GetPathName(StopOuter);
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate != nullptr)
	{
		Top = Top->OuterPrivate;
	}
	// The cast is unchecked and relies on the chain ending in a package. An object with no outer
	// is its own top.
	return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = OuterPrivate; Outer != nullptr; Outer = Outer->OuterPrivate)
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	// The search starts at the outer, so an object is not in itself.
	for (UObject* Outer = OuterPrivate; Outer != nullptr; Outer = Outer->OuterPrivate)
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	// ClassPrivate can be null for a reflection object whose class fixup has not been resolved.
	return SomeBase != nullptr && ClassPrivate != nullptr && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// The object and its whole outer chain are tested, so a subobject of a template counts as a
	// template too.
	for (const UObject* Object = this; Object != nullptr; Object = Object->OuterPrivate)
	{
		if (Object->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

void UObject::AddToRoot()
{
	FObjectInternals::Item(this).Flags |= EInternalObjectFlags::RootSet;
}

void UObject::RemoveFromRoot()
{
	FObjectInternals::Item(this).Flags &= ~EInternalObjectFlags::RootSet;
}

bool UObject::IsRooted() const
{
	return (FObjectInternals::Item(this).Flags & EInternalObjectFlags::RootSet) != EInternalObjectFlags::None;
}

void UObject::MarkPendingKill()
{
	// Rooting wins over pending kill when the collector marks, so a rooted object would stay alive
	// while references to it were being cleared.
	checkf(!IsRooted(), "a rooted object cannot be marked pending kill");
	FObjectInternals::Item(this).Flags |= EInternalObjectFlags::PendingKill;
}

void UObject::ClearPendingKill()
{
	FObjectInternals::Item(this).Flags &= ~EInternalObjectFlags::PendingKill;
}

bool UObject::IsPendingKill() const
{
	return (FObjectInternals::Item(this).Flags & EInternalObjectFlags::PendingKill) != EInternalObjectFlags::None;
}

bool UObject::IsUnreachable() const
{
	return (FObjectInternals::Item(this).Flags & EInternalObjectFlags::Unreachable) != EInternalObjectFlags::None;
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
	// CollectGarbage checks this flag right after the call, so an override has to call the base
	// version.
	SetFlags(RF_BeginDestroyed);
}

void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}

UWorld* UObject::GetWorld() const
{
	// Climbs one outer at a time. This version holds no world itself, so a non-null result has to
	// come from an override further up; default objects and outers that have begun destruction end
	// the climb with null.
	if (OuterPrivate != nullptr && !HasAnyFlags(RF_ClassDefaultObject) && !OuterPrivate->HasAnyFlags(RF_BeginDestroyed))
	{
		return OuterPrivate->GetWorld();
	}
	return nullptr;
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate->FindFunctionByName(InName);
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	if (Function == nullptr)
	{
		UE_LOG(LogUObject, Fatal, TEXT("%s has no function %s"), *GetFullName(), *InName.ToString());
	}
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	checkf(Function != nullptr, "ProcessEvent needs a function");
	const int32 Callspace = GetFunctionCallspace(Function, nullptr);
	// Callspace is a set of bits, so one call may go out remotely and also run here, remote first.
	// The base GetFunctionCallspace answers Local, which leaves just the direct invocation.
	if (Callspace & FunctionCallspace::Remote)
	{
		CallRemoteFunction(Function, Parms, nullptr, nullptr);
	}
	if (Callspace & FunctionCallspace::Local)
	{
		Function->Invoke(this, Parms);
	}
}

int32 UObject::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	return FunctionCallspace::Local;
}

bool UObject::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	return false;
}

void* UObject::GetInterfaceAddress(const UClass* InterfaceClass)
{
	// Each class lists its own interfaces, so the superclasses are searched as well. The first
	// entry for InterfaceClass settles the result, and one without a cast function gives null.
	for (const UClass* Class = ClassPrivate; Class != nullptr; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (Interface.Class == InterfaceClass)
			{
				return Interface.CastToInterface ? Interface.CastToInterface(this) : nullptr;
			}
		}
	}
	return nullptr;
}

const void* UObject::GetInterfaceAddress(const UClass* InterfaceClass) const
{
	return const_cast<UObject*>(this)->GetInterfaceAddress(InterfaceClass);
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
	UObject* Found = Kestrane::Private::FindObjectInOuter(this, ToFind);
	// The name lookup finds any direct inner, so the flag is needed to reject objects that merely
	// share the outer.
	return Found != nullptr && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const
{
	// Looks at direct inners only and appends, leaving what the caller's array already held.
	for (UObject* Inner = FirstInner; Inner != nullptr; Inner = Inner->NextSibling)
	{
		if (Inner->HasAnyFlags(RF_DefaultSubObject))
		{
			OutDefaultSubobjects.Add(Inner);
		}
	}
}

bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->IsPendingKill();
}
