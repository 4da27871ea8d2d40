#pragma once

#include "CoreTypes.h"

/**
 * What spawning does when the new actor would collide. There is no collision world yet, so every
 * method spawns the actor at the transform asked for.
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
