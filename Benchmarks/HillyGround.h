#pragma once

// Rolling hills with lakes for the routing and planning benchmarks: heights of a few tens of metres
// (grades up to about 25 %), the valleys below 0 where the water level is set to 0.

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "KestraneTestFieldGround.h"

#include <cmath>

namespace HillyGround
{
	/** Ground height at world X, Y, cm; about a fifth of the ground lies below 0. */
	inline float HeightAt(float X, float Y)
	{
		return 2500.0f * std::sin(X * 0.00011f) * std::cos(Y * 0.00009f) + 900.0f * std::sin(X * 0.00031f + Y * 0.00023f) + 800.0f;
	}

	/** A game world whose play has begun, with the hills everywhere as its ground target. */
	inline UWorld* CreateWorld()
	{
		UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
		World->BeginPlay();
		AKestraneTestFieldGround* const Ground = World->SpawnActor<AKestraneTestFieldGround>();
		Ground->Field = [](float X, float Y, float& OutHeight)
		{
			OutHeight = HeightAt(X, Y);
			return true;
		};
		return World;
	}
}
