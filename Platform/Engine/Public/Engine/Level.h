#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class AActor;
class UWorld;

/** A set of actors in a world: the persistent level, or an extra level streamed in. */
UCLASS()
class ENGINE_API ULevel : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * The level's actors in spawn (load) order. A destroyed actor leaves a null entry that the
	 * world removes at the end of its tick, so indices stay put while actors are scanned.
	 */
	UPROPERTY(Transient)
	TArray<AActor*> Actors;

	/** The world this level belongs to. */
	UWorld* OwningWorld = nullptr;

	/** A visible level is active: actor scans see its actors (see UWorld::IsLevelActive). The persistent level always is. */
	bool bIsVisible = true;

	bool IsPersistentLevel() const;

	virtual UWorld* GetWorld() const override { return OwningWorld; }
};
