#pragma once

#include "CoreTypes.h"

/** What a world is for. Game, PIE, GamePreview and GameRPC worlds are game worlds. */
namespace EWorldType
{
	enum Type : uint8
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}
