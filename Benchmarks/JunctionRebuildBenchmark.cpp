// Rebuild cost of a junction of town streets (a lane, a kerb, a sidewalk and a verge each side,
// centre line, crosswalks, stop lines, edge blend) with 3, 4 and 6 arms evenly spaced, and of a
// roundabout with 4 arms: the junction's own rebuild (arms, outline, surface, corner sides, skirts,
// markings, collision, ground polygon) and the same with its roads rebuilt first.
//
// Arguments: arms, roundabout (0 or 1), roads (1: RebuildWithRoads, 0: the junction alone).
// Counters: tris (the junction's triangles), arms.

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Junctions/KestraneJunction.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include "BenchmarkMaterial.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
	/** Length of every arm road, cm. */
	constexpr float ArmLength = 6000.0f;

	UKestraneProfile* GetProfile()
	{
		static UKestraneProfile* const Profile = []
		{
			UKestraneProfile* const Result = NewObject<UKestraneProfile>();
			Result->AddToRoot();
			const auto Material = BenchmarkMaterial::MakeRooted;
			Result->CurbHeight = 15.0f;
			Result->SidewalkWidth = 250.0f;
			Result->SurfaceMaterial = Material();
			Result->CurbMaterial = Material();
			Result->SidewalkMaterial = Material();
			Result->VergeMaterial = Material();
			Result->MarkingMaterial = Material();
			Result->EdgeBlendMaterial = Material();
			Result->EdgeBlendWidth = 80.0f;
			Result->CentreLine = EKestraneMarkingStyle::Solid;
			Result->bCrosswalks = true;
			return Result;
		}();
		return Profile;
	}

	/** A world with one junction at the origin and straight roads leaving it evenly spaced. */
	struct FJunctionFixture
	{
		UWorld* World = nullptr;
		AKestraneJunction* Junction = nullptr;

		FJunctionFixture(int32 NumArms, bool bRoundabout)
		{
			World = UWorld::CreateWorld(EWorldType::Game, false);
			Junction = World->SpawnActor<AKestraneJunction>();
			Junction->bRoundabout = bRoundabout;
			for (int32 Arm = 0; Arm < NumArms; ++Arm)
			{
				const double Angle = 2.0 * 3.14159265358979323846 * Arm / NumArms;
				const FVector Out(static_cast<float>(std::cos(Angle)) * ArmLength, static_cast<float>(std::sin(Angle)) * ArmLength, 0.0f);
				AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
				Road->Profile = GetProfile();
				Road->HeightMode = EKestraneHeightMode::Spline;
				Road->bDecoration = false;
				Road->bDecals = false;
				Road->Spline->SetSplinePoints({ FVector::ZeroVector, Out }, ESplineCoordinateSpace::World);
				Road->StartJunction = Junction;
			}
			Junction->RebuildWithRoads();
		}

		~FJunctionFixture()
		{
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}

		int32 Triangles() const
		{
			int32 Count = 0;
			if (Junction->Surface)
			{
				for (int32 Section = 0; Section < Junction->Surface->GetNumSections(); ++Section)
				{
					Count += Junction->Surface->GetProcMeshSection(Section)->ProcIndexBuffer.Num() / 3;
				}
			}
			return Count;
		}
	};

	void BM_JunctionRebuild(benchmark::State& State)
	{
		const int32 NumArms = static_cast<int32>(State.range(0));
		FJunctionFixture Fixture(NumArms, State.range(1) != 0);
		const bool bWithRoads = State.range(2) != 0;
		for (auto _ : State)
		{
			if (bWithRoads)
			{
				Fixture.Junction->RebuildWithRoads();
			}
			else
			{
				Fixture.Junction->Rebuild();
			}
			// The components of the previous build are freed by the collector, not timed here.
			State.PauseTiming();
			CollectGarbage(RF_NoFlags);
			State.ResumeTiming();
		}
		State.counters["tris"] = Fixture.Triangles();
		State.counters["arms"] = Fixture.Junction->GetArmCount();
	}
}

BENCHMARK(BM_JunctionRebuild)
	->ArgNames({ "arms", "roundabout", "roads" })
	->Args({ 3, 0, 0 })->Args({ 4, 0, 0 })->Args({ 6, 0, 0 })->Args({ 4, 1, 0 })
	->Args({ 3, 0, 1 })->Args({ 4, 0, 1 })->Args({ 6, 0, 1 })->Args({ 4, 1, 1 })
	->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
