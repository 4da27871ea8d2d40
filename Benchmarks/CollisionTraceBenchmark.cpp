// Line traces over a large terrain: a 500 x 500 cell height field of 1 m cells (500 000
// triangles), queried with the ground query's vertical 40 km traces at scattered points.
//
// Counters: tris (triangles in the mesh), traces_per_s (traces answered per second of wall time)
// and hit_ratio (traces that found the terrain: 1 unless something is wrong).

#include "CollisionWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	constexpr int32 Cells = 500;
	constexpr float CellSize = 100.0f;

	/** Rolling hills a few metres high, so the mesh is not flat enough to make the tree trivial. */
	float TerrainHeight(int32 X, int32 Y)
	{
		return 800.0f * std::sin(X * 0.031f) * std::cos(Y * 0.027f) + 60.0f * std::sin(X * 0.71f + Y * 0.53f);
	}

	void MakeTerrain(TArray<FVector>& OutVertices, TArray<int32>& OutIndices)
	{
		OutVertices.Reserve((Cells + 1) * (Cells + 1));
		for (int32 Y = 0; Y <= Cells; ++Y)
		{
			for (int32 X = 0; X <= Cells; ++X)
			{
				OutVertices.Add(FVector(X * CellSize, Y * CellSize, TerrainHeight(X, Y)));
			}
		}
		OutIndices.Reserve(Cells * Cells * 6);
		for (int32 Y = 0; Y < Cells; ++Y)
		{
			for (int32 X = 0; X < Cells; ++X)
			{
				const int32 Corner = Y * (Cells + 1) + X;
				OutIndices.Append({Corner, Corner + 1, Corner + Cells + 2, Corner, Corner + Cells + 2, Corner + Cells + 1});
			}
		}
	}

	FCollisionBodyHandle AddTerrain(FCollisionWorld& World, TArray<FVector> Vertices, TArray<int32> Indices)
	{
		FCollisionBodySettings Settings;
		Settings.Mesh = World.CreateTriangleMesh(MoveTemp(Vertices), MoveTemp(Indices));
		return World.CreateBody(Settings);
	}

	/**
	 * Mesh and body creation and the first trace, which builds the mesh's tree; the vertex data is
	 * made outside the timing.
	 */
	void BM_BuildTerrain(benchmark::State& State)
	{
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		MakeTerrain(Vertices, Indices);
		// Worlds live past the loop, so tearing them down is not timed.
		std::vector<std::unique_ptr<FCollisionWorld>> Worlds;
		for (auto _ : State)
		{
			State.PauseTiming();
			FCollisionWorld& World = *Worlds.emplace_back(std::make_unique<FCollisionWorld>());
			TArray<FVector> VertexCopy = Vertices;
			TArray<int32> IndexCopy = Indices;
			State.ResumeTiming();
			benchmark::DoNotOptimize(AddTerrain(World, MoveTemp(VertexCopy), MoveTemp(IndexCopy)));
			FCollisionHit Hit;
			benchmark::DoNotOptimize(World.LineTraceSingle(Hit, FVector(50.0f, 50.0f, 2000000.0f), FVector(50.0f, 50.0f, -2000000.0f), FCollisionQueryFilter::ByChannel(ECC_Visibility)));
		}
		State.counters["tris"] = Indices.Num() / 3;
	}
	BENCHMARK(BM_BuildTerrain)->Unit(benchmark::kMillisecond)->Iterations(3);

	void BM_TraceTerrain(benchmark::State& State)
	{
		FCollisionWorld World;
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		MakeTerrain(Vertices, Indices);
		const int32 Triangles = Indices.Num() / 3;
		AddTerrain(World, MoveTemp(Vertices), MoveTemp(Indices));
		const FCollisionQueryFilter Filter = FCollisionQueryFilter::ByObjectType(FCollisionObjectQueryParams(ECC_WorldStatic));

		// A fixed scatter of points (a 32-bit LCG), the same in every run.
		constexpr int32 Batch = 4096;
		TArray<FVector> Points;
		uint32 Seed = 12345u;
		const auto Next = [&Seed]()
		{
			Seed = Seed * 196314165u + 907633515u;
			return (Seed >> 8) * (1.0f / 16777216.0f);
		};
		for (int32 Index = 0; Index < Batch; ++Index)
		{
			Points.Add(FVector(Next() * Cells * CellSize, Next() * Cells * CellSize, 0.0f));
		}

		int64 Traces = 0;
		int64 Hits = 0;
		for (auto _ : State)
		{
			for (const FVector& Point : Points)
			{
				FCollisionHit Hit;
				Hits += World.LineTraceSingle(Hit, FVector(Point.X, Point.Y, 2000000.0f), FVector(Point.X, Point.Y, -2000000.0f), Filter);
				benchmark::DoNotOptimize(Hit);
			}
			Traces += Batch;
		}
		State.counters["tris"] = Triangles;
		State.counters["traces_per_s"] = benchmark::Counter(double(Traces), benchmark::Counter::kIsRate);
		State.counters["hit_ratio"] = Traces > 0 ? double(Hits) / double(Traces) : 0.0;
	}
	BENCHMARK(BM_TraceTerrain)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
