#pragma once

#include "CoreTypes.h"

/** Whether a move teleports physics state along with the transform. */
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};
