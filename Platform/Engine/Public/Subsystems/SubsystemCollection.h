#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/GCObject.h"

class USubsystem;
class UClass;

/**
 * The subsystems of one owner, of one base class. Holds them against the collector while it
 * lives. Classes are visited in registration order, so subsystems are made in the same order
 * every run.
 */
class ENGINE_API FSubsystemCollectionBase : public FGCObject
{
public:
	explicit FSubsystemCollectionBase(UClass* InBaseType);
	virtual ~FSubsystemCollectionBase() override;

	/** Makes and initialises one subsystem of every non-abstract subclass of the base type that agrees to be made for NewOuter. Does nothing when already initialised. */
	void Initialize(UObject* NewOuter);
	/** Deinitialises every subsystem, last initialised first, and lets go of them. */
	void Deinitialize();

	/** For Initialize overrides: makes and initialises the subsystem of Class first; null for a class outside the base type, an abstract one, or one that declined. */
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);

	/** The subsystem of exactly this class, or null. */
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;

	const TArray<USubsystem*>& GetSubsystems() const { return Subsystems; }

	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override { return TEXT("FSubsystemCollectionBase"); }

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* BaseType = nullptr;
	UObject* Outer = nullptr;
	/** In initialisation order. */
	TArray<USubsystem*> Subsystems;
	/** Classes being initialised now: a dependency cycle is refused, not followed. */
	TArray<UClass*> Initializing;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection()
		: FSubsystemCollectionBase(TBaseType::StaticClass())
	{
	}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(TSubsystemClass::StaticClass()));
	}
};
