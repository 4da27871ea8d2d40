#pragma once

// A primitive's bodies in its world's collision world: made at registration, moved with the
// component, remade on every collision or geometry change, released at unregistration.

#include "CoreMinimal.h"

class UPrimitiveComponent;
class USceneComponent;
struct FHitResult;

struct FPrimitiveCollision
{
	/**
	 * Releases the primitive's bodies and makes them again from its geometry and settings: none
	 * unless it is registered, not being destroyed, QueryOnly or QueryAndPhysics (nothing
	 * simulates here) and its owner's collision is on. Triangles give one body per instance;
	 * without triangles the simple shape gives one body; a primitive with neither has none.
	 */
	static void Rebuild(UPrimitiveComponent& Primitive);

	/** Follows a move of the component: triangle bodies move; a shape body is remade, as its size follows the scale. */
	static void Move(UPrimitiveComponent& Primitive);

	static void Release(UPrimitiveComponent& Primitive);

	/**
	 * Where an actor's root ends up when it moves to Target. With bSweep and a root primitive
	 * that has a body of a simple shape, that shape, turned as the root is, sweeps from the root's
	 * location to Target on the root's object type with the root's responses, passing through
	 * the root's own actor, and stops at the first blocking hit. A start inside something that the
	 * move leaves (it goes along the hit's Normal) is passed through, so a touching actor can back
	 * away. OutHit (when given) gets the hit, or is reset (no hit, Time 1).
	 */
	static FVector SweepMove(USceneComponent& Root, const FVector& Target, bool bSweep, FHitResult* OutHit);

	/**
	 * Where a new actor's root, standing at its world transform but not yet registered, can stand
	 * clear of what blocks it: unchanged when it overlaps nothing, or has no simple shape, or its
	 * collision (or its actor's) is off; otherwise pushed out along the deepest overlap, again while
	 * it still overlaps, at most MaxSpawnPushes times and never further from where it stands than
	 * the shape's largest half size. False, with the root's own location, when no free spot was
	 * found that way.
	 */
	static bool FindSpawnSpot(const USceneComponent& Root, FVector& OutLocation);

	/** Push-outs FindSpawnSpot tries before it gives up. */
	static constexpr int32 MaxSpawnPushes = 8;
	/** cm beyond the overlap's depth each push-out goes, so the spot found is clear of the overlap tolerance. */
	static constexpr float SpawnPushMargin = 0.1f;
};
