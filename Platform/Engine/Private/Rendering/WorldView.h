#pragma once

// Where a world is seen from when its frame is drawn.

#include "CoreMinimal.h"
#include "RendererView.h"

class UWorld;

struct FWorldView
{
	/**
	 * The first local player's view (APlayerController::GetPlayerViewPoint: its view target's
	 * camera); while there is no player, the first camera actor of the world in actor order (its
	 * camera's world transform and field of view); with neither, the origin looking along +X
	 * with a 90 degree field of view.
	 */
	static FRendererView Compute(const UWorld* World);
};
