// One whole Generate of a network over the default area (800 m square, 10 random nodes, 12 m
// cells) with 2 towns: the plan, then the spawn and build of every junction and road (the
// content's profiles), every junction's rebuild and the stamps handed to the ground. What a
// player pressing R waits for. Over hills with lakes (a ground target), and as the Network map
// does it, over the example terrain, whose shaped ground is then rebuilt under the new network.
//
// Counters: roads and junctions built, the roads' triangles, and peak_MB (the process's peak
// resident memory; base_MB is the peak before the first Generate).

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Example/KestraneExampleTerrain.h"
#include "HAL/PlatformMemory.h"
#include "Misc/Paths.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include "HillyGround.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr double BytesPerMB = 1024.0 * 1024.0;

	UKestraneProfile* LoadProfile(const TCHAR* Path)
	{
		UKestraneProfile* const Profile = LoadObject<UKestraneProfile>(nullptr, Path);
		if (Profile)
		{
			Profile->AddToRoot();
		}
		return Profile;
	}

	/** A network of the default area at the origin with 2 towns and the content's profiles; null when they did not load. */
	AKestraneNetwork* SpawnNetwork(UWorld* World, const TCHAR* MainProfile)
	{
		// The repository is the project folder of the shipped content.
		FPaths::SetProjectDir(FPaths::GetPath(FString(__FILE__)) + TEXT("/../"));
		AKestraneNetwork* const Network = World->SpawnActor<AKestraneNetwork>();
		Network->MainProfile = LoadProfile(MainProfile);
		Network->SecondaryProfile = LoadProfile(TEXT("/Kestrane/Profiles/PF_Kestrane_SingleTrack.PF_Kestrane_SingleTrack"));
		Network->TownProfile = LoadProfile(TEXT("/Kestrane/Profiles/PF_Kestrane_TownStreet.PF_Kestrane_TownStreet"));
		Network->TownCount = 2;
		return Network->MainProfile && Network->SecondaryProfile && Network->TownProfile ? Network : nullptr;
	}

	/** Generates (and, with a terrain, reshapes it under the new network) once per iteration. */
	void RunGenerate(benchmark::State& State, UWorld* World, AKestraneNetwork* Network, AKestraneExampleTerrain* Terrain)
	{
		const double BaseMB = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		for (auto _ : State)
		{
			Network->Generate();
			if (Terrain)
			{
				Terrain->FlushShape();
			}
			benchmark::DoNotOptimize(Network->Roads.GetData());
			// The roads and junctions of the last build go to the collector, as a game's would.
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		int32 Triangles = 0;
		for (const AKestraneRoad* const Road : Network->Roads)
		{
			Triangles += Road->TriangleCount;
		}
		State.counters["roads"] = Network->Roads.Num();
		State.counters["junctions"] = Network->Junctions.Num();
		State.counters["road_tris"] = Triangles;
		State.counters["base_MB"] = BaseMB;
		State.counters["peak_MB"] = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;

		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}

	void BM_GenerateDefaultArea(benchmark::State& State)
	{
		UWorld* const World = HillyGround::CreateWorld();
		AKestraneNetwork* const Network = SpawnNetwork(World, TEXT("/Kestrane/Profiles/PF_Kestrane_Highway.PF_Kestrane_Highway"));
		if (!Network)
		{
			State.SkipWithError("the content's profiles did not load");
			return;
		}
		Network->bOverrideWaterLevel = true;
		Network->WaterLevel = 0.0f;
		RunGenerate(State, World, Network, nullptr);
	}
	BENCHMARK(BM_GenerateDefaultArea)->Unit(benchmark::kMillisecond);

	/** As the Network map: over the example terrain (768 m, no scatter), whose shaped ground is rebuilt under the new network. */
	void BM_GenerateOnExampleTerrain(benchmark::State& State)
	{
		UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
		World->BeginPlay();
		AKestraneExampleTerrain* const Terrain = World->SpawnActor<AKestraneExampleTerrain>(FVector(-38400.0f, -38400.0f, 0.0f), FRotator::ZeroRotator);
		Terrain->TerrainSeed = 3;
		AKestraneNetwork* const Network = SpawnNetwork(World, TEXT("/Kestrane/Profiles/PF_Kestrane_TwoLaneRural.PF_Kestrane_TwoLaneRural"));
		if (!Network)
		{
			State.SkipWithError("the content's profiles did not load");
			return;
		}
		Network->SetActorScale3D(FVector(0.85f, 0.85f, 1.0f));
		RunGenerate(State, World, Network, Terrain);
	}
	BENCHMARK(BM_GenerateOnExampleTerrain)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
