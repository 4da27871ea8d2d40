#pragma once

// The example game with its car: the example play world, and helpers to put cars in it and find
// the one the player drives.

#include "CoreMinimal.h"
#include "Example/KestraneExampleCar.h"
#include "ExamplePlayWorld.h"

class FExampleCarWorld : public FExamplePlayWorld
{
protected:
	/** A car's centre hovers this far above the ground under its probes. */
	static constexpr float HoverZ = 80.0f;

	/** A flat square of ground at Z 0 centred on Centre. */
	void SpawnFloor(const FVector& Centre, float HalfSize) { ExamplePlay::SpawnFloor(World, Centre, HalfSize); }

	AKestraneExampleCar* SpawnCar(const FVector& Location, float Yaw = 0.0f)
	{
		return Spawn<AKestraneExampleCar>(Location, FRotator(0.0f, Yaw, 0.0f));
	}

	/** The car the player drives, or null. */
	AKestraneExampleCar* PlayerCar() const { return Player ? Player->GetPawn<AKestraneExampleCar>() : nullptr; }
};
