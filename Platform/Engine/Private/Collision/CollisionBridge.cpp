/*
 * Translates between objects and the 64-bit ids that collision bodies carry, and runs single
 * traces and sweeps. A query adds the ignored ids to its filter, asks the collision world for a
 * hit, then resolves the hit's component id back to a live component and its owner. Results hold
 * only while the object array still has the same serial number at that index.
 */
#include "Collision/CollisionBridge.h"

#include "CollisionQueryParams.h"
#include "CollisionWorld.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "UObject/UObjectArray.h"

// Puts the serial number in the high 32 bits and the index in the low 32: serial 3 at index 5
// gives 0x0000000300000005.
uint64 CollisionBridge::GetCollisionId(const UObject* Object)
{
	const FUObjectItem* Item = Object ? GUObjectArray.ObjectToObjectItem(Object) : nullptr;
	if (!Item)
	{
		return 0;
	}
	// Serial numbers start at 1, so no live object has id 0.
	return (static_cast<uint64>(static_cast<uint32>(Item->SerialNumber)) << 32) | static_cast<uint32>(Object->GetUniqueID());
}

UObject* CollisionBridge::FindObjectByCollisionId(uint64 Id)
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(static_cast<int32>(static_cast<uint32>(Id)));
	// A free index has serial 0, so without the test for 0 the null id would match a free item at
	// index 0.
	if (!Item || Id == 0 || static_cast<uint32>(Item->SerialNumber) != static_cast<uint32>(Id >> 32))
	{
		return nullptr;
	}
	return Item->Object;
}

void CollisionBridge::AddIgnored(FCollisionQueryFilter& Filter, const FCollisionQueryParams& Params)
{
	Filter.IgnoredActorIds.Append(Params.GetIgnoredActors());
	Filter.IgnoredComponentIds.Append(Params.GetIgnoredComponents());
}

void CollisionBridge::FillHitResult(FHitResult& OutHit, const FCollisionHit& Hit, const FVector& Start, const FVector& End)
{
	OutHit = FHitResult();
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = Hit.bStartPenetrating;
	OutHit.FaceIndex = Hit.FaceIndex;
	OutHit.Time = Hit.Time;
	OutHit.Distance = Hit.Distance;
	OutHit.Location = Hit.Location;
	OutHit.ImpactPoint = Hit.ImpactPoint;
	OutHit.Normal = Hit.Normal;
	OutHit.ImpactNormal = Hit.ImpactNormal;
	OutHit.TraceStart = Start;
	OutHit.TraceEnd = End;
	OutHit.PenetrationDepth = Hit.PenetrationDepth;
	// A component that is gone leaves both Component and Actor null, yet the hit still counts as
	// blocking.
	UPrimitiveComponent* Component = Cast<UPrimitiveComponent>(FindObjectByCollisionId(Hit.ComponentId));
	OutHit.Component = Component;
	OutHit.Actor = Component ? Component->GetOwner() : nullptr;
}

bool CollisionBridge::SweepSingle(const FCollisionWorld* World, FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape, FCollisionQueryFilter Filter, const FCollisionQueryParams& Params)
{
	OutHit = FHitResult();
	OutHit.TraceStart = Start;
	OutHit.TraceEnd = End;
	if (!World)
	{
		return false;
	}
	// Filter was passed by value, so the ignored ids do not reach the caller's filter.
	AddIgnored(Filter, Params);
	FCollisionHit Hit;
	// A line has no extent to turn, so Rotation is used by the sweep alone.
	const bool bHit = Shape.IsLine() ? World->LineTraceSingle(Hit, Start, End, Filter) : World->SweepSingle(Hit, Start, End, Rotation, Shape, Filter);
	if (bHit)
	{
		FillHitResult(OutHit, Hit, Start, End);
	}
	return bHit;
}
