/*
 * Collects the actors and components a query passes through. They are kept as collision ids, not
 * pointers, so an entry for a freed object does not match a new object at the same index.
 */
#include "CollisionQueryParams.h"

#include "Collision/CollisionBridge.h"
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag)
	, bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	// Null must stay out of the list: its id is 0, which is also the ActorId of bodies whose
	// primitive has no owner.
	if (InIgnoreActor)
	{
		IgnoreActors.AddUnique(CollisionBridge::GetCollisionId(InIgnoreActor));
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoreComponents.AddUnique(CollisionBridge::GetCollisionId(InIgnoreComponent));
	}
}
