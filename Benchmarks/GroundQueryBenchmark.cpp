// Ground queries: a batch of 4096 scattered points through each source of QueryGroundHeights on its
// own (a ground target, an outside terrain, world traces over a 500 000 triangle terrain mesh), and
// the height pass of a 10 km road on a ground target, computed afresh and restored from the path
// cache.
//
// Counters of the batches: points_per_s (points answered per second of wall time) and found_ratio
// (points the source answered: 1 unless something is wrong); tris for the traced mesh.
// Counters of the road: km, samples, s_per_km, and ground_queries (the ground target's height calls
// per iteration: one per ground point when cold, 0 from the cache).

#include "BrackenfoldTerrain.h"
#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"
#include "KestraneTestGroundTarget.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include "SerpentineSpline.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
	/** Points per batch: about the samples of a 10 km road at the default 250 cm spacing. */
	constexpr int32 Batch = 4096;

	/** The traced terrain: Cells x Cells cells of CellSize cm, two triangles each. */
	constexpr int32 Cells = 500;
	constexpr float CellSize = 100.0f;

	constexpr double CmPerKm = 100000.0;

	/** Rolling hills a few metres high, so the mesh is not flat enough to make the tree trivial. */
	float TerrainHeight(int32 X, int32 Y)
	{
		return 800.0f * std::sin(X * 0.031f) * std::cos(Y * 0.027f) + 60.0f * std::sin(X * 0.71f + Y * 0.53f);
	}

	/** A fixed scatter of points over a square of side Extent from the origin (a 32-bit LCG), the same in every run. */
	TArray<FVector2D> ScatterPoints(float Extent)
	{
		TArray<FVector2D> Points;
		Points.Reserve(Batch);
		uint32 Seed = 12345u;
		const auto Next = [&Seed]()
		{
			Seed = Seed * 196314165u + 907633515u;
			return (Seed >> 8) * (1.0f / 16777216.0f);
		};
		for (int32 Index = 0; Index < Batch; ++Index)
		{
			const float X = Next() * Extent;
			Points.Add(FVector2D(X, Next() * Extent));
		}
		return Points;
	}

	/** A game world whose play has begun, destroyed and collected with the fixture. */
	struct FWorldFixture
	{
		UWorld* World = nullptr;

		FWorldFixture()
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			World->BeginPlay();
		}

		~FWorldFixture()
		{
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}
	};

	/** Queries the whole batch each iteration; every point starts not found, so each one reaches the sources. */
	void RunBatch(benchmark::State& State, UWorld* World, const TArray<FVector2D>& Points)
	{
		TArray<float> Heights;
		TArray<bool> Found;
		int64 Queried = 0;
		for (auto _ : State)
		{
			Heights.Reset();
			Found.Reset();
			QueryGroundHeights(World, Points, Heights, Found);
			benchmark::DoNotOptimize(Heights.GetData());
			Queried += Points.Num();
		}
		// Every batch asks the same points of the same ground, so the last one stands for all.
		int32 Answered = 0;
		for (const bool bFound : Found)
		{
			Answered += bFound ? 1 : 0;
		}
		State.counters["points_per_s"] = benchmark::Counter(double(Queried), benchmark::Counter::kIsRate);
		State.counters["found_ratio"] = Points.Num() > 0 ? double(Answered) / double(Points.Num()) : 0.0;
	}

	/** One native ground target covering every point: the cost of the interface dispatch. */
	void BM_QueryGroundTarget(benchmark::State& State)
	{
		FWorldFixture Fixture;
		Fixture.World->SpawnActor<AKestraneTestGroundTarget>(FVector::ZeroVector, FRotator::ZeroRotator)->GroundHeight = 120.0f;
		RunBatch(State, Fixture.World, ScatterPoints(Cells * CellSize));
	}
	BENCHMARK(BM_QueryGroundTarget)->Unit(benchmark::kMicrosecond);

	/** One outside terrain: every point is answered through a reflected "GetHeightAt" call. */
	void BM_QueryOutsideTerrain(benchmark::State& State)
	{
		FWorldFixture Fixture;
		Fixture.World->SpawnActor<ABrackenfoldTerrain>(FVector(0.0f, 0.0f, 30.0f), FRotator::ZeroRotator)->SlopeX = 0.01f;
		RunBatch(State, Fixture.World, ScatterPoints(Cells * CellSize));
	}
	BENCHMARK(BM_QueryOutsideTerrain)->Unit(benchmark::kMicrosecond);

	/** No target and no terrain: every point falls through to the world trace against the terrain mesh. */
	void BM_QueryWorldTrace(benchmark::State& State)
	{
		FWorldFixture Fixture;
		TArray<FVector> Vertices;
		Vertices.Reserve((Cells + 1) * (Cells + 1));
		for (int32 Y = 0; Y <= Cells; ++Y)
		{
			for (int32 X = 0; X <= Cells; ++X)
			{
				Vertices.Add(FVector(X * CellSize, Y * CellSize, TerrainHeight(X, Y)));
			}
		}
		TArray<int32> Indices;
		Indices.Reserve(Cells * Cells * 6);
		for (int32 Y = 0; Y < Cells; ++Y)
		{
			for (int32 X = 0; X < Cells; ++X)
			{
				// Clockwise seen from above: the engine's front face, as on the tests' floors.
				const int32 Corner = Y * (Cells + 1) + X;
				Indices.Append({ Corner, Corner + Cells + 2, Corner + 1, Corner, Corner + Cells + 1, Corner + Cells + 2 });
			}
		}

		AActor* const Ground = Fixture.World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
		UProceduralMeshComponent* const Mesh = NewObject<UProceduralMeshComponent>(Ground);
		Ground->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		Mesh->CreateMeshSection_LinearColor(0, Vertices, Indices, {}, {}, {}, {}, true);

		RunBatch(State, Fixture.World, ScatterPoints(Cells * CellSize));
		State.counters["tris"] = Indices.Num() / 3;
	}
	BENCHMARK(BM_QueryWorldTrace)->Unit(benchmark::kMicrosecond);

	constexpr double RoadKm = 10.0;

	/** The road's profile, made once and kept for the whole run: banking on, so every step of the height pass runs. */
	UKestraneProfile* GetProfile()
	{
		static UKestraneProfile* const Profile = []
		{
			UKestraneProfile* const Result = NewObject<UKestraneProfile>();
			Result->AddToRoot();
			Result->Banking = 1.0f;
			return Result;
		}();
		return Profile;
	}

	/** A game world with a ground target under everything and one built 10 km road on it. */
	struct FRoadFixture : FWorldFixture
	{
		AKestraneTestGroundTarget* Target = nullptr;
		AKestraneRoad* Road = nullptr;

		FRoadFixture()
		{
			Target = World->SpawnActor<AKestraneTestGroundTarget>(FVector::ZeroVector, FRotator::ZeroRotator);
			Target->GroundHeight = 250.0f;
			Road = World->SpawnActor<AKestraneRoad>(FVector::ZeroVector, FRotator::ZeroRotator);
			Road->Profile = GetProfile();
			Road->bDecoration = false;
			Road->bDecals = false;
			Road->bCollision = false;
			// Side points too, so the cold pass asks three points per sample and raises the road where needed.
			Road->bStayAboveGround = true;
			Road->Spline->SetSplinePoints(SerpentineSpline::MakePoints(RoadKm * CmPerKm), ESplineCoordinateSpace::World);
			Road->Rebuild();
		}

		void Report(benchmark::State& State, int32 HeightCallsBefore) const
		{
			const double Km = (Road->Samples.Last().Distance - Road->Samples[0].Distance) / CmPerKm;
			State.counters["km"] = Km;
			State.counters["samples"] = Road->Samples.Num();
			State.counters["s_per_km"] = benchmark::Counter(Km, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
			State.counters["ground_queries"] = benchmark::Counter(double(Target->HeightCalls - HeightCallsBefore), benchmark::Counter::kAvgIterations);
		}
	};

	/** ComputeHeights alone on the sampled path; cold clears the key first, so the ground is asked again. */
	void BM_RoadHeights(benchmark::State& State)
	{
		const bool bCold = State.range(0) != 0;
		FRoadFixture Fixture;
		const UKestraneProfile& Profile = *Fixture.Road->Profile;
		const int32 HeightCallsBefore = Fixture.Target->HeightCalls;
		for (auto _ : State)
		{
			if (bCold)
			{
				Fixture.Road->CachedPathKey = 0;
			}
			Fixture.Road->ComputeHeights(Profile, 0.0f, 0.0f, false, false);
		}
		Fixture.Report(State, HeightCallsBefore);
	}
	BENCHMARK(BM_RoadHeights)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

	/** The whole rebuild around the height pass, so ground_queries shows that an unchanged key asks the ground nothing at all. */
	void BM_RoadRebuildHeights(benchmark::State& State)
	{
		const bool bCold = State.range(0) != 0;
		FRoadFixture Fixture;
		const int32 HeightCallsBefore = Fixture.Target->HeightCalls;
		for (auto _ : State)
		{
			if (bCold)
			{
				Fixture.Road->CachedPathKey = 0;
			}
			Fixture.Road->Rebuild();
			// The components of the previous build are freed by the collector, not timed here.
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		Fixture.Report(State, HeightCallsBefore);
	}
	BENCHMARK(BM_RoadRebuildHeights)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
