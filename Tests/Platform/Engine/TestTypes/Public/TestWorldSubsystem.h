#pragma once

#include "CoreMinimal.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Subsystems/WorldSubsystem.h"
#include "TestLifecycleActor.h"

#include <string>
#include <vector>

#include "TestWorldSubsystem.generated.h"

/** A world subsystem that counts its calls and notes what its world held at Initialize and what the lifecycle actors had logged at Deinitialize. */
UCLASS()
class UTestWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override
	{
		bLevelAtInitialize = GetWorld() != nullptr && GetWorld()->PersistentLevel != nullptr;
		bActorsAtInitialize = bLevelAtInitialize && GetWorld()->PersistentLevel->Actors.Num() > 0;
		++Counts().Initializes;
	}
	virtual void Deinitialize() override
	{
		++Counts().Deinitializes;
		Counts().LifecycleAtDeinitialize = ATestLifecycleActor::Log();
	}

	struct FCounts
	{
		int32 Initializes = 0;
		int32 Deinitializes = 0;
		std::vector<std::string> LifecycleAtDeinitialize;
	};
	/** Of every instance; tests reset it. */
	static FCounts& Counts()
	{
		static FCounts Value;
		return Value;
	}

	bool bLevelAtInitialize = false;
	bool bActorsAtInitialize = false;
};

/** Made for game worlds only, through DoesSupportWorldType. */
UCLASS()
class UTestGameOnlyWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

protected:
	virtual bool DoesSupportWorldType(EWorldType::Type WorldType) const override { return WorldType == EWorldType::Game; }
};
