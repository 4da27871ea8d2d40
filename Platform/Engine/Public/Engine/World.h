#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "CollisionWorld.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionObjectQueryParams.h"
#include "Engine/ActorSpawnParameters.h"
#include "Engine/EndPlayReason.h"
#include "Engine/NetMode.h"
#include "Engine/WorldNetDriver.h"
#include "Engine/WorldType.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "TimerManager.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "World.generated.h"

class AActor;
class AController;
class AGameModeBase;
class APawn;
class UGameInstance;
class UPackage;
class APlayerController;
class ULevel;
struct FHitResult;
class UMaterialParameterCollection;
class UMaterialParameterCollectionInstance;

/** Walks a world's player controllers in the order they joined: `for (auto It = World->GetPlayerControllerIterator(); It; ++It) { APlayerController* PC = It->Get(); }` (null for one that went). */
using FConstPlayerControllerIterator = TArray<TWeakObjectPtr<APlayerController>>::TConstIterator;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorDestroyed, AActor*);

/**
 * A world: its levels with their actors, game time, timers and play state. A live world (from
 * CreateWorld until DestroyWorld) is in the collector's root set and keeps its levels, their
 * actors and the actors' components alive.
 */
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Makes a live world of the given type with an empty persistent level, named WorldName
	 * ("Untitled" when none) in InWorldPackage (the engine loop gives a map's world the package of
	 * the map's long package name), else in a new package of its own ("/Temp/<Name>_<n>"). Play has
	 * not begun; net mode standalone. bInformEngineOfWorld is kept for the engine's signature:
	 * every live world is known here.
	 */
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld = true, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr);

	/**
	 * Ends play (EEndPlayReason::Quit) if it is still on, unregisters every component, marks the
	 * world, its levels, actors and components pending kill and takes the world out of the root
	 * set; the next collection frees them. Does nothing the second time. The parameters are kept
	 * for the engine's signature.
	 */
	void DestroyWorld(bool bInformEngineOfWorld = true, UWorld* NewWorld = nullptr);

	EWorldType::Type WorldType = EWorldType::None;

	/** What the editor puts in front of the package names of levels played in the editor; empty in a game, where removing it changes nothing. */
	FString StreamingLevelsPrefix;

	/** The level every world has; spawned actors go here unless told otherwise. */
	ULevel* PersistentLevel = nullptr;

	/** Game, PIE, GamePreview and GameRPC worlds. */
	bool IsGameWorld() const;
	/** Editor, EditorPreview and PIE worlds. */
	bool IsEditorWorld() const;
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }

	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	/** For the net driver (and tests): the world's part in a networked game. */
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
	/** The net driver serving or joining this world, or null (standalone). */
	IWorldNetDriver* GetNetDriver() const { return NetDriver; }
	/** For the net driver: attaches it (null detaches); the world does not own it. */
	void SetNetDriver(IWorldNetDriver* InNetDriver) { NetDriver = InNetDriver; }

	// Levels

	/** The persistent level first, then the extra levels in the order they were added. */
	const TArray<ULevel*>& GetLevels() const { return Levels; }
	int32 GetNumLevels() const { return Levels.Num(); }
	ULevel* GetLevel(int32 Index) const { return Levels[Index]; }
	ULevel* GetCurrentLevel() const { return PersistentLevel; }

	/** Adds an extra (streamed-in) level, visible and so active at once; null when a live object of the world has the name. */
	ULevel* AddLevel(FName LevelName);

	/** Whether actor scans and ticks see this level's actors: the persistent level, or a visible level of this world. */
	bool IsLevelActive(const ULevel* Level) const;

	// Spawning and destruction

	/**
	 * Spawns an actor of Class (a non-abstract actor class) at Location and Rotation (origin and
	 * zero when null), keeping the root's own scale. The actor joins its level's actor list at once
	 * and its constructor's components are registered; unless bDeferConstruction, the construction
	 * step follows and, when play has begun, BeginPlay. Null for a missing, abstract or non-actor
	 * class, a template of another class, a name a live object of the level uses, or a world
	 * being torn down.
	 */
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	/** SpawnActor at a full transform (scale included); the identity when null. */
	AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}

	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}

	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}

	template <class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}

	template <class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	/** SpawnActor with deferred construction: finish it with AActor::FinishSpawning. */
	template <class T>
	T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr, ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters SpawnParameters;
		SpawnParameters.Owner = Owner;
		SpawnParameters.Instigator = Instigator;
		SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		SpawnParameters.bDeferConstruction = true;
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	/**
	 * Destroys an actor: marks it as being destroyed (actor scans skip it from then on), calls its
	 * Destroyed (which ends its play), lets go of its owner and owned actors, destroys its
	 * components, takes it out of its level's list and marks it pending kill. True when the actor
	 * is gone or going; a second call does nothing. False (and nothing happens) for an actor
	 * without authority unless bNetForce.
	 */
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	/**
	 * Called with every actor as it joins its level's list, before its components register and
	 * before its construction step, so what runs during its construction already finds it (as actor
	 * scans do). Actors of a loaded map come through SpawnActor and are announced alike.
	 */
	FDelegateHandle AddOnActorPreSpawnInitialization(const FOnActorSpawned::FDelegate& InHandler) const;
	void RemoveOnActorPreSpawnInitialization(FDelegateHandle InHandle) const;

	/** Called with every actor that DestroyActor destroys, after its Destroyed and before its components go. */
	FDelegateHandle AddOnActorDestroyedHandler(const FOnActorDestroyed::FDelegate& InHandler) const;
	void RemoveOnActorDestroyedHandler(FDelegateHandle InHandle) const;

	// Play and time

	/**
	 * Begins play: from now on HasBegunPlay is true and every actor of every level that finished
	 * spawning (and is not being destroyed) gets BeginPlay, in actor list order; actors that finish
	 * spawning later begin play then. Does nothing when play has begun.
	 */
	void BeginPlay();

	bool HasBegunPlay() const { return bBegunPlay; }

	/** Ends play for every actor that began it, in actor list order; HasBegunPlay becomes false. */
	void EndPlay(EEndPlayReason::Type Reason);

	/**
	 * One frame: real time advances by DeltaSeconds; the net driver receives (replicated values
	 * and their notifies, so before this frame's timers); every local player controller
	 * processes its input (also while paused, see APlayerController::ProcessPlayerInput); unless
	 * paused, game time advances, then the actors that can tick, have tick enabled, began play
	 * before this frame's ticks and are not being destroyed tick in actor list order, then the
	 * components of those actors (and of actors that do not tick) that can tick, in actor order
	 * and the order each actor made them, so a pawn moves after its own Tick; then the timers;
	 * the net driver sends what changed (after the actor ticks and timers). Then destroyed actors
	 * leave the level lists.
	 */
	void Tick(float DeltaSeconds);

	/** Game time since the world was made, seconds (stands still while paused). */
	float GetTimeSeconds() const { return static_cast<float>(TimeSeconds); }
	float GetRealTimeSeconds() const { return static_cast<float>(RealTimeSeconds); }
	/** The last frame's game delta (0 while paused). */
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }

	bool IsPaused() const { return bPaused; }
	/** Where pausing the game ends up: stops game time, actor ticks and timers. */
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }

	FTimerManager& GetTimerManager() const { return TimerManager; }

	/** True from the start of DestroyWorld on. */
	bool IsTearingDown() const { return bIsTearingDown; }

	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Game framework

	/**
	 * Makes the world's game mode (only with authority: not in a client world) and runs its
	 * InitGame with the map name and Options; call before play begins. False with OutError for a
	 * class that is not a game mode, a world that has one already, a client world, or an error
	 * InitGame reports.
	 */
	bool SetGameMode(UClass* GameModeClass, const FString& Options, FString& OutError);
	/** The game mode; null in a client world and before SetGameMode. */
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }

	/** The game instance playing this world (set by the engine loop); null for a world made on its own. */
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }

	/** A local player joins through the game mode (Login, PostLogin); null with OutError without a game mode or when Login refuses. */
	APlayerController* SpawnPlayActor(const FString& Options, FString& OutError);

	/** For player controllers, as they are made and go. */
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);

	FConstPlayerControllerIterator GetPlayerControllerIterator() const { return PlayerControllerList.CreateConstIterator(); }
	int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
	/** The first player controller that joined and is still there; null when none. */
	APlayerController* GetFirstPlayerController() const;
	/** The first of them that is local to this machine (not one serving a remote connection); null when none. */
	APlayerController* GetFirstLocalPlayerController() const;

	// Collision (OutHit is reset, then filled when something blocks; see FCollisionWorld for hits at the very ends)

	/** The first hit on the segment of a body that blocks TraceChannel (the trace blocks every object type). */
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	/** The first hit on the segment of a body whose object type is in the set, whatever its responses; none for an empty set. */
	bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	/** The first hit of CollisionShape, turned by Rot, moved from Start to End, on bodies that block TraceChannel. */
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

	/** The bodies of the registered primitives; null for a world not made by CreateWorld. */
	FCollisionWorld* GetCollisionWorld() const { return CollisionWorld.get(); }

	// Content

	/** The short name of the map loaded into the world ("Demo" for "/Game/Maps/Demo"); the world's own name until one is. */
	FString GetMapName() const { return MapName.IsEmpty() ? GetName() : MapName; }
	/** For the map loader. */
	void SetMapName(const FString& InMapName) { MapName = InMapName; }

	// Subsystems

	/** The world's subsystem of exactly this class; null when it declined this world, or before CreateWorld made them and after DestroyWorld. */
	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>();
	}

	/** The world's subsystems in initialisation order. */
	const TArray<USubsystem*>& GetSubsystems() const { return SubsystemCollection.GetSubsystems(); }

	/** The world's values of a parameter collection, made from the collection's defaults on first use; null for a null collection. */
	UMaterialParameterCollectionInstance* GetParameterCollectionInstance(const UMaterialParameterCollection* Collection);

private:
	friend class AActor;

	AActor* SpawnActorInternal(UClass* Class, const FVector& Location, const FRotator& Rotation, const FVector* Scale, const FActorSpawnParameters& SpawnParameters);

	/** The unpaused part of Tick: game time, actor and component ticks, timers. */
	void TickActorsAndTimers(float DeltaSeconds);

	/** Input processing of every local player controller, before the actors tick. */
	void ProcessPlayerInput(float DeltaSeconds);

	/** Removes the null entries destroyed actors left in the level lists. */
	void CompactActorLists();

	UPROPERTY(Transient)
	TArray<ULevel*> Levels;

	UPROPERTY(Transient)
	TArray<UMaterialParameterCollectionInstance*> ParameterCollectionInstances;

	FString MapName;

	UPROPERTY(Transient)
	AGameModeBase* AuthorityGameMode = nullptr;

	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;

	/** Not a reference the collector follows: the game instance is in the root set while it plays worlds. */
	UGameInstance* OwningGameInstance = nullptr;

	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;

	mutable FOnActorSpawned OnActorPreSpawnInitialization;
	mutable FOnActorDestroyed OnActorDestroyed;
	mutable FTimerManager TimerManager;
	std::unique_ptr<FCollisionWorld> CollisionWorld;
	double TimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.0f;
	IWorldNetDriver* NetDriver = nullptr;
	ENetMode NetMode = NM_Standalone;
	bool bBegunPlay = false;
	bool bPaused = false;
	bool bIsTearingDown = false;
};
