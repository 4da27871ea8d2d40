// One frame of the example HUD, as the engine draws it every frame: the road panel's nearest-road
// search, the network panel's text measuring and network check, the showcase list's ordering and
// the help area, over a world of 200 roads (20 columns of 1 km roads, rows 500 m apart), a network
// actor and 12 showcases, on a 1920 x 1080 canvas. The player walks the grid from frame to frame.
//
// Counters: items (canvas items of the last frame) and frames_per_s.

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/PlayerController.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 RoadColumns = 20;
	constexpr int32 RoadRows = 10;
	constexpr float RoadLength = 100000.0f;
	constexpr float RoadSpacing = 50000.0f;
	constexpr int32 Showcases = 12;

	/** The world, its player with the example HUD, and the frame's canvas; destroyed and collected with it. */
	struct FHUDWorld
	{
		UWorld* World = nullptr;
		UCanvas* Canvas = nullptr;
		AKestraneExampleCharacter* Character = nullptr;
		AKestraneExampleHUD* HUD = nullptr;

		FHUDWorld()
		{
			if (!GEngine)
			{
				GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("BenchmarkEngine")));
				GEngine->AddToRoot();
				GEngine->Init();
			}
			World = UWorld::CreateWorld(EWorldType::Game, false);
			for (int32 Row = 0; Row < RoadRows; ++Row)
			{
				for (int32 Column = 0; Column < RoadColumns; ++Column)
				{
					AKestraneRoad* Road = World->SpawnActor<AKestraneRoad>(FVector(Column * (RoadLength + 1000.0f), Row * RoadSpacing, 0.0f), FRotator::ZeroRotator);
					Road->bDecoration = false;
					Road->bDecals = false;
					Road->bCollision = false;
					Road->Spline->SetSplinePoints({FVector::ZeroVector, FVector(0.5f * RoadLength, 3000.0f, 0.0f), FVector(RoadLength, 0.0f, 0.0f)}, ESplineCoordinateSpace::Local);
					Road->Rebuild();
				}
			}
			const FTransform Transform;
			AKestraneNetwork* Network = World->SpawnActorDeferred<AKestraneNetwork>(AKestraneNetwork::StaticClass(), Transform);
			Network->bGenerateOnBeginPlay = false;
			Network->FinishSpawning(Transform);
			for (int32 Index = 0; Index < Showcases; ++Index)
			{
				AKestraneExampleShowcase* Showcase = World->SpawnActor<AKestraneExampleShowcase>(FVector(1000.0f * Index, 0.0f, 500.0f), FRotator::ZeroRotator);
				Showcase->Order = Showcases - Index;
				Showcase->Title = FText::FromString(FString::Printf(TEXT("Showcase spot %d"), Index + 1));
			}
			APlayerController* Player = World->SpawnActor<APlayerController>();
			Character = World->SpawnActor<AKestraneExampleCharacter>(FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator);
			Player->Possess(Character);
			Player->ClientSetHUD(AKestraneExampleHUD::StaticClass());
			HUD = Cast<AKestraneExampleHUD>(Player->GetHUD());
			Canvas = NewObject<UCanvas>(GetTransientPackage());
			Canvas->AddToRoot();
		}

		~FHUDWorld()
		{
			Canvas->RemoveFromRoot();
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}

		/** A fixed walk over the grid, 1 m above the ground. */
		FVector PlayerSpot(int64 Step) const
		{
			return FVector(float((Step * 7919) % int64(RoadColumns * RoadLength)), float((Step * 104729) % int64(RoadRows * RoadSpacing)), 100.0f);
		}
	};

	void BM_ExampleHUDFrame(benchmark::State& State)
	{
		FHUDWorld Scene;
		int64 Step = 0;
		for (auto _ : State)
		{
			Scene.Character->SetActorLocation(Scene.PlayerSpot(Step++));
			Scene.Canvas->Init(1920, 1080);
			Scene.HUD->PostRender(Scene.Canvas);
			benchmark::DoNotOptimize(Scene.Canvas->GetRendererCanvas().GetItems().Num());
		}
		State.counters["items"] = double(Scene.Canvas->GetRendererCanvas().GetItems().Num());
		State.counters["frames_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
	}
}

BENCHMARK(BM_ExampleHUDFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
