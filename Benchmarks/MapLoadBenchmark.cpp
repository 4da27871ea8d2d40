// Loading a map of many short roads into a game world and beginning play: 1000 and 10000 roads of
// 20 m on a ground mesh, each built once the map is in (at load or at BeginPlay, whichever the
// world does). The map and its ground mesh are written to a scratch project folder first. The
// time per road should not grow with the number of roads.
//
// Counters: roads, and s_per_road (wall time of the load divided by the roads).

#include "Content/MapLoader.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"
#include "UObject/GarbageCollection.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 Columns = 100;
	constexpr float Spacing = 3000.0f;
	constexpr float RoadLength = 2000.0f;

	/** Writes <scratch>/Content/Maps/ManyRoads<N>.json and its ground mesh; returns the map path. */
	FString WriteMap(const FString& ProjectDir, int32 NumRoads)
	{
		const int32 Rows = (NumRoads + Columns - 1) / Columns;
		const float Width = Columns * Spacing + 10000.0f;
		const float Depth = Rows * Spacing + 10000.0f;
		const FString Mesh = FString::Printf(TEXT("{ \"Class\": \"StaticMesh\", \"Properties\": { \"Primitives\": [ { \"Shape\": \"Plane\", \"Size\": [%.0f, %.0f, 0], \"Offset\": [%.0f, %.0f, 0], \"Segments\": 1 } ] } }"),
			Width, Depth, 0.5f * Width - 5000.0f, 0.5f * Depth - 5000.0f);
		FFileHelper::SaveStringToFile(Mesh, *(ProjectDir + TEXT("Content/Meshes/SM_ManyRoadsGround.json")));

		FString Map = TEXT("{ \"Actors\": [\n{ \"Class\": \"/Script/Engine.StaticMeshActor\", \"Name\": \"Ground\", \"Components\": { \"StaticMeshComponent0\": { \"StaticMesh\": \"/Game/Meshes/SM_ManyRoadsGround.SM_ManyRoadsGround\" } } }");
		for (int32 Index = 0; Index < NumRoads; ++Index)
		{
			const float X = (Index % Columns) * Spacing;
			const float Y = (Index / Columns) * Spacing;
			Map += FString::Printf(TEXT(",\n{ \"Class\": \"/Script/Kestrane.KestraneRoad\", \"Location\": [%.0f, %.0f, 0], \"SplinePoints\": [ [0, 0, 0], [%.0f, 300, 0] ] }"), X, Y, RoadLength);
		}
		Map += TEXT("\n] }\n");
		const FString Name = FString::Printf(TEXT("ManyRoads%d"), NumRoads);
		FFileHelper::SaveStringToFile(Map, *(ProjectDir + TEXT("Content/Maps/") + Name + TEXT(".json")));
		return TEXT("/Game/Maps/") + Name;
	}

	void BM_LoadManyRoadsMap(benchmark::State& State)
	{
		const int32 NumRoads = static_cast<int32>(State.range(0));
		// Links the plug-in's classes in, so the map's class paths resolve.
		benchmark::DoNotOptimize(AKestraneRoad::StaticClass());
		const FString ProjectDir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("ManyRoadsBenchmark/"));
		const FString OldProjectDir = FPaths::ProjectDir();
		FPaths::SetProjectDir(ProjectDir);
		IFileManager::Get().MakeDirectory(*(ProjectDir + TEXT("Content/Maps")), true);
		IFileManager::Get().MakeDirectory(*(ProjectDir + TEXT("Content/Meshes")), true);
		const FString MapPath = WriteMap(ProjectDir, NumRoads);

		for (auto _ : State)
		{
			UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
			FString Error;
			if (!FMapLoader::LoadMap(World, MapPath, Error))
			{
				State.SkipWithError("the map did not load");
			}
			World->BeginPlay();
			State.PauseTiming();
			TArray<AKestraneRoad*> Roads;
			UKestraneWorldRegistry::Get(World)->GetRoads(Roads);
			if (Roads.Num() != NumRoads || Roads.Last()->GetRoadLength() <= 0.0f)
			{
				State.SkipWithError("the roads were not built");
			}
			State.ResumeTiming();
			State.PauseTiming();
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		FPaths::SetProjectDir(OldProjectDir);
		State.counters["roads"] = NumRoads;
		State.counters["s_per_road"] = benchmark::Counter(double(NumRoads), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	}
}

BENCHMARK(BM_LoadManyRoadsMap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
