#pragma once

#include "CoreMinimal.h"
#include "Engine/ActorComponentTickFunction.h"
#include "Engine/EndPlayReason.h"
#include "Engine/LevelTick.h"
#include "UObject/Object.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

/**
 * A part of an actor. A component made with the actor as (or inside its) outer belongs to that
 * actor from construction on; it joins the actor's world when registered and leaves it when
 * unregistered or destroyed.
 */
UCLASS(DefaultToInstanced, abstract)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();

	/** Set bCanEverTick in the constructor to receive TickComponent. */
	FActorComponentTickFunction PrimaryComponentTick;

	/**
	 * Every frame of an unpaused world, for a registered component that can tick, has tick enabled
	 * and has begun play; after every actor's Tick of that frame, in actor order, then in the
	 * order the actor made its components.
	 */
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}

	/** Switches TickComponent on or off (only matters for a component that can ever tick). */
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.IsTickFunctionEnabled(); }

	/** The first actor in the outer chain; null for a component outside any actor. */
	AActor* GetOwner() const;

	/** The world registered with, else the owner's world. */
	virtual UWorld* GetWorld() const override;

	/** Registers with the owner's world; does nothing without one or when already registered. */
	void RegisterComponent();

	/**
	 * Joins InWorld: OnRegister, then BeginPlay when the owner has already begun play. Does nothing
	 * for a null world, a component being destroyed or one already registered with InWorld.
	 */
	void RegisterComponentWithWorld(UWorld* InWorld);

	/** Leaves the world (OnUnregister); does nothing when not registered. */
	void UnregisterComponent();

	/**
	 * Ends play, unregisters, leaves the owner (and the owner's root slot) and marks the component
	 * pending kill, so the collector frees it. bPromoteChildren: scene children move up to this
	 * component's parent instead of being detached in place. A second call does nothing.
	 */
	virtual void DestroyComponent(bool bPromoteChildren = false);

	bool IsRegistered() const { return bRegistered; }
	bool HasBegunPlay() const { return bHasBegunPlay; }
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	/** Called by the owner's BeginPlay, or at registration once the owner has begun play. */
	virtual void BeginPlay();

	/** Called by the owner's EndPlay and by DestroyComponent when play had begun. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	virtual void PostInitProperties() override;

	/** Called by DestroyComponent after EndPlay, before it unregisters. */
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

protected:
	/** Entered the world. Overrides call the base first. */
	virtual void OnRegister();

	/** Leaving the world. Overrides call the base last. */
	virtual void OnUnregister();

private:
	friend class AActor;

	/** Set while registered. */
	UWorld* WorldPrivate = nullptr;
	/** The owner, kept from construction so destruction need not walk the outer chain. */
	AActor* OwnerPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;
};
