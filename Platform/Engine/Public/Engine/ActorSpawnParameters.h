#pragma once

#include "CoreMinimal.h"
#include "Engine/SpawnActorCollisionHandlingMethod.h"
#include "UObject/ObjectMacros.h"

class AActor;
class APawn;
class ULevel;

/** Options of UWorld::SpawnActor. */
struct FActorSpawnParameters
{
	/** Name of the new actor in its level; none = a unique generated name. A name in use fails the spawn. */
	FName Name;

	/** An actor of the spawned class whose reflected property values the new actor starts with. */
	AActor* Template = nullptr;

	AActor* Owner = nullptr;

	/** Kept for the engine's signature until pawns exist. */
	APawn* Instigator = nullptr;

	/** The level to spawn into; null = the world's current (persistent) level. */
	ULevel* OverrideLevel = nullptr;

	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;

	/** Leaves the actor unconstructed until AActor::FinishSpawning. */
	bool bDeferConstruction = false;

	/** Kept for the engine's signature: spawning never fails for collision here. */
	bool bNoFail = false;

	/** Flags the new actor object gets. */
	EObjectFlags ObjectFlags = RF_NoFlags;
};
