#pragma once

// Small example terrains for tests: spawned deferred so their properties are set before the
// construction step and BeginPlay build the heights and the first flush.

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Example/KestraneExampleTerrain.h"
#include "Ground/KestraneGroundStamp.h"

#include <initializer_list>

/** A terrain of Cells x Cells cells of CellSize cm, seed 1 unless Setup changes it. */
template <typename SetupType>
AKestraneExampleTerrain* SpawnExampleTerrain(UWorld* World, int32 Cells, float CellSize, const FVector& Location, SetupType&& Setup)
{
	const FTransform Transform(Location);
	AKestraneExampleTerrain* const Terrain = World->SpawnActorDeferred<AKestraneExampleTerrain>(AKestraneExampleTerrain::StaticClass(), Transform);
	Terrain->Cells = Cells;
	Terrain->CellSize = CellSize;
	Setup(*Terrain);
	Terrain->FinishSpawning(Transform);
	return Terrain;
}

inline AKestraneExampleTerrain* SpawnExampleTerrain(UWorld* World, int32 Cells = 16, float CellSize = 300.0f, const FVector& Location = FVector::ZeroVector)
{
	return SpawnExampleTerrain(World, Cells, CellSize, Location, [](AKestraneExampleTerrain&) {});
}

inline FKestraneGroundStamp MakeStamp(const FVector& Location, float Radius = 800.0f, float FlatRadius = 450.0f, float Strength = 1.0f, bool bClearScatter = true)
{
	FKestraneGroundStamp Stamp;
	Stamp.Location = Location;
	Stamp.Radius = Radius;
	Stamp.FlatRadius = FlatRadius;
	Stamp.Strength = Strength;
	Stamp.bClearScatter = bClearScatter;
	return Stamp;
}

inline TArray<FKestraneGroundStamp> MakeStamps(std::initializer_list<FKestraneGroundStamp> Stamps)
{
	TArray<FKestraneGroundStamp> Result;
	for (const FKestraneGroundStamp& Stamp : Stamps)
	{
		Result.Add(Stamp);
	}
	return Result;
}

/** Hands Stamps to the terrain for Shaper through the interface, as the stamp application does, and flushes. */
inline void ApplyAndFlush(AKestraneExampleTerrain* Terrain, UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps)
{
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Terrain, Shaper, Stamps);
	Terrain->FlushShape();
}
