/*
 * Runs real roads in a game world and checks when they build, whom they tell about it and what
 * they report. Spawning already builds a road, so tests read a junction's rebuild count just
 * before the action and compare the difference. Listeners are attached after the spawn for the
 * same reason, except in the deferred spawn test, which wants the first build. Some tests write
 * the road's generated members by hand to check the report or the clean-up without depending on a
 * real build.
 */
#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "EngineUtils.h"
#include "KestraneTestJunction.h"
#include "KestraneTestRoadListener.h"
#include "Materials/Material.h"
#include "Road/KestraneProfile.h"
#include "UObject/Package.h"

class KestraneRoadTest : public FGameWorldTest
{
protected:
	AKestraneRoad* SpawnRoad()
	{
		return Spawn<AKestraneRoad>();
	}

	// A dynamic delegate holds its object weakly, so the listener is rooted to stay alive while
	// the test counts its calls. TearDown undoes this through Listeners.
	UKestraneTestRoadListener* Listen(AKestraneRoad* Road)
	{
		UKestraneTestRoadListener* Listener = NewObject<UKestraneTestRoadListener>();
		Listener->AddToRoot();
		Listeners.Add(Listener);
		Road->OnRebuilt.AddDynamic(Listener, &UKestraneTestRoadListener::HandleRebuilt);
		return Listener;
	}

	// The root set outlives a single test, so a listener left in it would never be collected.
	void TearDown() override
	{
		for (UKestraneTestRoadListener* Listener : Listeners)
		{
			Listener->RemoveFromRoot();
		}
		FGameWorldTest::TearDown();
	}

	/** Gives the road a straight built path of the given length without building it. */
	static void FakePath(AKestraneRoad* Road, double Length)
	{
		// Two samples are the least that span a length. The build report's metres come from the
		// last Distance.
		Road->Samples.SetNum(2);
		Road->Samples[0].Distance = 0.0;
		Road->Samples[1].Distance = Length;
	}

	TArray<UKestraneTestRoadListener*> Listeners;
};

TEST_F(KestraneRoadTest, DefaultsAndFallbackProfile)
{
	AKestraneRoad* Road = SpawnRoad();
	ASSERT_NE(Road->Spline, nullptr);
	EXPECT_EQ(Road->GetRootComponent(), Road->Spline);
	EXPECT_EQ(Road->Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_NEAR(Road->Spline->GetSplineLength(), 4000.0f, 0.01f);
	EXPECT_TRUE(Road->bBuilt);
	// The fallback is used for the build but not stored, so null still means that no profile was
	// chosen.
	EXPECT_EQ(Road->Profile, nullptr);
	// The fallback profile's one lane of 300 per side built the cross-section.
	ASSERT_GT(Road->CrossSection.RightParts.Num(), 0);
	EXPECT_NEAR(Road->CrossSection.RightParts[0].Width, 300.0f, 1e-4f);
	EXPECT_FALSE(Road->BuildInfo.IsEmpty());
}

// A failed build must still reach the junctions and listeners, or they would go on showing the
// road as it was before.
TEST_F(KestraneRoadTest, TooShortToBuildStillRebuildsJunctionsAndBroadcasts)
{
	AKestraneTestJunction* Junction = Spawn<AKestraneTestJunction>();
	AKestraneRoad* Road = SpawnRoad();
	UKestraneTestRoadListener* Listener = Listen(Road);
	Road->StartJunction = Junction;
	// One point gives a spline of no length, which leaves nothing to build along.
	Road->Spline->SetSplinePoints({ FVector::ZeroVector }, ESplineCoordinateSpace::Local);
	const int32 RebuildsBefore = Junction->RebuildCount;

	// Googletest allows one stderr capture at a time, so this one is closed right after the
	// rebuild, before any check runs.
	testing::internal::CaptureStderr();
	Road->Rebuild();
	const std::string Log = testing::internal::GetCapturedStderr();

	EXPECT_EQ(Road->BuildInfo, FString(TEXT("Too short to build (the junctions take up the whole spline)")));
	// The log says which road stopped and why, with what it was given.
	EXPECT_NE(Log.find("LogKestrane: Warning: " + std::string(TCHAR_TO_UTF8(*Road->GetName())) + ": built no geometry: Too short to build"), std::string::npos) << Log;
	EXPECT_NE(Log.find("spline 1 points"), std::string::npos) << Log;
	// The spawn had filled both lists, so zero here means the failed rebuild also removed the old
	// geometry.
	EXPECT_EQ(Road->Samples.Num(), 0);
	EXPECT_EQ(Road->ChunkMeshes.Num(), 0);
	EXPECT_EQ(Junction->RebuildCount, RebuildsBefore + 1);
	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_EQ(Road->GroundStatus, FString(TEXT("Nothing to apply")));
}

TEST_F(KestraneRoadTest, BuildReportTexts)
{
	AKestraneRoad* Road = SpawnRoad();
	// Drops what the spawn built, so that the numbers in the report are those written below: 12345
	// cm becomes 123 m.
	Road->ClearGenerated();
	FakePath(Road, 12345.0);
	Road->TriangleCount = 77;
	Road->BridgeSpans.SetNum(1);

	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	// One component with 12 instances, one with none and a null entry add up to 12 items; the null
	// is skipped.
	for (int32 Instances : { 12, 0 })
	{
		UHierarchicalInstancedStaticMeshComponent* Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(Road);
		Component->SetStaticMesh(Mesh);
		TArray<FTransform> Transforms;
		Transforms.SetNum(Instances);
		Component->AddInstances(Transforms, false);
		Road->DecorationComponents.Add(Component);
	}
	Road->DecorationComponents.Add(nullptr);
	Road->WriteBuildReport();
	EXPECT_EQ(Road->BuildInfo, FString(TEXT("123 m, 0 chunks, 77 triangles, 12 decoration items, 1 bridges")));

	Road->SelfCrossings = { FVector::ZeroVector, FVector::OneVector };
	// The baked piece raises the chunk count from 0 to 1 and brings the unbake notice into the
	// text.
	Road->BakedMeshes.Add(Mesh);
	Road->BakedComponents.Add(NewObject<UStaticMeshComponent>(Road));
	Road->WriteBuildReport();
	EXPECT_EQ(Road->BuildInfo, FString(TEXT("123 m, 1 chunks, 77 triangles, 12 decoration items, 1 bridges"
		" | crosses itself 2 times: add a junction there or raise one part for a bridge"
		" | baked: press Unbake to see spline changes")));
}

// The two ends are handled one by one, with no check for a shared junction, hence the difference
// of 2.
TEST_F(KestraneRoadTest, SameJunctionAtBothEndsIsRebuiltTwice)
{
	AKestraneTestJunction* Junction = Spawn<AKestraneTestJunction>();
	AKestraneRoad* Road = SpawnRoad();
	Road->StartJunction = Junction;
	Road->EndJunction = Junction;
	const int32 RebuildsBefore = Junction->RebuildCount;
	Road->Rebuild();
	EXPECT_EQ(Junction->RebuildCount, RebuildsBefore + 2);
}

// The listener calls Rebuild from inside the broadcast. The road ignores that nested call;
// otherwise each broadcast would start another rebuild without end. The flag must be down again
// afterwards, or later rebuilds would be ignored too.
TEST_F(KestraneRoadTest, RebuildFromOnRebuiltDoesNothing)
{
	AKestraneRoad* Road = SpawnRoad();
	UKestraneTestRoadListener* Listener = Listen(Road);
	Listener->bRebuildAgain = true;
	Road->Rebuild();
	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_FALSE(Road->bRebuilding);
}

TEST_F(KestraneRoadTest, RebuildsDoNotGrowTheNameTable)
{
	AKestraneRoad* Road = SpawnRoad();
	// This first rebuild brings any new names into the table before it is measured.
	Road->Rebuild();
	// Name entries are not freed, so a fresh string per rebuild would grow the table for good.
	// Names that differ only in their number suffix share one entry.
	const int64 Before = FName::GetNameEntryMemorySize();
	for (int32 Rebuild = 0; Rebuild < 50; ++Rebuild)
	{
		Road->Rebuild();
	}
	EXPECT_EQ(FName::GetNameEntryMemorySize(), Before) << "generated component names share their entries";
	EXPECT_GT(Road->ChunkMeshes.Num(), 0);
}

// Before FinishSpawning the road is unbuilt, which leaves time to attach the listener. Finishing
// also begins play, and the single call shows that the two together build only once.
TEST_F(KestraneRoadTest, DeferredSpawnBuildsOnceAtFinishSpawning)
{
	AKestraneRoad* Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform::Identity);
	ASSERT_NE(Road, nullptr);
	EXPECT_FALSE(Road->bBuilt);
	UKestraneTestRoadListener* Listener = Listen(Road);

	Road->FinishSpawning(FTransform::Identity);

	EXPECT_TRUE(Road->bBuilt);
	EXPECT_TRUE(Road->HasActorBegunPlay());
	EXPECT_EQ(Listener->Calls, 1);
}

TEST_F(KestraneRoadTest, DestroyedRoadRebuildsItsJunctions)
{
	AKestraneTestJunction* Start = Spawn<AKestraneTestJunction>();
	AKestraneTestJunction* End = Spawn<AKestraneTestJunction>();
	AKestraneRoad* Road = SpawnRoad();
	Road->StartJunction = Start;
	Road->EndJunction = End;
	const int32 StartBefore = Start->RebuildCount;
	const int32 EndBefore = End->RebuildCount;

	Road->Destroy();

	EXPECT_EQ(Start->RebuildCount, StartBefore + 1);
	EXPECT_EQ(End->RebuildCount, EndBefore + 1);
	int32 RoadsFound = 0;
	// The iterator skips actors being destroyed, even while their memory still waits for garbage
	// collection.
	for (TActorIterator<AKestraneRoad> It(World); It; ++It)
	{
		++RoadsFound;
	}
	EXPECT_EQ(RoadsFound, 0);
}

TEST_F(KestraneRoadTest, JunctionBeingDestroyedIsNotRebuilt)
{
	AKestraneTestJunction* Junction = Spawn<AKestraneTestJunction>();
	AKestraneRoad* Road = SpawnRoad();
	Road->StartJunction = Junction;
	Junction->Destroy();
	// Read after Destroy, so that anything the destruction itself triggers is not counted against
	// the road.
	const int32 RebuildsBefore = Junction->RebuildCount;
	Road->Rebuild();
	EXPECT_EQ(Junction->RebuildCount, RebuildsBefore);
}

// Clearing removes components and counters but keeps the array's storage, the path key and the
// ground cache, which do not belong to the generated geometry. The null entry must not stop it.
TEST_F(KestraneRoadTest, ClearGeneratedDestroysComponentsAndKeepsCaches)
{
	AKestraneRoad* Road = SpawnRoad();
	UStaticMeshComponent* Baked = NewObject<UStaticMeshComponent>(Road);
	Baked->SetupAttachment(Road->GetRootComponent());
	// Registered first, since the later check for an unregistered component would otherwise prove
	// nothing.
	Baked->RegisterComponent();
	Road->BakedComponents.Add(Baked);
	Road->BakedComponents.Add(nullptr);
	Road->WireCount = 4;
	Road->CachedPathKey = 99;
	Road->GroundCache.Add(FIntPoint(1, 2), 3.0f);

	Road->ClearGenerated();

	EXPECT_EQ(Road->BakedComponents.Num(), 0);
	EXPECT_GE(Road->BakedComponents.Max(), 2);
	EXPECT_FALSE(Baked->IsRegistered());
	EXPECT_EQ(Road->WireCount, 0);
	EXPECT_EQ(Road->CachedPathKey, 99u);
	EXPECT_EQ(Road->GroundCache.Num(), 1);
}

// The prefix is dropped whatever its case. A space goes before a capital that follows a small
// letter or a digit, so Road2Lane becomes "Road2 Lane", while the run of capitals in ABCRoad stays
// whole.
TEST_F(KestraneRoadTest, ProfileDisplayNames)
{
	EXPECT_EQ(ProfileDisplayName(nullptr), FString(TEXT("Road")));
	AKestraneRoad* Road = SpawnRoad();
	EXPECT_EQ(ProfileDisplayName(Road), FString(TEXT("Road")));

	struct FCase { const TCHAR* AssetName; const TCHAR* Expected; };
	const FCase Cases[] = {
		{ TEXT("PF_Kestrane_TwoLaneRural"), TEXT("Two Lane Rural") },
		{ TEXT("pf_kestrane_Highway"), TEXT("Highway") },
		{ TEXT("CountryRoad2Lane"), TEXT("Country Road2 Lane") },
		{ TEXT("PF_Kestrane_ABCRoad"), TEXT("ABCRoad") },
	};
	for (const FCase& Case : Cases)
	{
		Road->Profile = NewObject<UKestraneProfile>(GetTransientPackage(), UKestraneProfile::StaticClass(), FName(Case.AssetName));
		EXPECT_EQ(ProfileDisplayName(Road), FString(Case.Expected)) << TCHAR_TO_UTF8(Case.AssetName);
	}
}

// One break cuts the 130 m road into two chunks. Each has a surface and a marking component, so
// the report must say 2 although ChunkMeshes holds 4.
TEST_F(KestraneRoadTest, ReportCountsChunksNotMarkingComponents)
{
	AKestraneRoad* Road = SpawnRoad();
	UKestraneProfile* Marked = NewObject<UKestraneProfile>();
	Marked->CentreLine = EKestraneMarkingStyle::Solid;
	Marked->MarkingMaterial = NewObject<UMaterial>();
	Road->Profile = Marked;
	Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(13000.0f, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
	Road->Rebuild();

	ASSERT_EQ(Road->ChunkBreaks.Num(), 1);
	EXPECT_EQ(Road->ChunkMeshes.Num(), 4) << "two surfaces and two marking components";
	EXPECT_TRUE(Road->BuildInfo.StartsWith(TEXT("130 m, 2 chunks, "))) << TCHAR_TO_UTF8(*Road->BuildInfo);
}
