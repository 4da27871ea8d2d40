// Rebuild cost of a long road: two lanes per side, kerbs, sidewalks, markings and one rail on a
// curved spline, at 1, 10 and 100 km to show that the cost grows linearly with length.
//
// Arguments: the spline's length in km, and whether the road collides (collision cooking is the
// platform's cost; without it the figures are the geometry alone).
// Counters: km (built length), s_per_km (wall time per kilometre), tris (triangles built),
// tris_per_s, mesh_MB (vertex and index data of the built meshes), bytes written per triangle
// into the mesh builders (built_B_per_tri: five per-vertex arrays and the indices) and into the
// mesh components (mesh_B_per_tri), and peak_MB (the process's peak resident memory so far, so it
// only grows from run to run).

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HAL/PlatformMemory.h"
#include "KestraneTestGroundTarget.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneExtrusion.h"
#include "Road/KestraneMarking.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include "BenchmarkMaterial.h"
#include "SerpentineSpline.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr double CmPerKm = 100000.0;
	constexpr double BytesPerMB = 1024.0 * 1024.0;

	/** The benchmark road's profile, made once and kept for the whole run. */
	UKestraneProfile* GetProfile()
	{
		static UKestraneProfile* const Profile = []
		{
			UKestraneProfile* const Result = NewObject<UKestraneProfile>();
			Result->AddToRoot();
			const auto Material = BenchmarkMaterial::MakeRooted;
			Result->LanesPerSide = 2;
			Result->CurbHeight = 15.0f;
			Result->SidewalkWidth = 200.0f;
			Result->SurfaceMaterial = Material();
			Result->CurbMaterial = Material();
			Result->SidewalkMaterial = Material();
			Result->VergeMaterial = Material();
			Result->MarkingMaterial = Material();
			Result->CentreLine = EKestraneMarkingStyle::DoubleSolid;
			Result->LaneLines = EKestraneMarkingStyle::Dashed;
			Result->bEdgeLines = true;

			FKestraneExtrusion Rail;
			Rail.Material = Material();
			Rail.Offset = -30.0f;
			Rail.Shape = { FVector2D(0.0f, 60.0f), FVector2D(8.0f, 60.0f), FVector2D(8.0f, 90.0f), FVector2D(0.0f, 90.0f) };
			Result->Extrusions.Add(Rail);
			return Result;
		}();
		return Profile;
	}

	/** A rooted copy of a profile's settings. */
	UKestraneProfile* DuplicateProfile(const UKestraneProfile& Source)
	{
		UKestraneProfile* const Copy = NewObject<UKestraneProfile>(GetTransientPackage(), UKestraneProfile::StaticClass(), NAME_None, RF_NoFlags, const_cast<UKestraneProfile*>(&Source));
		Copy->AddToRoot();
		return Copy;
	}

	/**
	 * The same road with its whole roadside: lamps joined by wires, posts that follow the ground,
	 * decals and bridge piers.
	 */
	UKestraneProfile* GetFullProfile()
	{
		static UKestraneProfile* const Profile = []
		{
			UKestraneProfile* const Result = DuplicateProfile(*GetProfile());
			UStaticMesh* const Mesh = NewObject<UStaticMesh>(GetTransientPackage());
			Mesh->AddToRoot();

			FKestraneScatterRule Lamps;
			Lamps.Name = TEXT("Lamps");
			Lamps.Mesh = Mesh;
			Lamps.Spacing = 3000.0f;
			Lamps.bConnectWithWires = true;
			Lamps.WireAttachPoints = { FVector(0.0f, 0.0f, 800.0f), FVector(0.0f, 30.0f, 780.0f) };
			Lamps.WireMaterial = Result->MarkingMaterial;
			Result->Decoration.Add(Lamps);

			FKestraneScatterRule Posts = Lamps;
			Posts.Name = TEXT("Posts");
			Posts.Spacing = 1500.0f;
			Posts.LateralOffset = 150.0f;
			Posts.bConformToGround = true;
			Posts.WireAttachPoints = { FVector(0.0f, 0.0f, 100.0f) };
			Result->Decoration.Add(Posts);

			FKestraneDecalRule Cracks;
			Cracks.Material = Result->MarkingMaterial;
			Result->Decals.Add(Cracks);

			Result->Bridge.PierMesh = Mesh;
			return Result;
		}();
		return Profile;
	}

	/** Vertices and indices of every chunk mesh the road made. */
	struct FMeshCounts
	{
		double Vertices = 0.0;
		double Indices = 0.0;
	};

	FMeshCounts CountMeshes(const AKestraneRoad& Road)
	{
		FMeshCounts Counts;
		for (UProceduralMeshComponent* Mesh : Road.ChunkMeshes)
		{
			for (int32 Section = 0; Section < Mesh->GetNumSections(); ++Section)
			{
				const FProcMeshSection* const Data = Mesh->GetProcMeshSection(Section);
				Counts.Vertices += Data->ProcVertexBuffer.Num();
				Counts.Indices += Data->ProcIndexBuffer.Num();
			}
		}
		return Counts;
	}

	/** What a mesh builder stores per vertex: position, normal, texture coordinate, tangent, colour. */
	constexpr double BuilderBytesPerVertex = 2 * sizeof(FVector) + sizeof(FVector2D) + sizeof(FProcMeshTangent) + sizeof(FLinearColor);

	/** A world with one benchmark road of the given length. */
	struct FRoadFixture
	{
		UWorld* World = nullptr;
		AKestraneRoad* Road = nullptr;

		FRoadFixture(double LengthKm, bool bCollision)
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			Road = World->SpawnActor<AKestraneRoad>();
			Road->Profile = GetProfile();
			Road->bDecoration = false;
			Road->bDecals = false;
			Road->bCollision = bCollision;
			Road->Spline->SetSplinePoints(SerpentineSpline::MakePoints(LengthKm * CmPerKm), ESplineCoordinateSpace::World);
		}

		~FRoadFixture()
		{
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}

		void Report(benchmark::State& State) const
		{
			const double Km = (Road->Samples.Last().Distance - Road->Samples[0].Distance) / CmPerKm;
			State.counters["km"] = Km;
			State.counters["s_per_km"] = benchmark::Counter(Km, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
			State.counters["tris"] = Road->TriangleCount;
			State.counters["tris_per_s"] = benchmark::Counter(Road->TriangleCount, benchmark::Counter::kIsIterationInvariantRate);
			const FMeshCounts Counts = CountMeshes(*Road);
			const double MeshBytes = Counts.Vertices * sizeof(FProcMeshVertex) + Counts.Indices * sizeof(uint32);
			const double Triangles = FMath::Max(Road->TriangleCount, 1);
			State.counters["mesh_MB"] = MeshBytes / BytesPerMB;
			State.counters["built_B_per_tri"] = (Counts.Vertices * BuilderBytesPerVertex + Counts.Indices * sizeof(int32)) / Triangles;
			State.counters["mesh_B_per_tri"] = MeshBytes / Triangles;
			State.counters["peak_MB"] = FPlatformMemory::GetStats().PeakUsedPhysical / BytesPerMB;
		}
	};

	/**
	 * The full pipeline: decoration, wires, decals and bridge detection with piers. A ground target
	 * 15 m below the road stands for a 160 m wide valley that the first row crosses; elsewhere there
	 * is no ground, so those stretches stay off bridges.
	 */
	void BM_RoadRebuildFull(benchmark::State& State)
	{
		FRoadFixture Fixture(static_cast<double>(State.range(0)), true);
		AKestraneTestGroundTarget* const Valley = Fixture.World->SpawnActor<AKestraneTestGroundTarget>(FVector(25000.0f, 3000.0f, 0.0f), FRotator::ZeroRotator);
		Valley->GroundHeight = -1500.0f;
		Valley->HalfExtent = 8000.0f;
		Fixture.Road->Profile = GetFullProfile();
		Fixture.Road->bDecoration = true;
		Fixture.Road->bDecals = true;
		for (auto _ : State)
		{
			Fixture.Road->CachedPathKey = 0;
			Fixture.Road->Rebuild();
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		Fixture.Report(State);
		State.counters["bridges"] = Fixture.Road->BridgeSpans.Num();
		State.counters["decoration"] = Fixture.Road->GetDecorationCount();
		State.counters["wires"] = Fixture.Road->WireCount;
		State.counters["decals"] = Fixture.Road->DecalComponents.Num();
	}

	/** The whole rebuild a designer triggers by dragging a spline point. */
	void BM_RoadRebuild(benchmark::State& State)
	{
		FRoadFixture Fixture(static_cast<double>(State.range(0)), State.range(1) != 0);
		for (auto _ : State)
		{
			Fixture.Road->Rebuild();
			// The components of the previous build are freed by the collector, not timed here.
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		Fixture.Report(State);
	}

	/**
	 * A rebuild with collision and then one vertical trace through the middle of every chunk: a
	 * chunk's collision tree is built by the first query that reaches it, so this is the whole
	 * cost of a road that every part of is queried.
	 */
	void BM_RoadRebuildThenTraceEveryChunk(benchmark::State& State)
	{
		FRoadFixture Fixture(static_cast<double>(State.range(0)), true);
		int64 Hits = 0;
		for (auto _ : State)
		{
			Fixture.Road->Rebuild();
			for (const UProceduralMeshComponent* Mesh : Fixture.Road->ChunkMeshes)
			{
				const FVector Centre = Mesh->GetComponentTransform().TransformPosition(Mesh->GetProcMeshSection(0)->SectionLocalBox.GetCenter());
				FHitResult Hit;
				Hits += Fixture.World->LineTraceSingleByChannel(Hit, Centre + FVector(0.0f, 0.0f, 10000.0f), Centre - FVector(0.0f, 0.0f, 10000.0f), ECC_Visibility);
			}
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		Fixture.Report(State);
		State.counters["chunks"] = Fixture.Road->ChunkMeshes.Num();
		State.counters["hits"] = benchmark::Counter(static_cast<double>(Hits), benchmark::Counter::kAvgIterations);
	}

	/** The chunk stage alone (surface, caps, edge blend, extrusions, markings and their components) on an already sampled path. */
	void BM_BuildChunks(benchmark::State& State)
	{
		FRoadFixture Fixture(static_cast<double>(State.range(0)), State.range(1) != 0);
		Fixture.Road->Rebuild();
		for (auto _ : State)
		{
			State.PauseTiming();
			Fixture.Road->ClearGenerated();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
			Fixture.Road->BuildChunks(*Fixture.Road->Profile);
		}
		Fixture.Report(State);
	}
	/**
	 * The plug-in's half of the chunk stage: every chunk's surface, extrusions and markings built
	 * into mesh builders as BuildChunks does, without turning them into components (the platform's
	 * half: section copies, render and collision registration).
	 */
	void BM_ChunkGeometry(benchmark::State& State)
	{
		FRoadFixture Fixture(static_cast<double>(State.range(0)), false);
		AKestraneRoad& Road = *Fixture.Road;
		Road.Rebuild();
		const UKestraneProfile& Profile = *Road.Profile;
		TArray<FKestraneMarking> Markings;
		Profile.GetMarkings(Markings);
		TArray<double> Breaks;
		Breaks.Add(Road.Samples[0].Distance);
		Breaks.Append(Road.ChunkBreaks);
		Breaks.Add(Road.Samples.Last().Distance);

		FKestraneMeshBuilder Surface;
		FKestraneMeshBuilder Lines;
		int64 Triangles = 0;
		for (auto _ : State)
		{
			Triangles = 0;
			int32 First = 0;
			for (int32 Chunk = 1; Chunk < Breaks.Num(); ++Chunk)
			{
				int32 Last = First;
				while (Last + 1 < Road.Samples.Num() && Road.Samples[Last].Distance < Breaks[Chunk])
				{
					++Last;
				}
				Surface.Reset();
				Lines.Reset();
				Road.BuildChunkSurface(Road.Samples, First, Last, false, false, Surface);
				Road.BuildChunkExtrusions(Road.Samples, Profile, First, Last, Surface);
				AKestraneRoad::BuildMarkings(Road.Samples, First, Last, Road.StartDistance, Road.CrossSection, Markings, Lines, Road.StartDistance, Road.EndDistance);
				Triangles += Surface.GetTriangleCount() + Lines.GetTriangleCount();
				First = Last;
			}
			benchmark::DoNotOptimize(Triangles);
		}
		State.counters["tris"] = static_cast<double>(Triangles);
		State.counters["tris_per_s"] = benchmark::Counter(static_cast<double>(Triangles), benchmark::Counter::kIsIterationInvariantRate);
	}
}

BENCHMARK(BM_RoadRebuild)->ArgsProduct({ { 1, 10, 100 }, { 1, 0 } })->ArgNames({ "km", "collision" })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadRebuildThenTraceEveryChunk)->Arg(1)->Arg(10)->ArgName("km")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadRebuildFull)->Arg(1)->Arg(10)->ArgName("km")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildChunks)->ArgsProduct({ { 1, 10, 100 }, { 1, 0 } })->ArgNames({ "km", "collision" })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkGeometry)->Arg(1)->Arg(10)->Arg(100)->ArgName("km")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
