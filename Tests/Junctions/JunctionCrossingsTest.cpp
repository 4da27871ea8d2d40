/*
 * Checks that crossing roads are split and joined by new junctions, and which crossings are passed
 * over. A test spawns roads with the fixture's helpers, calls CreateJunctionsAtCrossings on one of
 * them, then looks at the returned junctions and at the world's registry, since a split adds roads
 * that no test variable points to. The road that was split keeps its first part and ends at the
 * junction; the second part is the added road. The last fixture makes the same call and uses its
 * outcome as the expected content of the Crossing map.
 */
#include "Library/KestraneLibrary.h"

#include "Content/ContentTestFixture.h"
#include "Content/MapLoader.h"
#include "JunctionTestUtils.h"
#include "World/KestraneWorldRegistry.h"

using KestraneChunkTest::ExpectVectorNear;

class JunctionCrossingsTest : public FJunctionWorldTest
{
protected:
	/** A road along world points at their heights. */
	AKestraneRoad* SpawnRoad(const TArray<FVector>& Points, UKestraneProfile* Profile = nullptr, bool bClosedLoop = false)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		// Makes the Z of the points count, so that a test can place two roads at different heights
		// over the same spot.
		Road->HeightMode = EKestraneHeightMode::Spline;
		Road->Profile = Profile;
		Road->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World);
		Road->Spline->SetClosedLoop(bClosedLoop);
		// Comes last, so that the road is built from the height mode, profile and points set
		// above.
		Road->Rebuild();
		return Road;
	}

	/** The 10 km road along +X from the origin that the tests cross. */
	AKestraneRoad* SpawnMainRoad(UKestraneProfile* Profile = nullptr)
	{
		return SpawnRoad({ FVector(0, 0, 0), FVector(10000, 0, 0) }, Profile);
	}

	/** A road along Y at X, from FromY to ToY, at height Z. */
	AKestraneRoad* SpawnCrossRoad(float X, float FromY = -5000.0f, float ToY = 5000.0f, float Z = 0.0f, UKestraneProfile* Profile = nullptr)
	{
		// With the default range the road crosses Y = 0 at its middle, 5000 from both ends, so
		// only X decides how near an end of the other road the crossing lies.
		return SpawnRoad({ FVector(X, FromY, Z), FVector(X, ToY, Z) }, Profile);
	}

	// Asks the registry afresh on each call. A list taken before a split lacks the added roads, so
	// call this again after an edit.
	TArray<AKestraneRoad*> Roads() const
	{
		TArray<AKestraneRoad*> Result;
		UKestraneWorldRegistry::Get(World)->GetRoads(Result);
		return Result;
	}

	TArray<AKestraneJunction*> Junctions() const
	{
		TArray<AKestraneJunction*> Result;
		UKestraneWorldRegistry::Get(World)->GetJunctions(Result);
		return Result;
	}

	// Differs from a new profile in the ground mode alone, so a refused crossing can only be put
	// down to the channel.
	static UKestraneProfile* ChannelProfile()
	{
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->Ground.Mode = EKestraneGroundMode::Channel;
		return Profile;
	}
};

TEST_F(JunctionCrossingsTest, TwoLongRoadsCrossingAtTheirMiddlesGetOneFourArmJunction)
{
	// Two straight 10 km roads.
	AKestraneRoad* const Main = SpawnRoad({ FVector(0, 0, 0), FVector(1000000, 0, 0) });
	// Runs through Y = 0 at X = 500000, the middle of both roads, so each half should be 500000
	// long.
	AKestraneRoad* const Cross = SpawnCrossRoad(500000.0f, -500000.0f, 500000.0f);

	const TArray<AKestraneJunction*> Made = UKestraneLibrary::CreateJunctionsAtCrossings(Main, 300.0f);

	ASSERT_EQ(Made.Num(), 1);
	AKestraneJunction* const Junction = Made[0];
	ExpectVectorNear(Junction->GetActorLocation(), FVector(500000, 0, 0), 0.1f);
	// Twice the 300 passed in.
	EXPECT_EQ(Junction->SnapDistance, 600.0f);
	EXPECT_EQ(Junctions().Num(), 1);
	ASSERT_EQ(Roads().Num(), 4) << "both roads were split";
	// Both original roads keep the half that holds their start, so the junction is at their end;
	// the two added halves start at it.
	EXPECT_EQ(Main->EndJunction, Junction);
	EXPECT_EQ(Cross->EndJunction, Junction);
	EXPECT_EQ(Junction->GetArmCount(), 4);
	EXPECT_TRUE(Junction->BuildInfo.StartsWith(TEXT("4 roads, ")));
	for (AKestraneRoad* Road : Roads())
	{
		EXPECT_NEAR(Road->Spline->GetSplineLength(), 500000.0f, 10.0f);
		EXPECT_TRUE(Road->StartJunction == Junction || Road->EndJunction == Junction);
	}
}

TEST_F(JunctionCrossingsTest, CrossingsCloserThan2000AlongTheRoadGetOnlyTheFartherOne)
{
	AKestraneRoad* const Main = SpawnMainRoad();
	AKestraneRoad* const Near = SpawnCrossRoad(4000.0f);
	// Lies 1500 beyond the crossing at 4000, less than the 2000 needed, so only one of the two can
	// get a junction.
	AKestraneRoad* const Far = SpawnCrossRoad(5500.0f);

	const TArray<AKestraneJunction*> Made = UKestraneLibrary::CreateJunctionsAtCrossings(Main, 300.0f);

	ASSERT_EQ(Made.Num(), 1);
	ExpectVectorNear(Made[0]->GetActorLocation(), FVector(5500, 0, 0), 0.01f);
	EXPECT_EQ(Far->EndJunction, Made[0]);
	EXPECT_EQ(Near->StartJunction, nullptr);
	EXPECT_EQ(Near->EndJunction, nullptr);
	// Still the two points it was spawned with: the skipped road was neither split nor bent.
	EXPECT_EQ(Near->Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_EQ(Main->EndJunction, Made[0]);

	// 2000 apart is enough: both get junctions, the farther first.
	AKestraneRoad* const Other = SpawnRoad({ FVector(0, 20000, 0), FVector(10000, 20000, 0) });
	// These two cross at 3000 and 5000, exactly 2000 apart, which shows that the limit itself is
	// allowed. The roads from the first half of the test reach only to Y = 5000 and cannot meet
	// this one.
	SpawnCrossRoad(3000.0f, 15000.0f, 25000.0f);
	SpawnCrossRoad(5000.0f, 15000.0f, 25000.0f);
	const TArray<AKestraneJunction*> Both = UKestraneLibrary::CreateJunctionsAtCrossings(Other, 300.0f);
	ASSERT_EQ(Both.Num(), 2);
	// Splitting at the farther crossing first leaves the nearer one on the given road, which keeps
	// its first part, at the same distance from its start.
	EXPECT_NEAR(Both[0]->GetActorLocation().X, 5000.0f, 0.01f);
	EXPECT_NEAR(Both[1]->GetActorLocation().X, 3000.0f, 0.01f);
}

TEST_F(JunctionCrossingsTest, RoadsThatTakeNoPartOrCrossNearAnEndGetNoJunction)
{
	struct FCase
	{
		const char* Name;
		bool bMainChannel;
		bool bCrossChannel;
		// When set, the loop's points are fixed and CrossX and CrossFromY are not used.
		bool bCrossLoop;
		float CrossX;
		// The cross road is 10000 long from here, so -900 makes it run to 9100 and puts its start
		// 900 from the crossing at Y = 0.
		float CrossFromY;
	};
	const FCase Cases[] = {
		{ "900 cm from the given road's start", false, false, false, 900.0f, -5000.0f },
		{ "900 cm from the other road's start", false, false, false, 5000.0f, -900.0f },
		{ "the given road is a channel", true, false, false, 5000.0f, -5000.0f },
		{ "the other road is a channel", false, true, false, 5000.0f, -5000.0f },
		{ "the other road is a closed loop", false, false, true, 5000.0f, -5000.0f },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Main = SpawnMainRoad(Case.bMainChannel ? ChannelProfile() : nullptr);
		AKestraneRoad* Cross = nullptr;
		if (Case.bCrossLoop)
		{
			// A 2000 by 6000 loop whose two long sides cross the road at x = 4000 and 6000.
			Cross = SpawnRoad({ FVector(4000, -3000, 0), FVector(6000, -3000, 0), FVector(6000, 3000, 0), FVector(4000, 3000, 0) }, nullptr, true);
		}
		else
		{
			Cross = SpawnCrossRoad(Case.CrossX, Case.CrossFromY, Case.CrossFromY + 10000.0f, 0.0f, Case.bCrossChannel ? ChannelProfile() : nullptr);
		}

		EXPECT_TRUE(UKestraneLibrary::CreateJunctionsAtCrossings(Main, 300.0f).IsEmpty()) << Case.Name;
		// The rules must hold whichever road is asked: a channel or a road with a near end is
		// refused as the given road and as the other one.
		EXPECT_TRUE(UKestraneLibrary::CreateJunctionsAtCrossings(Cross, 300.0f).IsEmpty()) << Case.Name << ", asked from the other road";
		EXPECT_TRUE(Junctions().IsEmpty()) << Case.Name;
		EXPECT_EQ(Roads().Num(), 2) << Case.Name;
		// Both go before the next case, which counts exactly two roads in the world.
		Main->Destroy();
		Cross->Destroy();
	}
}

TEST_F(JunctionCrossingsTest, TheEditorActionJoinsRoadsWithin300OfItsHeight)
{
	struct FCase
	{
		// The main road lies at 0, so this is also the signed height difference between the roads.
		float CrossHeight;
		bool bJoined;
	};
	for (const FCase& Case : { FCase{ 290.0f, true }, FCase{ -290.0f, true }, FCase{ 310.0f, false } })
	{
		AKestraneRoad* const Main = SpawnMainRoad();
		SpawnCrossRoad(5000.0f, -5000.0f, 5000.0f, Case.CrossHeight);

		// Takes no distance, unlike the library call; the cases at 290 and 310 enclose its limit
		// of 300, and -290 shows that the cross road may also lie below.
		Main->CreateJunctionsAtCrossings();

		const TArray<AKestraneJunction*> Made = Junctions();
		ASSERT_EQ(Made.Num(), Case.bJoined ? 1 : 0) << Case.CrossHeight;
		if (Case.bJoined)
		{
			// For example, 290 gives 145 and -290 gives -145.
			EXPECT_NEAR(Made[0]->GetActorLocation().Z, Case.CrossHeight / 2.0f, 0.01f) << "the junction stands halfway between the two heights";
			EXPECT_EQ(Made[0]->GetArmCount(), 4);
		}
		// After a join this covers four roads, including the two halves made by the split. The
		// loop walks a returned array of its own, so destroying roads does not disturb it.
		for (AKestraneRoad* Road : Roads())
		{
			Road->Destroy();
		}
		for (AKestraneJunction* Junction : Made)
		{
			Junction->Destroy();
		}
	}
}

TEST_F(JunctionCrossingsTest, AJunctionThatCouldSplitNeitherRoadIsNotMadeOrReported)
{
	// Both crossings lie exactly 1000 cm from an end: close enough for the crossing test (at
	// least 1000) but not for the split (more than 1000), so neither road can be split there.
	AKestraneRoad* const Main = SpawnMainRoad();
	// The cross road is only 2000 long, so the crossing is 1000 from both of its ends as well as
	// 1000 from the main road's start.
	SpawnCrossRoad(1000.0f, -1000.0f, 1000.0f);

	EXPECT_TRUE(UKestraneLibrary::CreateJunctionsAtCrossings(Main, 300.0f).IsEmpty());
	EXPECT_TRUE(Junctions().IsEmpty());
	EXPECT_EQ(Roads().Num(), 2);
	EXPECT_EQ(Main->EndJunction, nullptr);
}

TEST_F(JunctionCrossingsTest, NothingWithoutARoadOrAWorld)
{
	EXPECT_TRUE(UKestraneLibrary::CreateJunctionsAtCrossings(nullptr, 300.0f).IsEmpty());
	// Created with NewObject and not spawned, so it belongs to no world in which crossings could
	// be looked up.
	AKestraneRoad* const Outside = NewObject<AKestraneRoad>();
	EXPECT_TRUE(UKestraneLibrary::CreateJunctionsAtCrossings(Outside, 300.0f).IsEmpty());
}

/** The shipped Crossing map, loaded from the repository's own project folder. */
class CrossingMapTest : public TProjectWorldTest<JunctionCrossingsTest>
{
protected:
	// Drops the file name and climbs two folders, from Tests/Junctions to the folder that holds
	// Tests. Moving this file to another depth means changing the number of steps.
	FString GetProjectDir() const override { return FPaths::GetPath(FString(__FILE__)) + TEXT("/../../"); }
};

TEST_F(CrossingMapTest, TheMapHoldsWhatTheCrossingCallMakes)
{
	// The map's two roads before they were joined: a straight one along X and a curved one across it.
	AKestraneRoad* const Straight = SpawnRoad({ FVector(-9000, 0, 12), FVector(9000, 0, 12) });
	SpawnRoad({ FVector(-4000, -9000, 12), FVector(-500, 3000, 12), FVector(3000, 9000, 12) });
	const TArray<AKestraneJunction*> Made = UKestraneLibrary::CreateJunctionsAtCrossings(Straight, 300.0f);
	ASSERT_EQ(Made.Num(), 1);
	// Copied now, because the junction is destroyed before the map is loaded.
	const FVector Centre = Made[0]->GetActorLocation();
	// One list of points for each road, in registry order. The comparison below goes by index, so
	// the map must bring in its roads in the order that the call leaves them.
	TArray<TArray<FKestraneSplinePointRecord>> Expected;
	for (const AKestraneRoad* Road : Roads())
	{
		TArray<FKestraneSplinePointRecord>& Points = Expected.AddDefaulted_GetRef();
		for (int32 Index = 0; Index < Road->Spline->GetNumberOfSplinePoints(); ++Index)
		{
			FKestraneSplinePointRecord& Point = Points.AddDefaulted_GetRef();
			Point.Location = Road->Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
			// Equal locations are not enough: the tangents and the point type also shape the curve
			// between two points.
			Point.ArriveTangent = Road->Spline->GetArriveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World);
			Point.LeaveTangent = Road->Spline->GetLeaveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World);
			Point.PointType = Road->Spline->GetSplinePointType(Index);
		}
	}
	// Clears the world, so that the counts below see only what the map brings in.
	for (AKestraneRoad* Road : Roads())
	{
		Road->Destroy();
	}
	Made[0]->Destroy();

	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("Crossing"), Error)) << ToUtf8(Error);
	EXPECT_TRUE(Error.IsEmpty()) << ToUtf8(Error);
	ASSERT_EQ(Junctions().Num(), 1);
	ExpectVectorNear(Junctions()[0]->GetActorLocation(), Centre, 0.01f);
	EXPECT_EQ(Junctions()[0]->GetArmCount(), 4);
	const TArray<AKestraneRoad*> Loaded = Roads();
	ASSERT_EQ(Loaded.Num(), Expected.Num());
	for (int32 RoadIndex = 0; RoadIndex < Loaded.Num(); ++RoadIndex)
	{
		const USplineComponent* const Spline = Loaded[RoadIndex]->Spline;
		// Has to stop the test on a mismatch, since the loop below indexes the expected points by
		// the loaded road's count.
		ASSERT_EQ(Spline->GetNumberOfSplinePoints(), Expected[RoadIndex].Num()) << ToUtf8(Loaded[RoadIndex]->GetName());
		for (int32 Index = 0; Index < Spline->GetNumberOfSplinePoints(); ++Index)
		{
			const FKestraneSplinePointRecord& Point = Expected[RoadIndex][Index];
			ExpectVectorNear(Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World), Point.Location, 0.01f);
			ExpectVectorNear(Spline->GetArriveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World), Point.ArriveTangent, 0.01f);
			ExpectVectorNear(Spline->GetLeaveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World), Point.LeaveTangent, 0.01f);
			EXPECT_EQ(Spline->GetSplinePointType(Index), Point.PointType) << ToUtf8(Loaded[RoadIndex]->GetName()) << " point " << Index;
		}
	}
}
