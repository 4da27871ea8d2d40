// Nearest-road and on-road queries over a world of 200 or 1000 roads (a grid of 1 km two-lane
// roads, 20 columns, rows 500 m apart), the calls characters and traffic make every frame. The
// query points walk the whole grid, at 1 m above the ground, so most lie between roads.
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
	constexpr float RoadLength = 100000.0f;
	constexpr float RoadSpacing = 50000.0f;

	/** A game world with Rows x RoadColumns built roads, destroyed and collected with it. */
	struct FRoadGrid
	{
		UWorld* World = nullptr;
		int32 Rows = 0;

		explicit FRoadGrid(int32 NumRoads)
			: Rows(NumRoads / RoadColumns)
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
			Profile->LanesPerSide = 2;
			for (int32 Row = 0; Row < Rows; ++Row)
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
		}

		~FRoadGrid()
		{
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}

		/** A fixed walk of query points over the whole grid, so no one road is favoured. */
		FVector QueryPoint(int64 Step) const
		{
			return FVector(float((Step * 7919) % int64(RoadColumns * RoadLength)), float((Step * 104729) % int64(Rows * RoadSpacing)), 100.0f);
		}
	};

	void BM_FindNearestRoad(benchmark::State& State)
	{
		const FRoadGrid Grid(static_cast<int32>(State.range(0)));
		int64 Step = 0;
		for (auto _ : State)
		{
			float Distance = 0.0f;
			float Lateral = 0.0f;
			FVector Surface;
			benchmark::DoNotOptimize(UKestraneLibrary::FindNearestRoad(Grid.World, Grid.QueryPoint(Step++), 0.0f, Distance, Lateral, Surface));
		}
		State.counters["roads"] = double(State.range(0));
		State.counters["queries_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
	}

	void BM_IsOnRoad(benchmark::State& State)
	{
		const FRoadGrid Grid(static_cast<int32>(State.range(0)));
		int64 Step = 0;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(UKestraneLibrary::IsOnRoad(Grid.World, Grid.QueryPoint(Step++), 50.0f));
		}
		State.counters["roads"] = double(State.range(0));
		State.counters["queries_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
	}
}

BENCHMARK(BM_FindNearestRoad)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsOnRoad)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
