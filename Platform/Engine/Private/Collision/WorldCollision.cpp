// UWorld's traces and sweeps, through the bridge to its collision world.

#include "Engine/World.h"

#include "Collision/CollisionBridge.h"
#include "CollisionQueryFilter.h"
#include "Engine/HitResult.h"

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params) const
{
	// The default shape is a line, which sends the bridge down its line-trace branch; the identity
	// rotation is just a filler there.
	return CollisionBridge::SweepSingle(GetCollisionWorld(), OutHit, Start, End, FQuat::Identity, FCollisionShape(), FCollisionQueryFilter::ByChannel(TraceChannel), Params);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params) const
{
	// Filters by the object types of the bodies, where the channel version filters by a trace
	// channel.
	return CollisionBridge::SweepSingle(GetCollisionWorld(), OutHit, Start, End, FQuat::Identity, FCollisionShape(), FCollisionQueryFilter::ByObjectType(ObjectQueryParams), Params);
}

// Passing a line shape turns this into a line trace and Rot has no effect. Like the traces above,
// it returns false with a reset OutHit when the world has no collision world.
bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
	return CollisionBridge::SweepSingle(GetCollisionWorld(), OutHit, Start, End, Rot, CollisionShape, FCollisionQueryFilter::ByChannel(TraceChannel), Params);
}
