/*
 * Implements the actor: its life from spawning to destruction, its components, its owner, its
 * network roles and its place in the world. FinishSpawning or the world's BeginPlay leads to
 * DispatchBeginPlay, and RouteEndPlay undoes it; BeginPlayState keeps the two paired. The actor
 * stores no transform of its own: reads and moves go to the root component. Loops that may add or
 * remove components walk a copy of OwnedComponents.
 */
#include "GameFramework/Actor.h"

#include "Collision/PrimitiveCollision.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Engine/WorldNetDriver.h"
#include "GameFramework/PlayerController.h"
#include "Rendering/PrimitiveSceneBridge.h"
#include "TimerManager.h"
#include "UObject/GarbageCollection.h"

AActor::AActor() = default;

void AActor::PostInitProperties()
{
	Super::PostInitProperties();
	// Done after the properties are initialised, so a bReplicates value set by the class or a
	// template is seen.
	RemoteRole = bReplicates ? ROLE_SimulatedProxy : ROLE_None;
}

void AActor::SetReplicates(bool bInReplicates)
{
	bReplicates = bInReplicates;
	RemoteRole = bInReplicates ? ROLE_SimulatedProxy : ROLE_None;
}

void AActor::ExchangeNetRoles(bool bRemoteOwned)
{
	// The flag allows a single swap, since a second one would put the roles back.
	if (bRemoteOwned && !bExchangedRoles)
	{
		Swap(Role, RemoteRole);
		bExchangedRoles = true;
	}
}

APlayerController* AActor::GetNetOwningPlayer() const
{
	// SetOwner refuses loops, so the chain ends.
	const AActor* Top = this;
	// Starts at the actor itself, so a player controller without an owner is its own owning
	// player. If the topmost owner is not a player controller, the result is null.
	while (Top->Owner)
	{
		Top = Top->Owner;
	}
	return Cast<APlayerController>(const_cast<AActor*>(Top));
}

int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	const UWorld* World = GetWorld();
	IWorldNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
	// Without a net driver, or for a function not marked for the network, the call runs locally;
	// otherwise the driver decides.
	if (Driver == nullptr || !Function->HasAnyFunctionFlags(FUNC_Net))
	{
		return FunctionCallspace::Local;
	}
	return Driver->GetFunctionCallspace(this, Function);
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	const UWorld* World = GetWorld();
	IWorldNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
	return Driver != nullptr && Driver->ProcessRemoteFunction(this, Function, Parms);
}

UWorld* AActor::GetWorld() const
{
	const ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld : nullptr;
}

ULevel* AActor::GetLevel() const
{
	return GetTypedOuter<ULevel>();
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	checkf(World, "GetWorldTimerManager on an actor outside a world");
	return World->GetTimerManager();
}

ENetMode AActor::GetNetMode() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

bool AActor::IsPendingKillPending() const
{
	return bActorIsBeingDestroyed || IsPendingKill();
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// Repeated calls count as success. A live actor outside any world cannot be destroyed and
	// gives false.
	if (bActorIsBeingDestroyed || IsPendingKill())
	{
		return true;
	}
	UWorld* World = GetWorld();
	return World ? World->DestroyActor(this, bNetForce, bShouldModifyLevel) : false;
}

void AActor::BeginPlay()
{
	// Components registered during a component's BeginPlay join the list; walk a copy.
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay() && !Component->IsBeingDestroyed())
		{
			Component->BeginPlay();
		}
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
	if (UWorld* World = GetWorld())
	{
		// Cleared after the components have ended, so a timer they set on this actor during
		// EndPlay goes too.
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
}

void AActor::Destroyed()
{
	// DestroyActor calls this before it destroys the components, so EndPlay still finds them.
	RouteEndPlay(EEndPlayReason::Destroyed);
}

void AActor::DispatchBeginPlay()
{
	// Refuses an actor that has started already, one whose deferred spawning is unfinished, and
	// one being destroyed.
	if (BeginPlayState != EBeginPlayState::HasNotBegunPlay || !bHasFinishedSpawning || bActorIsBeingDestroyed)
	{
		return;
	}
	// Marks the start before BeginPlay runs, so a nested dispatch returns; RouteEndPlay can still
	// end play from here.
	BeginPlayState = EBeginPlayState::BeginningPlay;
	BeginPlay();
	// BeginPlay may have destroyed the actor, which ended its play already.
	if (BeginPlayState == EBeginPlayState::BeginningPlay)
	{
		BeginPlayState = EBeginPlayState::HasBegunPlay;
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (BeginPlayState == EBeginPlayState::HasNotBegunPlay)
	{
		return;
	}
	// Reset before EndPlay, so destroying the actor from inside EndPlay does not run it a second
	// time.
	BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	EndPlay(EndPlayReason);
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bHasFinishedSpawning || bActorIsBeingDestroyed)
	{
		return;
	}
	bHasFinishedSpawning = true;
	// A default transform means SpawnActorInternal has already placed the root; only a different
	// one from the caller is applied.
	if (RootComponent && !bIsDefaultTransform)
	{
		RootComponent->SetWorldTransform(Transform);
	}
	// Passes the root's real transform where there is one, as it can differ from the argument.
	OnConstruction(RootComponent ? RootComponent->GetComponentTransform() : Transform);
	const UWorld* World = GetWorld();
	// In a world that has not begun play, the actor waits for UWorld::BeginPlay.
	if (World && World->HasBegunPlay())
	{
		DispatchBeginPlay();
	}
}

// The counterpart of FinishSpawning for loaded actors. It applies the transform and marks the
// actor as net startup, but calls neither OnConstruction nor BeginPlay.
void AActor::FinishLoadedSpawning(const FTransform& Transform)
{
	if (bHasFinishedSpawning || bActorIsBeingDestroyed)
	{
		return;
	}
	bHasFinishedSpawning = true;
	bNetStartup = true;
	if (bReplicates && GetNetMode() == NM_Client)
	{
		// On a client the server holds authority, so a replicated actor loaded from the map takes
		// the remote role as its own.
		ExchangeNetRoles(true);
	}
	if (RootComponent)
	{
		RootComponent->SetWorldTransform(Transform);
	}
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// A component of another actor is refused; null is accepted and leaves the actor without a
	// root.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
	if (!ComponentClass)
	{
		return nullptr;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

TArray<UActorComponent*> AActor::GetOwnedComponents() const
{
	return OwnedComponents.Array();
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component)
	{
		OwnedComponents.Add(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	if (RootComponent == Component)
	{
		// The root must not outlast its place among the owned components.
		RootComponent = nullptr;
	}
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// The root goes first, ahead of the components that may be attached to it; the loop then
	// passes over it as registered.
	if (RootComponent)
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component && !Component->IsRegistered())
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component)
		{
			Component->UnregisterComponent();
		}
	}
}

void AActor::DestroyAllComponents()
{
	// DestroyComponent may change OwnedComponents, so the loop runs on a copy and the set is
	// emptied afterwards.
	const TArray<UActorComponent*> Components = OwnedComponents.Array();
	for (UActorComponent* Component : Components)
	{
		if (Component)
		{
			Component->DestroyComponent();
		}
	}
	OwnedComponents.Reset();
	RootComponent = nullptr;
}

FVector AActor::GetActorLocation() const
{
	return GetActorTransform().GetLocation();
}

FRotator AActor::GetActorRotation() const
{
	return GetActorTransform().Rotator();
}

FQuat AActor::GetActorQuat() const
{
	return GetActorTransform().GetRotation();
}

FVector AActor::GetActorScale3D() const
{
	return GetActorTransform().GetScale3D();
}

const FTransform& AActor::GetActorTransform() const
{
	// Without a root the actor reads as identity: location zero, no rotation, scale one.
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::X);
}

FVector AActor::GetActorRightVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Y);
}

FVector AActor::GetActorUpVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Z);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// SweepMove works out how far the move gets and fills the hit result, so the root is then set
	// there without a second sweep.
	RootComponent->SetWorldLocation(FPrimitiveCollision::SweepMove(*RootComponent, NewLocation, bSweep, OutSweepHitResult), false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	return SetActorLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// Here the sweep is left to the component, which gets bSweep and the hit result.
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetActorLocation(GetActorLocation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::SetOwner(AActor* NewOwner)
{
	if (NewOwner == Owner)
	{
		return;
	}
	// Refuses an owner that is this actor or is owned by it, directly or further up. If a pawn
	// owns a weapon, making the weapon the pawn's owner walks weapon, then pawn, and stops with
	// nothing changed.
	for (const AActor* Ancestor = NewOwner; Ancestor; Ancestor = Ancestor->Owner)
	{
		if (Ancestor == this)
		{
			return;
		}
	}
	// Owner and the owner's Children list must agree, so the old owner forgets this actor before
	// the new one lists it.
	if (Owner)
	{
		Owner->Children.Remove(this);
	}
	Owner = NewOwner;
	if (Owner)
	{
		Owner->Children.Add(this);
	}
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

bool AActor::IsActorTickEnabled() const
{
	// Enabling the tick has no effect on an actor whose bCanEverTick is false.
	return PrimaryActorTick.bCanEverTick && PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
	if (bActorEnableCollision == bNewActorEnableCollision)
	{
		return;
	}
	// Changed before the components are told, so they read the new value when they react.
	bActorEnableCollision = bNewActorEnableCollision;
	for (UActorComponent* Component : OwnedComponents)
	{
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Primitive->OnActorEnableCollisionChanged();
		}
	}
}

void AActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	AActor* This = static_cast<AActor*>(InThis);
	// Reports the owned components to the garbage collector, which keeps them alive as long as the
	// actor is reachable.
	for (UActorComponent* Component : This->OwnedComponents)
	{
		Collector.AddReferencedObject(Component);
	}
	Super::AddReferencedObjects(InThis, Collector);
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	// Set first, because the bridge then refreshes each scene component's visibility.
	bHidden = bNewHidden;
	TArray<USceneComponent*> SceneComponents;
	GetComponents(SceneComponents);
	for (USceneComponent* Component : SceneComponents)
	{
		FPrimitiveSceneBridge::UpdateVisibility(Component);
	}
}
