/*
 * Runs a world from creation to teardown: its levels, the spawning and destroying of actors, the
 * frame, and the game mode with its player logins. Actors live in slots of their level's list;
 * destroying one only nulls its slot, and the end of Tick closes the gaps, so walks by index
 * survive changes. Two flags steer the rest: bBegunPlay pairs BeginPlay with EndPlay, and
 * bIsTearingDown makes spawning, adding levels and ticking refuse once DestroyWorld has started.
 */
#include "Engine/World.h"

#include "Collision/PrimitiveCollision.h"
#include "Components/SceneComponent.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Package.h"

namespace
{
	// Walks every actor of every level by index, so actors may be spawned or destroyed meanwhile.
	template <typename FunctionType>
	void ForEachActorSlot(const TArray<ULevel*>& Levels, FunctionType Function)
	{
		for (int32 LevelIndex = 0; LevelIndex < Levels.Num(); ++LevelIndex)
		{
			ULevel* Level = Levels[LevelIndex];
			if (!Level)
			{
				continue;
			}
			// Num is read afresh on each pass, so actors appended during the walk are visited too.
			for (int32 ActorIndex = 0; ActorIndex < Level->Actors.Num(); ++ActorIndex)
			{
				if (AActor* Actor = Level->Actors[ActorIndex])
				{
					Function(Actor);
				}
			}
		}
	}
}

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage)
{
	static int32 WorldCounter = 0;
	const FName Name = WorldName.IsNone() ? FName(TEXT("Untitled")) : WorldName;
	// The counter keeps generated package names apart: the first unnamed world gets
	// /Temp/Untitled_1. It does not advance when the caller brings a package.
	UPackage* Package = InWorldPackage ? InWorldPackage : CreatePackage(*FString::Printf(TEXT("/Temp/%s_%d"), *Name.ToString(), ++WorldCounter));
	UWorld* World = NewObject<UWorld>(Package, UWorld::StaticClass(), Name, RF_Transient);
	World->WorldType = InWorldType;
	// Rooting keeps the garbage collector from taking the world; DestroyWorld takes it off the
	// root again.
	World->AddToRoot();
	World->CollisionWorld = std::make_unique<FCollisionWorld>();

	ULevel* Level = NewObject<ULevel>(World, ULevel::StaticClass(), FName(TEXT("PersistentLevel")), RF_Transient);
	Level->OwningWorld = World;
	World->PersistentLevel = Level;
	World->Levels.Add(Level);
	// Subsystems start last, when the collision world and the persistent level are already there
	// for them to use.
	World->SubsystemCollection.Initialize(World);
	return World;
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	if (bIsTearingDown)
	{
		return;
	}
	// Set before anything else, so a nested call returns at once and code run by EndPlay cannot
	// spawn into the dying world.
	bIsTearingDown = true;
	if (bBegunPlay)
	{
		// Play ends first, while actors still have their components and owners.
		EndPlay(EEndPlayReason::Quit);
	}
	// Actors are taken down directly and not through DestroyActor, so OnActorDestroyed is not
	// broadcast for them here.
	ForEachActorSlot(Levels, [](AActor* Actor) {
		Actor->DestroyAllComponents();
		Actor->SetOwner(nullptr);
		Actor->MarkPendingKill();
	});
	for (ULevel* Level : Levels)
	{
		if (Level)
		{
			Level->Actors.Empty();
			Level->MarkPendingKill();
		}
	}
	Levels.Empty();
	PersistentLevel = nullptr;
	SubsystemCollection.Deinitialize();
	// Assigning a fresh manager drops the timers still pending.
	TimerManager = FTimerManager();
	RemoveFromRoot();
	MarkPendingKill();
}

bool UWorld::IsGameWorld() const
{
	// PIE counts as a game world here and as an editor world in IsEditorWorld, so the two answers
	// do not exclude each other.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview || WorldType == EWorldType::GameRPC;
}

bool UWorld::IsEditorWorld() const
{
	return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview || WorldType == EWorldType::PIE;
}

ULevel* UWorld::AddLevel(FName LevelName)
{
	// A name held by a live object in this world is refused; an object already pending kill does
	// not block it.
	if (bIsTearingDown || LevelName.IsNone() || IsValid(StaticFindObjectFast(nullptr, this, LevelName)))
	{
		return nullptr;
	}
	ULevel* Level = NewObject<ULevel>(this, ULevel::StaticClass(), LevelName, RF_Transient);
	Level->OwningWorld = this;
	Levels.Add(Level);
	return Level;
}

bool UWorld::IsLevelActive(const ULevel* Level) const
{
	// The persistent level is active whatever its visibility flag says; other levels must be
	// visible.
	return Level && Level->OwningWorld == this && (Level == PersistentLevel || Level->bIsVisible);
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// The null scale tells SpawnActorInternal to keep the root component's own scale; the
	// transform overload passes a scale that replaces it.
	return SpawnActorInternal(Class, Location ? *Location : FVector::ZeroVector, Rotation ? *Rotation : FRotator::ZeroRotator, nullptr, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	const FTransform& SpawnTransform = Transform ? *Transform : FTransform::Identity;
	const FVector Scale = SpawnTransform.GetScale3D();
	return SpawnActorInternal(Class, SpawnTransform.GetLocation(), SpawnTransform.Rotator(), &Scale, SpawnParameters);
}

// Refusals return null before any object is made. After that the order counts: create, list in the
// level, notify, set the owner, place, register components, initialise, finish spawning.
AActor* UWorld::SpawnActorInternal(UClass* Class, const FVector& Location, const FRotator& Rotation, const FVector* Scale, const FActorSpawnParameters& SpawnParameters)
{
	if (bIsTearingDown || !Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// The template must be of exactly this class; an instance of a subclass is refused as well.
	if (SpawnParameters.Template && SpawnParameters.Template->GetClass() != Class)
	{
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
	if (!Level || Level->OwningWorld != this)
	{
		return nullptr;
	}
	if (!SpawnParameters.Name.IsNone() && IsValid(StaticFindObjectFast(nullptr, Level, SpawnParameters.Name)))
	{
		return nullptr;
	}

	// A template lends its saved values only: transient state (generated components) comes from the class defaults.
	AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags, SpawnParameters.Template, /*bCopyTransientsFromClassDefaults*/ SpawnParameters.Template != nullptr);
	Level->Actors.Add(Actor);
	// Listeners get the actor before it has its owner, its place or registered components.
	OnActorPreSpawnInitialization.Broadcast(Actor);
	Actor->SetOwner(SpawnParameters.Owner);
	USceneComponent* Root = Actor->GetRootComponent();
	FTransform SpawnTransform(Rotation, Location, Scale ? *Scale : (Root ? Root->GetRelativeScale3D() : FVector(1.0f, 1.0f, 1.0f)));
	if (Root)
	{
		Root->SetWorldTransform(SpawnTransform);
		// Moved clear of what blocks the root where that is possible, else spawned where asked.
		FVector Spot;
		if (SpawnParameters.SpawnCollisionHandlingOverride == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn
			&& FPrimitiveCollision::FindSpawnSpot(*Root, Spot) && !Spot.Equals(Location, 0.0f))
		{
			// SpawnTransform is updated along with the root because FinishSpawning receives it
			// further down.
			SpawnTransform.SetLocation(Spot);
			Root->SetWorldTransform(SpawnTransform);
		}
	}
	// Registered only after the root is placed, so components enter the world at the final spot.
	Actor->RegisterAllComponents();
	Actor->PostInitializeComponents();
	if (!SpawnParameters.bDeferConstruction)
	{
		// True says the root already has this transform, so it is not set again. With
		// bDeferConstruction the caller must call FinishSpawning; until then DispatchBeginPlay
		// refuses the actor.
		Actor->FinishSpawning(SpawnTransform, true);
	}
	return Actor;
}

// Returns true also for null and for an actor already on its way out, since nothing is left to do.
// False means another world's actor, or one without authority when bNetForce is not set.
bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	if (!Actor || Actor->IsActorBeingDestroyed() || Actor->IsPendingKill())
	{
		return true;
	}
	if (Actor->GetWorld() != this)
	{
		return false;
	}
	if (!Actor->HasAuthority() && !bNetForce)
	{
		return false;
	}
	// Set before the callbacks, so a Destroy call from inside them returns early instead of
	// starting over.
	Actor->bActorIsBeingDestroyed = true;
	Actor->Destroyed();
	OnActorDestroyed.Broadcast(Actor);

	// SetOwner removes the child from Actor->Children, so the loop needs a copy. Children lose
	// their owner but are not destroyed.
	const TArray<AActor*> Children = Actor->Children;
	for (AActor* Child : Children)
	{
		if (Child)
		{
			Child->SetOwner(nullptr);
		}
	}
	Actor->SetOwner(nullptr);
	Actor->DestroyAllComponents();

	if (ULevel* Level = Actor->GetLevel())
	{
		const int32 Index = Level->Actors.Find(Actor);
		if (Index != INDEX_NONE)
		{
			// Nulled rather than removed: taking out slot 2 during a walk would move slot 3 into
			// its place and the walk would skip that actor.
			Level->Actors[Index] = nullptr;
		}
	}
	Actor->MarkPendingKill();
	return true;
}

FDelegateHandle UWorld::AddOnActorPreSpawnInitialization(const FOnActorSpawned::FDelegate& InHandler) const
{
	return OnActorPreSpawnInitialization.Add(InHandler);
}

void UWorld::RemoveOnActorPreSpawnInitialization(FDelegateHandle InHandle) const
{
	OnActorPreSpawnInitialization.Remove(InHandle);
}

FDelegateHandle UWorld::AddOnActorDestroyedHandler(const FOnActorDestroyed::FDelegate& InHandler) const
{
	return OnActorDestroyed.Add(InHandler);
}

void UWorld::RemoveOnActorDestroyedHandler(FDelegateHandle InHandle) const
{
	OnActorDestroyed.Remove(InHandle);
}

void UWorld::BeginPlay()
{
	if (bBegunPlay || bIsTearingDown)
	{
		return;
	}
	// Set before the walk so that an actor spawned by another's BeginPlay can start from
	// FinishSpawning. The walk reaches it as well, but DispatchBeginPlay ignores the repeat.
	bBegunPlay = true;
	ForEachActorSlot(Levels, [](AActor* Actor) { Actor->DispatchBeginPlay(); });
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
	if (!bBegunPlay)
	{
		return;
	}
	// Cleared first, so a nested EndPlay returns at once.
	bBegunPlay = false;
	ForEachActorSlot(Levels, [Reason](AActor* Actor) { Actor->RouteEndPlay(Reason); });
}

// Real time, network traffic and player input go on during a pause; game time, actors, components
// and timers stand still.
void UWorld::Tick(float DeltaSeconds)
{
	if (bIsTearingDown)
	{
		return;
	}
	RealTimeSeconds += DeltaSeconds;
	// Replication arrives before anything ticks, so its notifies run before this frame's timers.
	if (NetDriver)
	{
		NetDriver->TickDispatch(DeltaSeconds);
	}
	ProcessPlayerInput(DeltaSeconds);
	if (bPaused)
	{
		DeltaTimeSeconds = 0.0f;
	}
	else
	{
		TickActorsAndTimers(DeltaSeconds);
	}
	// What the actors and timers changed goes out at the end of the frame.
	if (NetDriver)
	{
		NetDriver->TickFlush(DeltaSeconds);
	}
	// Runs last, when this frame's walks by index are over and slots may shift.
	CompactActorLists();
}

void UWorld::TickActorsAndTimers(float DeltaSeconds)
{
	TimeSeconds += DeltaSeconds;
	DeltaTimeSeconds = DeltaSeconds;

	// Both lists are gathered before anything ticks, so an actor spawned during this frame first
	// ticks in the next. Playing also holds actors whose own tick is off, as their components may
	// still tick.
	TArray<AActor*> Ticking;
	TArray<AActor*> Playing;
	ForEachActorSlot(Levels, [&Ticking, &Playing](AActor* Actor) {
		if (Actor->HasActorBegunPlay() && !Actor->IsPendingKillPending())
		{
			Playing.Add(Actor);
			if (Actor->IsActorTickEnabled())
			{
				Ticking.Add(Actor);
			}
		}
	});
	// Nothing is freed during the frame, so actors destroyed by earlier ticks are still safe to test.
	for (AActor* Actor : Ticking)
	{
		// Tested again because an earlier actor's tick may have destroyed this one or ended its
		// play.
		if (!Actor->IsPendingKillPending() && Actor->HasActorBegunPlay())
		{
			Actor->Tick(DeltaSeconds);
		}
	}
	for (AActor* Actor : Playing)
	{
		if (Actor->IsPendingKillPending())
		{
			continue;
		}
		// Components made by an earlier tick join from the next frame, as a copy of the list.
		const TArray<UActorComponent*> Components = Actor->GetOwnedComponents();
		for (UActorComponent* Component : Components)
		{
			if (Component && Component->IsRegistered() && Component->HasBegunPlay() && !Component->IsBeingDestroyed() && Component->IsComponentTickEnabled())
			{
				Component->TickComponent(DeltaSeconds, LEVELTICK_All, &Component->PrimaryComponentTick);
			}
		}
	}
	// Timers fire after all actors and components, so they see this frame's results.
	TimerManager.Tick(DeltaSeconds);
}

void UWorld::CompactActorLists()
{
	for (ULevel* Level : Levels)
	{
		if (Level)
		{
			Level->Actors.RemoveAll([](const AActor* Actor) { return Actor == nullptr; });
		}
	}
}

void UWorld::ProcessPlayerInput(float DeltaSeconds)
{
	// Controllers that join during processing wait for the next frame.
	const TArray<TWeakObjectPtr<APlayerController>> Controllers = PlayerControllerList;
	for (const TWeakObjectPtr<APlayerController>& Weak : Controllers)
	{
		APlayerController* Controller = Weak.Get();
		if (Controller && Controller->IsLocalController() && Controller->HasActorBegunPlay() && !Controller->IsPendingKillPending())
		{
			Controller->ProcessPlayerInput(DeltaSeconds, bPaused);
		}
	}
}

bool UWorld::SetGameMode(UClass* GameModeClass, const FString& Options, FString& OutError)
{
	if (!GameModeClass || !GameModeClass->IsChildOf(AGameModeBase::StaticClass()))
	{
		OutError = FString::Printf(TEXT("%s is not a game mode class"), GameModeClass ? *GameModeClass->GetName() : TEXT("None"));
		return false;
	}
	// A world takes one game mode, and a client world takes none.
	if (AuthorityGameMode || NetMode == NM_Client)
	{
		OutError = AuthorityGameMode ? FString(TEXT("the world has a game mode already")) : FString(TEXT("a client world has no game mode"));
		return false;
	}
	AuthorityGameMode = Cast<AGameModeBase>(SpawnActor(GameModeClass));
	if (!AuthorityGameMode)
	{
		OutError = FString::Printf(TEXT("cannot spawn the game mode %s"), *GameModeClass->GetName());
		return false;
	}
	// InitGame reports failure only through this text, so anything left in it from before would
	// look like an error.
	OutError.Empty();
	AuthorityGameMode->InitGame(GetMapName(), Options, OutError);
	return OutError.IsEmpty();
}

APlayerController* UWorld::SpawnPlayActor(const FString& Options, FString& OutError)
{
	if (!AuthorityGameMode)
	{
		OutError = TEXT("the world has no game mode");
		return nullptr;
	}
	OutError.Empty();
	APlayerController* Controller = AuthorityGameMode->Login(Options, OutError);
	if (!Controller)
	{
		if (OutError.IsEmpty())
		{
			// Login may refuse without a reason; the caller still gets a message.
			OutError = TEXT("login refused");
		}
		return nullptr;
	}
	AuthorityGameMode->PostLogin(Controller);
	return Controller;
}

void UWorld::AddController(AController* Controller)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		// The list holds weak pointers, so it keeps no controller alive, and AddUnique makes a
		// repeated call harmless.
		PlayerControllerList.AddUnique(TWeakObjectPtr<APlayerController>(PlayerController));
	}
}

void UWorld::RemoveController(AController* Controller)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Remove(TWeakObjectPtr<APlayerController>(PlayerController));
	}
}

// Takes the first controller that still exists, local or remote; GetFirstLocalPlayerController
// also requires it to be local and not being destroyed.
APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Weak : PlayerControllerList)
	{
		if (APlayerController* Controller = Weak.Get())
		{
			return Controller;
		}
	}
	return nullptr;
}

APlayerController* UWorld::GetFirstLocalPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Weak : PlayerControllerList)
	{
		APlayerController* Controller = Weak.Get();
		if (Controller && Controller->IsLocalController() && !Controller->IsPendingKillPending())
		{
			return Controller;
		}
	}
	return nullptr;
}
