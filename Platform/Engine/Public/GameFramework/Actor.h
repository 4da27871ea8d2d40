#pragma once

#include "CoreMinimal.h"
#include "Engine/ActorTickFunction.h"
#include "Engine/EndPlayReason.h"
#include "Engine/NetMode.h"
#include "Engine/NetRole.h"
#include "Engine/TeleportType.h"
#include "UObject/CoreNet.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

class FTimerManager;
class UActorComponent;
class APlayerController;
class ULevel;
class USceneComponent;
class UWorld;
struct FHitResult;

/**
 * Something placed in a world: a set of components with a root that gives its transform. Actors
 * are made by UWorld::SpawnActor (their outer is their level) and go by Destroy. Their life:
 * construction (components from the constructor registered at spawn), the construction step
 * (OnConstruction, at the end of spawning, or at FinishSpawning for a deferred spawn), BeginPlay
 * (when the world has begun play), Tick, EndPlay, and after Destroy the collector.
 * SetActorLocation and AddActorWorldOffset sweep (see there); the other moves ignore bSweep.
 */
UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();

	/** Set bCanEverTick in the constructor to receive Tick. */
	FActorTickFunction PrimaryActorTick;

	/** Replicated to clients by the net driver. */
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bReplicates = false;

	/** Relevant to every client whatever its distance. */
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bAlwaysRelevant = false;

	/** Replicated only to the client whose player controller owns the actor (see GetNetOwningPlayer). */
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bOnlyRelevantToOwner = false;

	// Lifecycle

	/** The construction step, given the root's transform; runs once per spawn, never for a level loaded into a game world (see FMapLoader). */
	virtual void OnConstruction(const FTransform& Transform) {}

	/** Right after spawning registered the constructor's components, before the construction step. */
	virtual void PostInitializeComponents() {}

	/** Play begins for this actor. Overrides call the base, which begins play on the registered components. */
	virtual void BeginPlay();

	/** Play ends for this actor (once). Overrides call the base, which ends the components' play and clears the actor's timers. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	/** Called by Destroy after the actor is marked as being destroyed; the base routes EndPlay(Destroyed) when play had begun. */
	virtual void Destroyed();

	/** Every frame of an unpaused world, for an actor that can tick, has tick enabled and has begun play. */
	virtual void Tick(float DeltaSeconds) {}

	/**
	 * Finishes a deferred spawn: the root moves to Transform (unless bIsDefaultTransform), the
	 * construction step runs with the root's transform, then BeginPlay when the world has begun
	 * play. Does nothing for an actor that finished spawning already or is being destroyed.
	 */
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);

	/** True for an actor that exists only for the editor: a map loaded into a game world leaves it out, as a cooked game does. Asked of the class default object. */
	virtual bool IsEditorOnly() const { return false; }

	/** Destroys the actor through its world; see UWorld::DestroyActor. */
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	/** True from the start of Destroy on. */
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	/** Being destroyed or pending kill. */
	bool IsPendingKillPending() const;

	bool HasActorBegunPlay() const { return BeginPlayState == EBeginPlayState::HasBegunPlay; }

	/** True while BeginPlay runs. */
	bool IsActorBeginningPlay() const { return BeginPlayState == EBeginPlayState::BeginningPlay; }

	/** True once the construction step ran (at once for a spawn that is not deferred). */
	bool HasFinishedSpawning() const { return bHasFinishedSpawning; }

	// World

	/** The world of the actor's level; null for class defaults and templates outside a world. */
	virtual UWorld* GetWorld() const override;

	ULevel* GetLevel() const;

	/** The world's timer manager; only for actors in a world. */
	FTimerManager& GetWorldTimerManager() const;

	// Components

	USceneComponent* GetRootComponent() const { return RootComponent; }

	/** Makes Component (one of this actor's, or null) the root. False for a component of another actor. */
	bool SetRootComponent(USceneComponent* NewRootComponent);

	/** The actor's components of class T, in the order they were made. */
	template <typename T>
	void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}

	/** The first component of the class (subclasses included), in the order they were made; null when there is none. */
	UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;

	template <typename T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}

	/** Every component this actor owns, in the order they were made: a copy, so making or destroying components while walking it is safe. */
	TArray<UActorComponent*> GetOwnedComponents() const;

	/** Registers every owned component that is not registered yet, the root first. */
	void RegisterAllComponents();

	/** Unregisters every registered component. */
	void UnregisterAllComponents();

	/** Bookkeeping of UActorComponent: a component joins its owner when made and leaves when destroyed. */
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// Transform (through the root component; without one the actor stands at the identity)

	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	const FTransform& GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;

	/**
	 * The setters return false (and do nothing) without a root component. With bSweep, a root
	 * primitive's simple shape, turned as the root is, sweeps to the new location and stops at the
	 * first blocking hit, passing through the actor's own components; OutSweepHitResult gets the
	 * hit, or no hit with Time 1. A root without a shape body (a scene root, a mesh, collision off)
	 * moves without sweeping.
	 */
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	/** cm/s; actors that move themselves say (a pawn: its movement's velocity); zero here. */
	virtual FVector GetVelocity() const { return FVector::ZeroVector; }
	/** SetActorLocation to the location plus DeltaLocation, sweeping alike. */
	void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Ownership, ticking, visibility, collision

	AActor* GetOwner() const { return Owner; }

	/** Sets the owner (null clears it); an owner chain that would loop back to this actor is refused. */
	virtual void SetOwner(AActor* NewOwner);

	/** Switches Tick on or off (only matters for an actor that can ever tick). */
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const;

	/** Hides or shows every component of the actor in the rendered picture; collision stays, as in the engine. */
	void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }

	/** Off takes every component of the actor out of the collision world. */
	void SetActorEnableCollision(bool bNewActorEnableCollision);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	// Networking

	/** Authority for every actor this machine spawned or loaded, until the net driver says otherwise. */
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	bool HasAuthority() const { return Role == ROLE_Authority; }
	/** For the net driver (and tests): sets the local role. */
	void SetRole(ENetRole InRole) { Role = InRole; }
	/**
	 * For the net driver: with bRemoteOwned, the copy on this machine becomes the remote one of an
	 * actor whose authority is elsewhere (local and remote roles swap). Once per actor; later calls
	 * do nothing.
	 */
	void ExchangeNetRoles(bool bRemoteOwned);
	/** Loaded with its level (so present on every machine and matched by name), not spawned at run time. */
	bool IsNetStartupActor() const { return bNetStartup; }
	/** Also sets the remote role: simulated proxy when replicated, none otherwise. */
	void SetReplicates(bool bInReplicates);
	bool GetIsReplicated() const { return bReplicates; }
	/** The world's net mode; standalone outside a world. */
	ENetMode GetNetMode() const;
	/**
	 * The properties the net driver replicates from the server's copy to every client's:
	 * overrides call the base, then DOREPLIFETIME(Class, Member) for each (Net/UnrealNetwork.h).
	 * The base registers nothing.
	 */
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const {}
	/** The player controller at the end of the owner chain (the actor itself when it is one), or null: the player whose connection owns the actor. */
	APlayerController* GetNetOwningPlayer() const;
	/**
	 * Remote functions (Server, Client) run where the world's net driver says; without a net
	 * driver, and for every other function, here and now.
	 */
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	/** Hands the call to the world's net driver; false without one. */
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	/** The remote role follows bReplicates as the constructor left it. */
	virtual void PostInitProperties() override;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	friend class UWorld;
	friend struct FMapLoader;

	/**
	 * FinishSpawning without the construction step or BeginPlay: for actors of a level loaded into a
	 * game world, which begin play once the whole level exists. They are net startup actors; in a
	 * client world a replicated one gives up its authority here, before its BeginPlay.
	 */
	void FinishLoadedSpawning(const FTransform& Transform);

	enum class EBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	/** Calls BeginPlay once, for an actor that finished spawning and is not being destroyed. */
	void DispatchBeginPlay();

	/** Calls EndPlay once, for an actor whose play began. */
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

	/** Marks every owned component destroyed and pending kill, after unregistering it. */
	void DestroyAllComponents();

	USceneComponent* RootComponent = nullptr;
	/** In the order they were made; a set, so that a component joins and leaves in the same time however many the actor has. */
	TSet<UActorComponent*> OwnedComponents;
	AActor* Owner = nullptr;
	/** Actors whose owner this actor is. */
	TArray<AActor*> Children;

	ENetRole Role = ROLE_Authority;
	ENetRole RemoteRole = ROLE_None;
	EBeginPlayState BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	bool bActorIsBeingDestroyed = false;
	bool bHasFinishedSpawning = false;
	bool bHidden = false;
	bool bActorEnableCollision = true;
	bool bNetStartup = false;
	bool bExchangedRoles = false;
};
