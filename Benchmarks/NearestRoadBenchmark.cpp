// Nearest-road queries over a world of 200 roads (a 20 by 10 grid of 1 km two-lane roads, 500 m
// apart), the call characters and traffic make every frame. Every call visits every road, so the
// figure is per world size, not per road.
//
// Counters: roads (roads in the world) and queries_per_s.

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Library/KestraneLibrary.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 RoadColumns = 20;
	constexpr int32 RoadRows = 10;
	constexpr float RoadLength = 100000.0f;
	constexpr float RoadSpacing = 50000.0f;

	void BM_FindNearestRoad(benchmark::State& State)
	{
		UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->LanesPerSide = 2;
		for (int32 Row = 0; Row < RoadRows; ++Row)
		{
			for (int32 Column = 0; Column < RoadColumns; ++Column)
			{
				AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>(FVector(Column * (RoadLength + 1000.0f), Row * RoadSpacing, 0.0f), FRotator::ZeroRotator);
				Road->Profile = Profile;
				Road->bDecoration = false;
				Road->bDecals = false;
				Road->bCollision = false;
				Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(0.5f * RoadLength, 3000.0f, 0.0f), FVector(RoadLength, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
				Road->Rebuild();
			}
		}

		// A fixed walk of query points over the whole grid, so no one road is favoured.
		int64 Step = 0;
		for (auto _ : State)
		{
			const FVector Location(float((Step * 7919) % int64(RoadColumns * RoadLength)), float((Step * 104729) % int64(RoadRows * RoadSpacing)), 100.0f);
			++Step;
			float Distance = 0.0f;
			float Lateral = 0.0f;
			FVector Surface;
			benchmark::DoNotOptimize(UKestraneLibrary::FindNearestRoad(World, Location, 0.0f, Distance, Lateral, Surface));
		}
		State.counters["roads"] = RoadColumns * RoadRows;
		State.counters["queries_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);

		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}
}

BENCHMARK(BM_FindNearestRoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
