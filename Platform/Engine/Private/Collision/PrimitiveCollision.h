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
};
