/*
 * Runs a component's life: it joins the nearest outer actor on creation, registers with a world,
 * begins and ends play, and is finally destroyed. Registration and play are tracked separately, so
 * unregistering does not end play.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent() = default;

AActor* UActorComponent::GetOwner() const
{
	return OwnerPrivate;
}

UWorld* UActorComponent::GetWorld() const
{
	// The registered world wins; the owner's world is the fallback while unregistered.
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

void UActorComponent::RegisterComponent()
{
	if (OwnerPrivate)
	{
		RegisterComponentWithWorld(OwnerPrivate->GetWorld());
	}
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (!InWorld || bIsBeingDestroyed || IsPendingKill() || (bRegistered && WorldPrivate == InWorld))
	{
		return;
	}
	if (bRegistered)
	{
		UnregisterComponent();
	}
	// Set before OnRegister, so overrides already see the world and the registered state.
	WorldPrivate = InWorld;
	bRegistered = true;
	OnRegister();
	// Lets a component registered after its actor began play catch up, once, as bHasBegunPlay
	// survives re-registration.
	if (!bHasBegunPlay && OwnerPrivate && OwnerPrivate->HasActorBegunPlay())
	{
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// Runs while WorldPrivate is still set, so overrides can release what they hold in that world.
	OnUnregister();
	bRegistered = false;
	WorldPrivate = nullptr;
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bHasBegunPlay = false;
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set first, so a nested DestroyComponent call returns at once and the component can't be
	// registered again during teardown.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	OnComponentDestroyed(false);
	UnregisterComponent();
	if (OwnerPrivate)
	{
		OwnerPrivate->RemoveOwnedComponent(this);
	}
	MarkPendingKill();
}
