/*
 * Exercises the ground-height lookup at two levels: the free functions that ask a chain of
 * sources, and a road's QueryGround, which puts a cache of 1 m cells in front of them. Points,
 * Heights and Found travel as parallel arrays; a source fills in the points it can answer, and the
 * rest pass on to the next source. Tests tell the sources apart by giving each its own height and
 * by counting calls. The editor hook is process-wide state, so fixtures whose tests bind it also
 * own a guard that clears it.
 */
#include "Ground/KestraneGroundQuery.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "BrackenfoldTerrain.h"
#include "Collision/CollisionTestActors.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Editor/KestraneEditorHooks.h"
#include "Engine/StaticMesh.h"
#include "KestraneTestGroundTarget.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1e-3f;

	/** Leaves the process-wide ground-height hook unbound, as every test expects to find it. */
	struct FGroundHookGuard
	{
		// Runs when the fixture object that holds the guard is destroyed, so the hook is cleared
		// even if an ASSERT leaves the test body early. Without it, a lambda bound in one test
		// would still answer in the next.
		~FGroundHookGuard() { FKestraneEditorHooks::GroundHeightHook = nullptr; }
	};

	/** A hook that answers only the points with X below Limit, at Height. */
	void BindGroundHook(float Limit, float Height, int32* Calls = nullptr)
	{
		// The lambda indexes Heights and Found directly, so the caller must already have sized
		// both to Points. Calls is kept as a raw pointer, and the counter behind it has to outlive
		// the last query that reaches the hook.
		FKestraneEditorHooks::GroundHeightHook = [Limit, Height, Calls](UWorld* World, const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)
		{
			if (Calls)
			{
				// Counts batches, not points: one query of two points adds 1.
				++*Calls;
			}
			for (int32 Index = 0; Index < Points.Num(); ++Index)
			{
				// Points at or beyond Limit are left exactly as they came in, which is how the
				// hook declines them and lets a later source answer.
				if (Points[Index].X < Limit)
				{
					Heights[Index] = Height;
					Found[Index] = true;
				}
			}
		};
	}
}

class GroundQueryTest : public FGameWorldTest
{
protected:
	// The properties are set after the spawn, so they apply to queries made later and not to
	// anything that runs during spawning.
	AKestraneTestGroundTarget* SpawnTarget(const FVector& Location, float GroundHeight, float HalfExtent)
	{
		AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>(Location);
		Target->GroundHeight = GroundHeight;
		Target->HalfExtent = HalfExtent;
		return Target;
	}

	FGroundHookGuard HookGuard;
};

// West is asked about all three points and answers the first. East is asked about the two that
// remain and answers the second. The terrain gets only the last one. That gives 3 and 2 height
// calls.
TEST_F(GroundQueryTest, SourcesAnswerInChainOrderPointByPoint)
{
	// Two ground targets with a patch of ground each, and an outside terrain under everything.
	AKestraneTestGroundTarget* West = SpawnTarget(FVector(0.0f, 0.0f, 0.0f), 10.0f, 1000.0f);
	AKestraneTestGroundTarget* East = SpawnTarget(FVector(5000.0f, 0.0f, 0.0f), 20.0f, 1000.0f);
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>(FVector(0.0f, 0.0f, 30.0f));
	// The slope makes the terrain's answer depend on X: at X = 9000 it is 30 + 0.01 * 9000 = 120.
	// At the first two points it would give 30 and 80, so the expected 10 and 20 also show that
	// targets come before the terrain.
	Terrain->SlopeX = 0.01f;
	const TArray<FVector2D> Points = { FVector2D(0.0f, 0.0f), FVector2D(5000.0f, 0.0f), FVector2D(9000.0f, 0.0f) };
	TArray<float> Heights;
	TArray<bool> Found;

	QueryGroundHeights(World, Points, Heights, Found);
	ASSERT_EQ(Heights.Num(), 3);
	ASSERT_EQ(Found.Num(), 3);
	EXPECT_TRUE(Found[0] && Found[1] && Found[2]);
	EXPECT_NEAR(Heights[0], 10.0f, Tolerance);
	EXPECT_NEAR(Heights[1], 20.0f, Tolerance) << "a target that declines is skipped for that point only";
	EXPECT_NEAR(Heights[2], 120.0f, Tolerance) << "the terrain answers with the location it was given";
	EXPECT_EQ(West->HeightCalls, 3);
	EXPECT_EQ(East->HeightCalls, 2);
}

// Found is an input as well as an output: an entry that is already true marks a point as settled,
// and its height is kept.
TEST_F(GroundQueryTest, ResizesAndLeavesFoundEntriesAlone)
{
	AKestraneTestGroundTarget* Target = SpawnTarget(FVector::ZeroVector, 10.0f, 1.0e9f);
	const TArray<FVector2D> Points = { FVector2D(0.0f, 0.0f), FVector2D(100.0f, 0.0f), FVector2D(200.0f, 0.0f) };
	// Both arrays start at the wrong length, one short and one long, so the query has to grow
	// Heights from 2 to 3 and cut Found from 5 to 3. Point 0 is preset as found at 5, which leaves
	// two points to measure and so two height calls.
	TArray<float> Heights = { 5.0f, 6.0f };
	TArray<bool> Found = { true, false, false, true, true };

	QueryGroundHeights(World, Points, Heights, Found);
	ASSERT_EQ(Heights.Num(), 3);
	ASSERT_EQ(Found.Num(), 3);
	EXPECT_NEAR(Heights[0], 5.0f, Tolerance);
	EXPECT_NEAR(Heights[1], 10.0f, Tolerance);
	EXPECT_NEAR(Heights[2], 10.0f, Tolerance);
	EXPECT_EQ(Target->HeightCalls, 2);

	// All found already: no source is asked.
	QueryGroundHeights(World, Points, Heights, Found);
	EXPECT_EQ(Target->HeightCalls, 2);
}

// With no source in the world, the existing 9 survives the resize and the added entry starts at 0.
// A caller must therefore read Found, since a height of 0 alone does not mean that ground was
// measured.
TEST_F(GroundQueryTest, UnansweredPointsKeepTheirHeightAndStayNotFound)
{
	const TArray<FVector2D> Points = { FVector2D(0.0f, 0.0f), FVector2D(100.0f, 0.0f) };
	TArray<float> Heights = { 9.0f };
	TArray<bool> Found;

	QueryGroundHeights(World, Points, Heights, Found);
	ASSERT_EQ(Heights.Num(), 2);
	EXPECT_NEAR(Heights[0], 9.0f, Tolerance);
	EXPECT_NEAR(Heights[1], 0.0f, Tolerance);
	EXPECT_FALSE(Found[0] || Found[1]);

	// Without a world the arrays are only sized.
	QueryGroundHeights(nullptr, { FVector2D(0.0f, 0.0f) }, Heights, Found);
	// The previous call left two entries, so the single one here shows that the arrays are cut to
	// the new point count even when there is no world to ask.
	EXPECT_EQ(Heights.Num(), 1);
	EXPECT_FALSE(Found[0]);
}

TEST_F(GroundQueryTest, GameWorldsNeverAskTheEditorHook)
{
	int32 HookCalls = 0;
	// The limit lies far beyond the queried point, so the hook would return 99 if it were asked.
	// The result of 10 and the zero count both depend on it being skipped in a game world.
	BindGroundHook(1.0e9f, 99.0f, &HookCalls);
	SpawnTarget(FVector::ZeroVector, 10.0f, 1.0e9f);
	TArray<float> Heights;
	TArray<bool> Found;

	QueryGroundHeights(World, { FVector2D(0.0f, 0.0f) }, Heights, Found);
	EXPECT_EQ(HookCalls, 0);
	EXPECT_NEAR(Heights[0], 10.0f, Tolerance);
}

TEST_F(GroundQueryTest, GroundAndWaterLevelComeFromTheTerrains)
{
	EXPECT_FALSE(HasGround(World));
	EXPECT_EQ(GetWaterLevel(World), NoWaterLevel);
	// The tolerance is scaled to the magnitude: neighbouring floats near 1e30 lie about 7.6e22
	// apart, so a small tolerance would demand exact equality.
	EXPECT_NEAR(NoWaterLevel, -1e30f, 1e24f);

	// A target at height 0 still counts as ground. HasGround takes no point, so it reports that a
	// source exists, not that it covers some place.
	SpawnTarget(FVector::ZeroVector, 0.0f, 100.0f);
	EXPECT_TRUE(HasGround(World));
	EXPECT_EQ(GetWaterLevel(World), NoWaterLevel) << "ground targets have no water level";

	Spawn<ABrackenfoldTerrain>()->SeaLevel = -120.0f;
	EXPECT_NEAR(GetWaterLevel(World), -120.0f, Tolerance);
	EXPECT_FALSE(HasGround(nullptr));
}

/** Ground traces against a floor mesh at 30 cm, with whatever a test puts above it. */
class GroundTraceTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		AActor* Floor = Spawn<AActor>();
		UProceduralMeshComponent* Mesh = CollisionTestActors::AddRoot<UProceduralMeshComponent>(Floor);
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		// The traces in this suite go as far out as X = 4200. The floor must reach past that, or a
		// miss there would come from the missing floor and not from the layers above it.
		CollisionTestActors::MakeFlatSection(Mesh, FloorZ, 5000.0f);
	}

	/** Layers instanced mesh components on one actor at Location, each holding a 10 cm slab centred 100 cm above the last. */
	void StackInstancedMeshes(int32 Layers, const FVector& Location)
	{
		// The layers share one actor but have a component each. If a trace skipped whole actors, a
		// stack of any depth would cost a single step, and the six-layer case would find the
		// floor.
		UStaticMesh* Slab = NewObject<UStaticMesh>();
		FStaticMeshPrimitive Primitive;
		Primitive.Size = FVector(100.0f, 100.0f, 10.0f);
		Slab->Sections.Add(UStaticMesh::MakePrimitiveSection(Primitive));
		AActor* Foliage = Spawn<AActor>();
		USceneComponent* Root = CollisionTestActors::AddRoot<USceneComponent>(Foliage);
		Foliage->SetActorLocation(Location);
		for (int32 Layer = 1; Layer <= Layers; ++Layer)
		{
			UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Foliage);
			Instances->SetupAttachment(Root);
			Instances->RegisterComponent();
			Instances->SetCollisionProfileName(TEXT("BlockAll"));
			Instances->SetStaticMesh(Slab);
			// The offset is relative to the component, which follows the root at Location. Layer 1
			// spans Z 95 to 105 and layer 5 spans 495 to 505 when Location.Z is 0, so the lowest
			// slab stays clear of the floor at 30.
			Instances->AddInstance(FTransform(FVector(0.0f, 0.0f, 100.0f * static_cast<float>(Layer))));
		}
	}

	static constexpr float FloorZ = 30.0f;
};

// A query has six traces to spend. Five slabs use up five and the sixth lands on the floor; with
// six slabs the last trace ends on a slab and the ground counts as not found.
TEST_F(GroundTraceTest, InstancedMeshesAreSteppedThroughUpToFiveDeep)
{
	struct FCase
	{
		int32 Layers;
		bool bFound;
	};
	// One stack per case, side by side on the floor.
	const FCase Cases[] = { { 0, true }, { 1, true }, { 5, true }, { 6, false } };
	for (const FCase& Case : Cases)
	{
		// Stacks stand at X = 0, 700, 3500 and 4200. The slabs are 100 cm wide, so no trace meets
		// a slab of another case.
		const FVector2D Point(700.0f * static_cast<float>(Case.Layers), 0.0f);
		StackInstancedMeshes(Case.Layers, FVector(Point.X, Point.Y, 0.0f));

		// Starts at a value the floor cannot give, so a trace that reports success without writing
		// Height fails the comparison below.
		float Height = -1.0f;
		EXPECT_EQ(TraceGround(World, Point, Height), Case.bFound) << Case.Layers << " layers";
		if (Case.bFound)
		{
			EXPECT_NEAR(Height, FloorZ, Tolerance) << Case.Layers << " layers";
		}
		TArray<float> Heights;
		TArray<bool> Found;
		// This world holds no ground target or terrain, so the answer can come only from the
		// trace, and the full query must show the same depth limit.
		QueryGroundHeights(World, { Point }, Heights, Found);
		EXPECT_EQ(Found[0], Case.bFound) << Case.Layers << " layers";
	}
}

TEST_F(GroundTraceTest, RoadsAboveInstancedMeshesDoNotUseUpTheTraces)
{
	// Five instanced layers (the most a trace steps through) under a road: passing the road
	// costs no trace of the six.
	StackInstancedMeshes(5, FVector::ZeroVector);
	// The road at Z 900 lies above the top slab, which ends at 505, so a trace from above meets
	// the road first. If the road cost a trace, road and slabs would use all six and the floor
	// would need a seventh.
	AKestraneRoad* Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform(FVector(-2000.0f, 0.0f, 900.0f)));
	// Set between the deferred spawn and FinishSpawning so that the mode is in place when the
	// actor's construction runs.
	Road->HeightMode = EKestraneHeightMode::Spline;
	Road->FinishSpawning(FTransform(FVector(-2000.0f, 0.0f, 900.0f)));

	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(World, { FVector2D(0.0f, 0.0f) }, Heights, Found);
	ASSERT_TRUE(Found[0]);
	EXPECT_NEAR(Heights[0], FloorZ, Tolerance);
}

TEST_F(GroundTraceTest, RoadsAndPawnsNeverHideTheGround)
{
	// A road whose surface lies 300 cm above the floor, and a pawn standing on the floor beside it.
	AKestraneRoad* Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform(FVector(-2000.0f, 0.0f, 300.0f)));
	Road->HeightMode = EKestraneHeightMode::Spline;
	Road->FinishSpawning(FTransform(FVector(-2000.0f, 0.0f, 300.0f)));
	CollisionTestActors::SpawnPawnCapsule(World, FVector(0.0f, 1500.0f, FloorZ + 100.0f), 40.0f, 100.0f);

	float Height = -1.0f;
	// Called directly, the trace stops at the road at 300, while the query below returns 30 for
	// the same point. Leaving roads out is therefore done by the query, and a direct caller of
	// TraceGround has to allow for them.
	ASSERT_TRUE(TraceGround(World, FVector2D(0.0f, 0.0f), Height));
	EXPECT_NEAR(Height, 300.0f, 1.0f) << "without ignoring it the road surface is hit";

	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(World, { FVector2D(0.0f, 0.0f), FVector2D(0.0f, 1500.0f) }, Heights, Found);
	ASSERT_TRUE(Found[0] && Found[1]);
	EXPECT_NEAR(Heights[0], FloorZ, Tolerance) << "the ground under the road";
	EXPECT_NEAR(Heights[1], FloorZ, Tolerance) << "pawns are not world-static";
	EXPECT_FALSE(TraceGround(nullptr, FVector2D(0.0f, 0.0f), Height));
}

class GroundQueryEditorTest : public FEditorWorldTest
{
protected:
	FGroundHookGuard HookGuard;
};

// The hook takes X = 0 and declines X = 100, so the target is asked about the second point only.
// One hook call covers both points because the hook receives the whole batch.
TEST_F(GroundQueryEditorTest, TheEditorHookAnswersFirst)
{
	int32 HookCalls = 0;
	BindGroundHook(50.0f, 77.0f, &HookCalls);
	AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>();
	Target->GroundHeight = 10.0f;
	TArray<float> Heights;
	TArray<bool> Found;

	QueryGroundHeights(World, { FVector2D(0.0f, 0.0f), FVector2D(100.0f, 0.0f) }, Heights, Found);
	EXPECT_EQ(HookCalls, 1);
	EXPECT_NEAR(Heights[0], 77.0f, Tolerance);
	EXPECT_NEAR(Heights[1], 10.0f, Tolerance);
	EXPECT_EQ(Target->HeightCalls, 1);
}

/** The road's cached form of the query: 1 m cells in GroundCache, measured in editor worlds, read in game worlds. */
class RoadQueryGroundTest : public FEditorWorldTest
{
protected:
	// The road stands at Y = 20000, around cell row 200, far from the cells near the origin that
	// the tests inspect. The reset drops whatever spawning may have measured, so that cell counts
	// start from zero.
	void SetUp() override
	{
		FEditorWorldTest::SetUp();
		Target = Spawn<AKestraneTestGroundTarget>();
		Target->GroundHeight = 10.0f;
		Road = Spawn<AKestraneRoad>(FVector(0.0f, 20000.0f, 0.0f));
		Road->GroundCache.Reset();
	}

	TArray<float> Query(const TArray<FVector2D>& Points)
	{
		TArray<float> Heights;
		TArray<bool> Found;
		Road->QueryGround(Points, Heights, Found);
		for (const bool bFound : Found)
		{
			// EXPECT is needed here because the ASSERT macros return without a value and cannot be
			// used in a function that returns an array.
			EXPECT_TRUE(bFound);
		}
		return Heights;
	}

	AKestraneTestGroundTarget* Target = nullptr;
	AKestraneRoad* Road = nullptr;
	FGroundHookGuard HookGuard;
};

TEST_F(RoadQueryGroundTest, EditorQueriesMeasureWholeMetreCellsOnce)
{
	// A cell is the point divided by 100 and rounded to the nearest whole number. X = 250 gives
	// 2.5 and goes up to 3, while Y = -49 gives -0.49 and goes to 0, so the second point falls in
	// cell (3, 0).
	const TArray<float> First = Query({ FVector2D(100.0f, 0.0f), FVector2D(250.0f, -49.0f) });
	EXPECT_NEAR(First[0], 10.0f, Tolerance);
	EXPECT_EQ(Road->GroundCache.Num(), 2);
	EXPECT_TRUE(Road->GroundCache.Contains(FIntPoint(1, 0)));
	EXPECT_TRUE(Road->GroundCache.Contains(FIntPoint(3, 0)));

	// The ground changes, but a point in a measured cell (40 cm from a whole metre) reads the cache.
	Target->GroundHeight = 50.0f;
	// Compared as a difference because the target's counter also includes calls made earlier, such
	// as those for the first query.
	const int32 CallsBefore = Target->HeightCalls;
	const TArray<float> Second = Query({ FVector2D(140.0f, 0.0f), FVector2D(260.0f, 40.0f) });
	EXPECT_NEAR(Second[0], 10.0f, Tolerance);
	EXPECT_NEAR(Second[1], 10.0f, Tolerance);
	EXPECT_EQ(Target->HeightCalls, CallsBefore);
}

TEST_F(RoadQueryGroundTest, EachQueryReplacesTheCacheWithItsOwnCells)
{
	// The height pass measures the path; decoration then asks for other points.
	Query({ FVector2D(0.0f, 0.0f), FVector2D(100.0f, 0.0f) });
	Target->GroundHeight = 50.0f;
	// (0, 800) falls in the new cell (0, 8) and is measured at 50. (100, 40) falls in cell (1, 0),
	// cached by the first query, and still reads 10. Cell (0, 0) is not asked for and goes, which
	// is why the last query sees 50 and not the old 10.
	const TArray<float> Roadside = Query({ FVector2D(0.0f, 800.0f), FVector2D(100.0f, 40.0f) });
	EXPECT_NEAR(Roadside[0], 50.0f, Tolerance);
	EXPECT_NEAR(Roadside[1], 10.0f, Tolerance) << "a cell read from the cache";
	EXPECT_EQ(Road->GroundCache.Num(), 2);
	EXPECT_TRUE(Road->GroundCache.Contains(FIntPoint(0, 8)));
	EXPECT_TRUE(Road->GroundCache.Contains(FIntPoint(1, 0))) << "a cell read is kept";
	EXPECT_FALSE(Road->GroundCache.Contains(FIntPoint(0, 0))) << "a cell not asked for is dropped";

	EXPECT_NEAR(Query({ FVector2D(0.0f, 0.0f) })[0], 50.0f, Tolerance) << "measured afresh";
}

TEST_F(RoadQueryGroundTest, ARoadMovedAwayKeepsNoCellOfWhereItWas)
{
	Road->Spline->SetSplinePoints({ FVector(0.0f, 0.0f, 0.0f), FVector(3000.0f, 0.0f, 0.0f) }, ESplineCoordinateSpace::World);
	Road->Rebuild();
	ASSERT_GT(Road->GroundCache.Num(), 0);

	Road->Spline->SetSplinePoints({ FVector(0.0f, 50000.0f, 0.0f), FVector(3000.0f, 50000.0f, 0.0f) }, ESplineCoordinateSpace::World);
	Road->Rebuild();
	// Keeps the loop below from passing on an empty cache.
	ASSERT_GT(Road->GroundCache.Num(), 0);
	for (const auto& Cell : Road->GroundCache)
	{
		// The new path at Y = 50000 lies in row 500 and the old one in row 0. The limit of 400
		// leaves 100 rows for points beside the path, and would also catch cells from the spawn
		// place around row 200.
		EXPECT_GT(Cell.Key.Y, 400) << "a cell of the old place, (" << Cell.Key.X << ", " << Cell.Key.Y << ")";
	}
}

TEST_F(RoadQueryGroundTest, HookAnswersBypassTheCache)
{
	// The limit of 50 splits the two points: X = 0 gets 77 from the hook and leaves no cell, while
	// X = 300 falls through to the target and is stored as cell (3, 0).
	BindGroundHook(50.0f, 77.0f);
	const TArray<float> Heights = Query({ FVector2D(0.0f, 0.0f), FVector2D(300.0f, 0.0f) });
	EXPECT_NEAR(Heights[0], 77.0f, Tolerance);
	EXPECT_NEAR(Heights[1], 10.0f, Tolerance);
	EXPECT_FALSE(Road->GroundCache.Contains(FIntPoint(0, 0)));
	EXPECT_TRUE(Road->GroundCache.Contains(FIntPoint(3, 0)));

	// A cached cell is not consulted for a point the hook answers.
	Road->GroundCache.Add(FIntPoint(0, 0), -5.0f);
	EXPECT_NEAR(Query({ FVector2D(0.0f, 0.0f) })[0], 77.0f, Tolerance);
}

// Adds nothing to its base; it gives the game-world case a suite of its own, apart from the editor
// fixture above. It needs no hook guard because its test binds no hook.
class RoadQueryGroundGameTest : public FGameWorldTest
{
};

TEST_F(RoadQueryGroundGameTest, GameWorldsReadTheCacheAndNeverWriteIt)
{
	AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>();
	Target->GroundHeight = 50.0f;
	AKestraneRoad* Road = Spawn<AKestraneRoad>(FVector(0.0f, 20000.0f, 0.0f));
	Road->GroundCache.Reset();
	// The cached 10 differs from both live heights. X = 100 maps to this cell, while X = 900 maps
	// to (9, 0), which is not cached and has to be measured live.
	Road->GroundCache.Add(FIntPoint(1, 0), 10.0f);
	const TArray<FVector2D> Points = { FVector2D(100.0f, 0.0f), FVector2D(900.0f, 0.0f) };

	// The second pass is what exposes a write: had the first stored 50 for cell (9, 0), the second
	// would read 50 where 70 is expected.
	for (const float LiveHeight : { 50.0f, 70.0f })
	{
		Target->GroundHeight = LiveHeight;
		TArray<float> Heights;
		TArray<bool> Found;
		Road->QueryGround(Points, Heights, Found);
		ASSERT_TRUE(Found[0] && Found[1]);
		EXPECT_NEAR(Heights[0], 10.0f, Tolerance) << "the cell cached in the editor";
		EXPECT_NEAR(Heights[1], LiveHeight, Tolerance);
		EXPECT_EQ(Road->GroundCache.Num(), 1);
	}
}
