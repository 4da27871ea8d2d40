#pragma once

#include "CoreTypes.h"

/** Whether a scene component may move at run time. */
namespace EComponentMobility
{
	enum Type : uint8
	{
		Static,
		Stationary,
		Movable,
	};
}
