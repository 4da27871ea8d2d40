#include "World/KestraneWorldRegistry.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "BrackenfoldTerrain.h"
#include "Components/SplineComponent.h"
#include "Engine/Level.h"
#include "EngineUtils.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneTestGroundTarget.h"
#include "KestraneTestShaper.h"
#include "Library/KestraneLibrary.h"
#include "Road/KestraneCrossSectionSpan.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	/** What an actor scan of the world meets, the order every registry list must keep. */
	template <typename ActorType>
	TArray<ActorType*> Scan(const UWorld* World)
	{
		TArray<ActorType*> Actors;
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			Actors.Add(*It);
		}
		return Actors;
	}

	TArray<AActor*> ScanGroundTargets(const UWorld* World)
	{
		TArray<AActor*> Actors;
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->GetClass()->ImplementsInterface(UKestraneGroundTarget::StaticClass()))
			{
				Actors.Add(*It);
			}
		}
		return Actors;
	}
}

class KestraneWorldRegistryTest : public FGameWorldTest
{
protected:
	UKestraneWorldRegistry* Registry() const { return UKestraneWorldRegistry::Get(World); }

	/** Every list of the registry is what the matching actor scan meets, in the same order. */
	void ExpectListsMatchScans() const
	{
		TArray<AKestraneRoad*> Roads;
		Registry()->GetRoads(Roads);
		EXPECT_EQ(Roads, Scan<AKestraneRoad>(World));
		TArray<AKestraneShaper*> Shapers;
		Registry()->GetShapers(Shapers);
		EXPECT_EQ(Shapers, Scan<AKestraneShaper>(World));
		TArray<AKestraneJunction*> Junctions;
		Registry()->GetJunctions(Junctions);
		EXPECT_EQ(Junctions, Scan<AKestraneJunction>(World));
		TArray<AActor*> Targets;
		Registry()->GetGroundTargets(Targets);
		EXPECT_EQ(Targets, ScanGroundTargets(World));
		TArray<AActor*> Terrains;
		Registry()->GetOutsideTerrains(Terrains);
		TArray<AActor*> ScannedTerrains;
		for (ABrackenfoldTerrain* const Terrain : Scan<ABrackenfoldTerrain>(World))
		{
			ScannedTerrains.Add(Terrain);
		}
		EXPECT_EQ(Terrains, ScannedTerrains);
	}

	/** A road along +X from Start, Length cm, on no ground at the spline's height. */
	AKestraneRoad* SpawnRoad(const FVector& Start, float Length = 4000.0f, UKestraneProfile* RoadProfile = nullptr)
	{
		AKestraneRoad* const Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform(Start));
		Road->Profile = RoadProfile;
		Road->bDecoration = false;
		Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(Length, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
		Road->FinishSpawning(FTransform(Start));
		return Road;
	}
};

TEST_F(KestraneWorldRegistryTest, ListsKeepScanOrderThroughLevelsSpawnsAndDestruction)
{
	// Made before the registry: the registry's first use finds them.
	AKestraneRoad* const First = SpawnRoad(FVector::ZeroVector);
	Spawn<AKestraneTestGroundTarget>();
	ExpectListsMatchScans();

	// A streamed level whose actors come before later spawns of the persistent level in time,
	// yet after all of them in scan order.
	FActorSpawnParameters InStreamed;
	InStreamed.OverrideLevel = World->AddLevel(TEXT("Streamed"));
	AKestraneRoad* const Streamed = World->SpawnActor<AKestraneRoad>(AKestraneRoad::StaticClass(), FVector(0.0f, 5000.0f, 0.0f), FRotator::ZeroRotator, InStreamed);
	World->SpawnActor<AKestraneTestGroundTarget>(AKestraneTestGroundTarget::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, InStreamed);
	Spawn<AKestraneJunction>();
	Spawn<AKestraneTestShaper>();
	Spawn<ABrackenfoldTerrain>();
	AKestraneRoad* const Deferred = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform::Identity);
	ExpectListsMatchScans();
	TArray<AKestraneRoad*> Roads;
	Registry()->GetRoads(Roads);
	EXPECT_EQ(Roads, TArray<AKestraneRoad*>({ First, Deferred, Streamed })) << "a deferred spawn is listed before it finishes";

	InStreamed.OverrideLevel->bIsVisible = false;
	ExpectListsMatchScans();
	InStreamed.OverrideLevel->bIsVisible = true;

	First->Destroy();
	ExpectListsMatchScans();
	EXPECT_FALSE(Registry()->IsListedShaper(First));
	TickWorld(0.1f);
	ExpectListsMatchScans();
	Deferred->FinishSpawning(FTransform::Identity);
	ExpectListsMatchScans();
}

TEST_F(KestraneWorldRegistryTest, AnActorBeingDestroyedIsNoLongerListed)
{
	// A road's junction is rebuilt from the road's Destroyed; by then the road is gone from the lists.
	AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector);
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	Road->EndJunction = Junction;
	bool bListedDuringDestroy = true;
	struct FProbe
	{
		static void Check(AKestraneRoad* Target, bool& bOut)
		{
			TArray<AKestraneRoad*> Roads;
			UKestraneWorldRegistry::Get(Target->GetWorld())->GetRoads(Roads);
			bOut = Roads.Contains(Target);
		}
	};
	World->AddOnActorDestroyedHandler(FOnActorDestroyed::FDelegate::CreateLambda([&](AActor* Actor)
	{
		if (Actor == Road)
		{
			FProbe::Check(Road, bListedDuringDestroy);
		}
	}));
	Road->Destroy();
	EXPECT_FALSE(bListedDuringDestroy);
	EXPECT_FALSE(Registry()->IsListedShaper(Road));
	EXPECT_TRUE(Registry()->IsListedShaper(Junction));
}

TEST_F(KestraneWorldRegistryTest, OverlapQueriesMatchEveryShaperTestedInTurn)
{
	// Shapers strewn over 20 km, one far out so the grid must grow, two touching only at an edge.
	TArray<AKestraneTestShaper*> Shapers;
	uint32 Seed = 7u;
	const auto Next = [&Seed]()
	{
		Seed = Seed * 196314165u + 907633515u;
		return float(Seed >> 8) / 16777216.0f;
	};
	for (int32 Index = 0; Index < 60; ++Index)
	{
		AKestraneTestShaper* const Shaper = Spawn<AKestraneTestShaper>();
		const FVector2D Start(Next() * 2000000.0f, Next() * 2000000.0f);
		Shaper->SetStraightShape(Start, Start + FVector2D(Next() * 80000.0f, Next() * 80000.0f), 0.0f);
		Shapers.Add(Shaper);
	}
	Spawn<AKestraneTestShaper>()->SetStraightShape(FVector2D(9.0e7f, 9.0e7f), FVector2D(9.0e7f + 100.0f, 9.0e7f), 0.0f);
	Spawn<AKestraneTestShaper>();
	// Absurdly far: kept out of the grid, still found.
	Spawn<AKestraneTestShaper>()->SetStraightShape(FVector2D(-1.0e20f, 0.0f), FVector2D(1.0e20f, 10.0f), 0.0f);

	const FBox2D Queries[] = {
		FBox2D(FVector2D(0.0f, 0.0f), FVector2D(500000.0f, 500000.0f)),
		FBox2D(FVector2D(1000000.0f, 200000.0f), FVector2D(1003000.0f, 1900000.0f)),
		Shapers[3]->GroundShape.Bounds,
		FBox2D(Shapers[5]->GroundShape.Bounds.Max, Shapers[5]->GroundShape.Bounds.Max + FVector2D(10.0f, 10.0f)),
		FBox2D(FVector2D(8.9e7f, 8.9e7f), FVector2D(9.1e7f, 9.1e7f)),
		FBox2D(FVector2D(-5.0e7f, -5.0e7f), FVector2D(-4.0e7f, -4.0e7f)),
	};
	const auto Check = [&]()
	{
		for (const FBox2D& Query : Queries)
		{
			TArray<AKestraneShaper*> Expected;
			for (AKestraneShaper* const Shaper : Scan<AKestraneShaper>(World))
			{
				const FBox2D& Bounds = Shaper->GroundShape.Bounds;
				if (Shaper->GroundShape.HasContent() && Bounds.bIsValid && Bounds.Min.X <= Query.Max.X && Query.Min.X <= Bounds.Max.X && Bounds.Min.Y <= Query.Max.Y && Query.Min.Y <= Bounds.Max.Y)
				{
					Expected.Add(Shaper);
				}
			}
			TArray<AKestraneShaper*> Found;
			Registry()->FindShapersOverlapping(Query, Found);
			EXPECT_EQ(Found, Expected);
		}
	};
	Check();

	// Shapes that move: the registry reads them again after the change is noted.
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Shapers[Index]->SetStraightShape(FVector2D(Index * 20000.0f, 10000.0f), FVector2D(Index * 20000.0f + 5000.0f, 10000.0f), 0.0f);
	}
	Shapers[20]->Destroy();
	Check();
	TArray<AKestraneShaper*> Found;
	Registry()->FindShapersOverlapping(FBox2D(), Found);
	EXPECT_EQ(Found.Num(), 0) << "an invalid box overlaps nothing";
}

TEST_F(KestraneWorldRegistryTest, NearestRoadMatchesEveryRoadAskedInTurn)
{
	// A grid of 1 km roads at three heights, every fifth cutting a channel (never found), and a
	// copy of the first road spawned last (a tie the first road must win); queries on, beside,
	// above and far from them, with and without a distance limit. The nearest-first search must
	// give what asking every road in scan order gives.
	UKestraneProfile* const Channel = NewObject<UKestraneProfile>();
	Channel->Ground.Mode = EKestraneGroundMode::Channel;
	for (int32 Index = 0; Index < 24; ++Index)
	{
		SpawnRoad(FVector((Index % 6) * 110000.0f, (Index / 6) * 30000.0f, (Index % 3) * 400.0f), 100000.0f, Index % 5 == 4 ? Channel : nullptr);
	}
	SpawnRoad(FVector::ZeroVector, 100000.0f);

	const auto AskEveryRoad = [this](const FVector& Location, float MaxDistance)
	{
		AKestraneRoad* Nearest = nullptr;
		double Best = MaxDistance > 0.0f ? double(MaxDistance) : 1.0e300;
		for (AKestraneRoad* const Road : Scan<AKestraneRoad>(World))
		{
			float Distance = 0.0f;
			float Lateral = 0.0f;
			FVector Surface;
			if (Road->GetProfileOrDefault()->Ground.Mode == EKestraneGroundMode::Channel || !Road->FindClosestPoint(Location, Distance, Lateral, Surface))
			{
				continue;
			}
			// Beyond the outer edge the distance is to the edge.
			const FKestranePathSample Sample = InterpolatePath(Road->Samples, Distance);
			TArray<FKestraneCrossSectionSpan> Spans;
			Road->CrossSection.GetSpans(Lateral >= 0.0f, Sample.WidthScale, Sample.TaperScale, Sample.bBridge, Spans);
			const float Edge = Spans.Last().OuterOffset;
			const double Gap = FMath::Abs(Lateral) <= Edge ? FVector::Dist(Surface, Location) : FVector::Dist(Road->GetSurfaceLocation(Distance, Lateral >= 0.0f ? Edge : -Edge), Location);
			if (Gap < Best)
			{
				Best = Gap;
				Nearest = Road;
			}
		}
		return Nearest;
	};

	uint32 Seed = 11u;
	const auto Next = [&Seed]()
	{
		Seed = Seed * 196314165u + 907633515u;
		return float(Seed >> 8) / 16777216.0f;
	};
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	for (const FVector& Location : { FVector(NaN, 0.0f, 0.0f), FVector(1.0e38f, 0.0f, 0.0f), FVector(-1.0e38f, 1.0e38f, 0.0f) })
	{
		float Distance = 0.0f;
		float Lateral = 0.0f;
		FVector Surface;
		EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, Location, 0.0f, Distance, Lateral, Surface), AskEveryRoad(Location, 0.0f)) << Location.X << ", " << Location.Y;
	}
	for (int32 Query = 0; Query < 300; ++Query)
	{
		const float Spread = Query < 200 ? 1.0f : 20.0f;
		const FVector Location((Next() * 700000.0f - 20000.0f) * Spread, (Next() * 130000.0f - 10000.0f) * Spread, Next() * 3000.0f - 1000.0f);
		for (const float MaxDistance : { 0.0f, 2000.0f })
		{
			float Distance = 0.0f;
			float Lateral = 0.0f;
			FVector Surface;
			EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, Location, MaxDistance, Distance, Lateral, Surface), AskEveryRoad(Location, MaxDistance))
				<< "at " << Location.X << ", " << Location.Y << ", " << Location.Z << " within " << MaxDistance;
		}
	}
}
