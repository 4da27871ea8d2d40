#pragma once

#include "CoreTypes.h"

/**
 * What spawning does when the new actor's root would overlap something that blocks it. Only
 * AdjustIfPossibleButAlwaysSpawn acts: the root's simple shape is pushed out of the overlaps
 * (a few times at most, by no more than its largest half size) and the actor spawns there, or
 * where asked when that finds no free spot.
 * Every other method spawns the actor at the transform asked for; none refuses a spawn.
 */
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	/** The class default decides. */
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};
