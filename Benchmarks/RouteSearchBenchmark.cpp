// The terrain route search over the largest grid it builds, 256 x 256 nodes of 7 m (1.8 km
// square), over hills with lakes: corner to corner on a grid built beforehand (the search alone),
// and the whole FindTerrainRoute with its grid sampled from a ground target.
//
// Counters: nodes (grid nodes), points (route points), found (1 when the search reached the goal),
// length_km, and peak_MB (the process's peak resident memory: one benchmark per program run keeps
// it meaningful; base_MB is the peak before the first search).

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "HAL/PlatformMemory.h"
#include "Networks/KestraneHeightGrid.h"
#include "Networks/KestraneRouteSearch.h"
#include "UObject/GarbageCollection.h"

#include "HillyGround.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 GridNodes = 256;
	constexpr float CellSize = 700.0f;
	constexpr double BytesPerMB = 1024.0 * 1024.0;
	constexpr double CmPerKm = 100000.0;

	/** Five cells in from opposite corners. */
	const FVector2D Start(5.0f * CellSize, 5.0f * CellSize);
	const FVector2D End((GridNodes - 6) * CellSize, (GridNodes - 6) * CellSize);

	FKestraneRouteSettings WaterRouteSettings()
	{
		FKestraneRouteSettings Settings;
		Settings.CellSize = CellSize;
		Settings.bOverrideWaterLevel = true;
		Settings.WaterLevel = 0.0f;
		return Settings;
	}

	void Report(benchmark::State& State, const FKestraneRoute& Route, double BaseMB)
	{
		State.counters["nodes"] = GridNodes * GridNodes;
		State.counters["points"] = Route.Points.Num();
		State.counters["found"] = Route.bFound ? 1 : 0;
		State.counters["length_km"] = Route.Length / CmPerKm;
		State.counters["base_MB"] = BaseMB;
		State.counters["peak_MB"] = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
	}

	void BM_FindRouteOnGrid(benchmark::State& State)
	{
		FKestraneHeightGrid Grid;
		Grid.CellSize = CellSize;
		Grid.NumX = GridNodes;
		Grid.NumY = GridNodes;
		for (int32 Y = 0; Y < GridNodes; ++Y)
		{
			for (int32 X = 0; X < GridNodes; ++X)
			{
				Grid.Heights.Add(HillyGround::HeightAt(X * CellSize, Y * CellSize));
				Grid.bValid.Add(true);
			}
		}
		const double BaseMB = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		FKestraneRoute Route;
		for (auto _ : State)
		{
			FindRouteOnGrid(Grid, Start, End, WaterRouteSettings(), 0.0f, Route);
			benchmark::DoNotOptimize(Route.Points.GetData());
		}
		Report(State, Route, BaseMB);
	}
	BENCHMARK(BM_FindRouteOnGrid)->Unit(benchmark::kMillisecond);

	void BM_FindTerrainRoute(benchmark::State& State)
	{
		UWorld* const World = HillyGround::CreateWorld();
		// Ends 243 cells apart per axis: with the least margin, 6 cells, the box spans exactly 255
		// cells of 7 m, the largest grid that keeps the asked cell.
		FKestraneRouteSettings Settings = WaterRouteSettings();
		Settings.SearchMargin = 0.01f;
		const FVector TerrainStart(0.0f, 0.0f, HillyGround::HeightAt(0.0f, 0.0f));
		const FVector TerrainEnd(243.0f * CellSize, 243.0f * CellSize, HillyGround::HeightAt(243.0f * CellSize, 243.0f * CellSize));
		const double BaseMB = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		FKestraneRoute Route;
		for (auto _ : State)
		{
			FindTerrainRoute(World, TerrainStart, TerrainEnd, Settings, Route);
			benchmark::DoNotOptimize(Route.Points.GetData());
		}
		Report(State, Route, BaseMB);
		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}
	BENCHMARK(BM_FindTerrainRoute)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
