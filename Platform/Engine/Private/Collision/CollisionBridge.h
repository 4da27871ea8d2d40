#pragma once

// Where Engine meets the collision world: the ids bodies carry, and hits turned back into
// components and actors. Physics sees only the ids.

#include "CoreMinimal.h"

class FCollisionWorld;
class UObject;
struct FCollisionHit;
struct FCollisionQueryFilter;
struct FCollisionQueryParams;
struct FCollisionShape;
struct FHitResult;

namespace CollisionBridge
{
	/** An object's index in the object array with that index's serial number, so a reused index never matches; 0 for null. */
	uint64 GetCollisionId(const UObject* Object);

	/** The live object with that id; null once it is gone. */
	UObject* FindObjectByCollisionId(uint64 Id);

	/** The params' ignored actors and components, added to the filter. */
	void AddIgnored(FCollisionQueryFilter& Filter, const FCollisionQueryParams& Params);

	/** OutHit from a blocking hit: component and actor found from the hit's ids. */
	void FillHitResult(FHitResult& OutHit, const FCollisionHit& Hit, const FVector& Start, const FVector& End);

	/**
	 * A line trace (a Line shape) or a sweep through the world's collision world. OutHit is reset
	 * (no blocking hit, Time 1, the trace ends kept) and filled when something blocks. False
	 * without a collision world.
	 */
	bool SweepSingle(const FCollisionWorld* World, FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape, FCollisionQueryFilter Filter, const FCollisionQueryParams& Params);
}
