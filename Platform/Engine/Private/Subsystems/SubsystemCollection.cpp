/*
 * Creates one subsystem for each eligible class derived from the base type and owns them until
 * shutdown. Initialize walks the loaded classes, while a subsystem can pull another in early
 * through InitializeDependency; both go through AddAndInitializeSubsystem. The resulting list
 * order, dependencies first, drives the teardown.
 */
#include "Subsystems/SubsystemCollection.h"

#include "Subsystems/Subsystem.h"
#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

FSubsystemCollectionBase::FSubsystemCollectionBase(UClass* InBaseType)
	: BaseType(InBaseType)
{
}

FSubsystemCollectionBase::~FSubsystemCollectionBase() = default;

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer != nullptr)
	{
		return;
	}
	Outer = NewOuter;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		if (Class->IsChildOf(BaseType) && GetSubsystemInternal(Class) == nullptr)
		{
			AddAndInitializeSubsystem(Class);
		}
	}
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Runs in reverse, so a subsystem shuts down before the dependencies it asked for.
	for (int32 Index = Subsystems.Num() - 1; Index >= 0; --Index)
	{
		Subsystems[Index]->Deinitialize();
	}
	Subsystems.Empty();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	if (Class == nullptr || Outer == nullptr || !Class->IsChildOf(BaseType))
	{
		return nullptr;
	}
	if (USubsystem* Existing = GetSubsystemInternal(Class))
	{
		return Existing;
	}
	return AddAndInitializeSubsystem(Class);
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	for (USubsystem* Subsystem : Subsystems)
	{
		// Exact class match: asking for a base class does not find a derived subsystem.
		if (Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
	}
	return nullptr;
}

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Subsystems);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	// A class still initialising yields null, which ends cycles: A asks for B, B asks for A and
	// gets null.
	if (SubsystemClass->HasAnyClassFlags(CLASS_Abstract) || Initializing.Contains(SubsystemClass))
	{
		return nullptr;
	}
	const USubsystem* Default = Cast<USubsystem>(SubsystemClass->GetDefaultObject());
	if (Default == nullptr || !Default->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	// Listed before Initialize, so dependencies made inside it find it, and it is initialised first.
	Initializing.Add(SubsystemClass);
	Subsystem->Initialize(*this);
	Initializing.Remove(SubsystemClass);
	// Added once its Initialize has returned: if A asks for B, the list is B, A.
	Subsystems.Add(Subsystem);
	return Subsystem;
}
