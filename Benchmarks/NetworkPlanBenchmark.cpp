// One whole network plan of the default area (800 m square, 10 random nodes, 12 m cells) with 2
// towns, over hills with lakes: the area's height grid (one batch of ground queries to a ground
// target), node placement, the spanning tree and extra links, every link's route search, towns,
// side streets, gates and chaining.
//
// Counters: nodes and roads of the plan, and peak_MB (the process's peak resident memory; base_MB
// is the peak before the first plan).

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "HAL/PlatformMemory.h"
#include "Networks/KestraneNetworkPlanner.h"
#include "UObject/GarbageCollection.h"

#include "HillyGround.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr double BytesPerMB = 1024.0 * 1024.0;

	void BM_PlanDefaultArea(benchmark::State& State)
	{
		UWorld* const World = HillyGround::CreateWorld();
		FKestranePlanSettings Settings;
		Settings.TownCount = 2;
		Settings.bHasTownProfile = true;
		Settings.bOverrideWaterLevel = true;
		Settings.WaterLevel = 0.0f;

		const double BaseMB = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		TArray<FKestranePlannedRoad> Roads;
		TArray<FKestranePlannedNode> Nodes;
		for (auto _ : State)
		{
			FKestraneNetworkPlanner(World, Settings).Plan(Roads, Nodes);
			benchmark::DoNotOptimize(Roads.GetData());
		}
		int32 Towns = 0;
		for (const FKestranePlannedNode& Node : Nodes)
		{
			Towns += Node.bTown ? 1 : 0;
		}
		State.counters["nodes"] = Nodes.Num();
		State.counters["roads"] = Roads.Num();
		State.counters["towns"] = Towns;
		State.counters["base_MB"] = BaseMB;
		State.counters["peak_MB"] = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;

		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}
	BENCHMARK(BM_PlanDefaultArea)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
