// One whole Generate of a network over the default area (800 m square, 10 random nodes, 12 m
// cells) with 2 towns, over hills with lakes: the plan, then the spawn and build of every
// junction and road (the content's highway, single-track and town-street profiles), every
// junction's rebuild and the stamps handed to the ground target. What a player pressing R waits for.
//
// Counters: roads and junctions built, the roads' triangles, and peak_MB (the process's peak resident memory; base_MB
// is the peak before the first Generate).

#include "CoreMinimal.h"
#include "Engine/World.h"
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

	void BM_GenerateDefaultArea(benchmark::State& State)
	{
		// The repository is the project folder of the shipped content.
		FPaths::SetProjectDir(FPaths::GetPath(FString(__FILE__)) + TEXT("/../"));
		UWorld* const World = HillyGround::CreateWorld();
		AKestraneNetwork* const Network = World->SpawnActor<AKestraneNetwork>();
		Network->MainProfile = LoadProfile(TEXT("/Kestrane/Profiles/PF_Kestrane_Highway.PF_Kestrane_Highway"));
		Network->SecondaryProfile = LoadProfile(TEXT("/Kestrane/Profiles/PF_Kestrane_SingleTrack.PF_Kestrane_SingleTrack"));
		Network->TownProfile = LoadProfile(TEXT("/Kestrane/Profiles/PF_Kestrane_TownStreet.PF_Kestrane_TownStreet"));
		if (!Network->MainProfile || !Network->SecondaryProfile || !Network->TownProfile)
		{
			State.SkipWithError("the content's profiles did not load");
			return;
		}
		Network->TownCount = 2;
		Network->bOverrideWaterLevel = true;
		Network->WaterLevel = 0.0f;

		const double BaseMB = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		for (auto _ : State)
		{
			Network->Generate();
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
	BENCHMARK(BM_GenerateDefaultArea)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
