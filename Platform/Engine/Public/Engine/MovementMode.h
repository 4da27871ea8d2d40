#pragma once

#include "CoreTypes.h"

/** How a character moves, in the engine's order. */
enum EMovementMode : uint8
{
	/** Stands still: no movement, no gravity. */
	MOVE_None,
	/** On a walkable floor. */
	MOVE_Walking,
	MOVE_NavWalking,
	/** In the air, under gravity. */
	MOVE_Falling,
	MOVE_Swimming,
	/** Free in three dimensions, no gravity. */
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX,
};
