// Many roads in one world: 1, 10, 100 and 1000 roads of 1 km rebuilt together, over world geometry
// (a traced floor mesh) and over a ground target, every fourth road a channel. Each iteration
// forgets every road's cached path first, so the height pass asks the ground again as a first
// build does. The roads lie in a grid 300 m apart and do not touch, so a road's cost should not
// depend on how many others the world holds.
//
// Counters: roads, and s_per_road (wall time of one road's rebuild; compare it across the sizes).

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "KestraneTestGroundTarget.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr float RoadLength = 100000.0f;
	/** Grid of roads: columns 1.1 km apart (a 100 m gap between road ends), rows 300 m apart. */
	constexpr float ColumnSpacing = 110000.0f;
	constexpr float RowSpacing = 30000.0f;
	constexpr int32 Columns = 32;
	/** One road in ChannelEvery cuts a channel. */
	constexpr int32 ChannelEvery = 4;

	enum class EGround : int32
	{
		WorldGeometry,
		GroundTarget,
	};

	/** Profiles made once for the whole run: a plain two-lane road and one that cuts a channel. */
	UKestraneProfile* GetProfile(bool bChannel)
	{
		static UKestraneProfile* const Profiles[2] = { NewObject<UKestraneProfile>(), NewObject<UKestraneProfile>() };
		static const bool bMade = []
		{
			for (UKestraneProfile* const Profile : Profiles)
			{
				Profile->AddToRoot();
			}
			Profiles[1]->Ground.Mode = EKestraneGroundMode::Channel;
			return true;
		}();
		(void)bMade;
		return Profiles[bChannel ? 1 : 0];
	}

	/** A flat floor mesh under the whole grid, with collision: what the ground trace finds. */
	void SpawnFloor(UWorld& World, int32 Rows)
	{
		AActor* const Ground = World.SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
		UProceduralMeshComponent* const Mesh = NewObject<UProceduralMeshComponent>(Ground);
		Ground->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		const float MinX = -10000.0f;
		const float MinY = -10000.0f;
		const float MaxX = Columns * ColumnSpacing;
		const float MaxY = Rows * RowSpacing + 10000.0f;
		// Clockwise seen from above: the engine's front face.
		const TArray<FVector> Vertices = { FVector(MinX, MinY, 0.0f), FVector(MaxX, MinY, 0.0f), FVector(MaxX, MaxY, 0.0f), FVector(MinX, MaxY, 0.0f) };
		const TArray<int32> Indices = { 0, 2, 1, 0, 3, 2 };
		Mesh->CreateMeshSection_LinearColor(0, Vertices, Indices, {}, {}, {}, {}, true);
	}

	void BM_RebuildManyRoads(benchmark::State& State)
	{
		const int32 NumRoads = static_cast<int32>(State.range(0));
		const EGround Ground = static_cast<EGround>(State.range(1));
		const int32 Rows = (NumRoads + Columns - 1) / Columns;

		UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
		World->BeginPlay();
		if (Ground == EGround::WorldGeometry)
		{
			SpawnFloor(*World, Rows);
		}
		else
		{
			World->SpawnActor<AKestraneTestGroundTarget>(FVector::ZeroVector, FRotator::ZeroRotator)->GroundHeight = 0.0f;
		}

		TArray<AKestraneRoad*> Roads;
		for (int32 Index = 0; Index < NumRoads; ++Index)
		{
			const FVector Location((Index % Columns) * ColumnSpacing, (Index / Columns) * RowSpacing, 0.0f);
			const FTransform Transform(FRotator::ZeroRotator, Location);
			AKestraneRoad* const Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), Transform);
			Road->Profile = GetProfile(Index % ChannelEvery == ChannelEvery - 1);
			Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(0.5f * RoadLength, 2000.0f, 0.0f), FVector(RoadLength, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
			Road->FinishSpawning(Transform);
			Roads.Add(Road);
		}

		for (auto _ : State)
		{
			for (AKestraneRoad* const Road : Roads)
			{
				Road->CachedPath.Reset();
				Road->CachedPathKey = 0;
				Road->Rebuild();
			}
		}
		State.counters["roads"] = NumRoads;
		State.counters["s_per_road"] = benchmark::Counter(double(NumRoads), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}

	void ManyRoadsArguments(benchmark::internal::Benchmark* Benchmark)
	{
		for (const EGround Ground : { EGround::WorldGeometry, EGround::GroundTarget })
		{
			for (const int64 NumRoads : { 1, 10, 100, 1000 })
			{
				Benchmark->Args({ NumRoads, static_cast<int64>(Ground) });
			}
		}
		Benchmark->ArgNames({ "roads", "ground" });
	}
}

BENCHMARK(BM_RebuildManyRoads)->Apply(ManyRoadsArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
