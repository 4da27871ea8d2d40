#pragma once

#include "CoreTypes.h"

/** Why an actor's play ends; Destroyed is 0. */
namespace EEndPlayReason
{
	enum Type : uint8
	{
		/** The actor was destroyed explicitly. */
		Destroyed,
		/** Its world is replaced by another map. */
		LevelTransition,
		/** Play in the editor stopped. */
		EndPlayInEditor,
		/** Its level was removed from the world. */
		RemovedFromWorld,
		/** The program is quitting (also a world destroyed while in play). */
		Quit,
	};
}
