#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

/** An object whose lifetime follows its owner's (a game instance's): made and torn down by a subsystem collection. */
UCLASS(abstract)
class ENGINE_API USubsystem : public UObject
{
	GENERATED_BODY()

public:
	/** Asked of the class default object before one is made for Outer; true unless overridden. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }

	/** Called once after creation; Collection.InitializeDependency makes another subsystem first. */
	virtual void Initialize(FSubsystemCollectionBase& Collection) {}

	/** Called once when the owner goes, in reverse order of initialisation. */
	virtual void Deinitialize() {}
};
