/*
 * Checks the edits a junction makes to the roads around it: splitting the nearest road, taking
 * over free road ends and dropping to the ground with its arms. Each test spawns roads and a
 * junction, calls one of these methods, then reads the splines, the junction links on the roads
 * and the junction's arm count, which have to agree afterwards. Roads must exist before the call,
 * as the junction looks for them at that moment. Listeners that count rebuilds are shared through
 * the fixture and released when the test ends.
 */
#include "Junctions/KestraneJunction.h"

#include "Engine/StaticMesh.h"
#include "JunctionTestUtils.h"
#include "KestraneTestGroundTarget.h"
#include "KestraneTestJunction.h"
#include "KestraneTestRoadListener.h"
#include "ProceduralMeshComponent.h"
#include "World/KestraneWorldRegistry.h"

using KestraneChunkTest::ExpectVectorNear;

class JunctionEditingTest : public FJunctionWorldTest
{
protected:
	// Undoes the AddToRoot of Listen. A rooted object is never garbage collected, so without this
	// each listener would outlive its test.
	void TearDown() override
	{
		for (UKestraneTestRoadListener* Listener : Listeners)
		{
			Listener->RemoveFromRoot();
		}
		FJunctionWorldTest::TearDown();
	}

	/** A road along the world points, following its spline's heights. */
	AKestraneRoad* SpawnRoad(const TArray<FVector>& Points)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->HeightMode = EKestraneHeightMode::Spline;
		Road->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World);
		Road->Rebuild();
		return Road;
	}

	// Counts the road's rebuilds from this call on; earlier ones are not seen, so attach it after
	// the setup has been rebuilt.
	UKestraneTestRoadListener* Listen(AKestraneRoad* Road)
	{
		UKestraneTestRoadListener* const Listener = NewObject<UKestraneTestRoadListener>();
		// The road's delegate refers to the listener only weakly and the fixture's array is
		// unknown to the garbage collector, so rooting is what keeps it alive.
		Listener->AddToRoot();
		Listeners.Add(Listener);
		Road->OnRebuilt.AddDynamic(Listener, &UKestraneTestRoadListener::HandleRebuilt);
		return Listener;
	}

	/** The roads of the world, in spawn order. */
	TArray<AKestraneRoad*> Roads() const
	{
		TArray<AKestraneRoad*> Result;
		UKestraneWorldRegistry::Get(World)->GetRoads(Result);
		return Result;
	}

	static FVector PointOf(const AKestraneRoad* Road, int32 Index)
	{
		return Road->Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
	}

	// Needs a spline with at least one point, since an empty one would ask for index -1.
	static FVector LastPointOf(const AKestraneRoad* Road)
	{
		return PointOf(Road, Road->Spline->GetNumberOfSplinePoints() - 1);
	}

	// Plain pointers, valid because every entry stays rooted until TearDown.
	TArray<UKestraneTestRoadListener*> Listeners;
};

TEST_F(JunctionEditingTest, SplitNeedsTheRoadWithinSnapDistanceAndAwayFromItsEnds)
{
	// The first two cases enclose the SnapDistance of 2500. The last two stand only 300 beside the
	// road, well within reach, so it is the distance of 900 to an end that refuses them.
	struct FCase
	{
		const char* Name;
		FVector Junction;
		bool bSplits;
	};
	// A 20000 cm road along +X; the default SnapDistance of 2500.
	const FCase Cases[] = {
		{ "2400 cm beside the middle", FVector(10000, 2400, 0), true },
		{ "2600 cm beside the middle", FVector(10000, 2600, 0), false },
		{ "900 cm from the start", FVector(900, 300, 0), false },
		{ "900 cm from the end", FVector(19100, -300, 0), false },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Road = SpawnRoad({ FVector(0, 0, 0), FVector(20000, 0, 0) });
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>(Case.Junction);

		AKestraneRoad* const NewRoad = Junction->SplitNearestRoad();

		EXPECT_EQ(NewRoad != nullptr, Case.bSplits) << Case.Name;
		EXPECT_EQ(Roads().Num(), Case.bSplits ? 2 : 1) << Case.Name;
		EXPECT_EQ(Road->EndJunction, Case.bSplits ? Junction : nullptr) << Case.Name;
		// A split moves the road's new end onto the junction itself, even 2400 to the side; a
		// refused one leaves the end at 20000.
		ExpectVectorNear(LastPointOf(Road), Case.bSplits ? Case.Junction : FVector(20000, 0, 0), 0.01f);
		EXPECT_EQ(Junction->GetArmCount(), Case.bSplits ? 2 : 0) << Case.Name;
		// Removes both halves, or the next case could find one of them as its nearest road.
		for (AKestraneRoad* Each : Roads())
		{
			Each->Destroy();
		}
		Junction->Destroy();
	}
}

TEST_F(JunctionEditingTest, SplitMakesTwoRoadsThatMeetAtTheJunction)
{
	UKestraneProfile* const Profile = NewProfile();
	AKestraneJunction* const Start = Spawn<AKestraneJunction>(FVector(0, 0, 0));
	AKestraneJunction* const End = Spawn<AKestraneJunction>(FVector(20000, 0, 0));
	AKestraneRoad* const Road = SpawnRoad({ FVector(0, 0, 0), FVector(20000, 0, 0) });
	Road->Profile = Profile;
	Road->WidthMultiplier = 1.5f;
	Road->Seed = 41;
	Road->StartJunction = Start;
	Road->EndJunction = End;
	// Builds the road again with the profile, width, seed and junctions set since SpawnRoad.
	Road->Rebuild();
	// Stands 2400 beside the road, so the checks can tell an end moved to the junction from one
	// left at the cut, (10000, 0, 0).
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(10000, 2400, 0));

	AKestraneRoad* const NewRoad = Junction->SplitNearestRoad();
	ASSERT_NE(NewRoad, nullptr);

	// The new road has the old one's profile and settings, the next seed, and runs from the
	// junction to the old road's end junction; the old road keeps its start and ends here.
	EXPECT_EQ(NewRoad->Profile, Profile);
	EXPECT_EQ(NewRoad->WidthMultiplier, 1.5f);
	EXPECT_EQ(NewRoad->HeightMode, EKestraneHeightMode::Spline);
	EXPECT_EQ(NewRoad->Seed, 42);
	EXPECT_EQ(NewRoad->StartJunction, Junction);
	EXPECT_EQ(NewRoad->EndJunction, End);
	EXPECT_EQ(Road->StartJunction, Start);
	EXPECT_EQ(Road->EndJunction, Junction);
	EXPECT_EQ(Road->Seed, 41);
	// The new road needs a spline component of its own; with a shared one, moving a point of one
	// half would move the other.
	EXPECT_NE(NewRoad->Spline, Road->Spline);
	EXPECT_EQ(NewRoad->Spline->GetOwner(), NewRoad);

	// Each half keeps its own points, both meeting the junction's location with 1500 cm tangents
	// along the old road's direction there (+X).
	ASSERT_EQ(Road->Spline->GetNumberOfSplinePoints(), 2);
	ASSERT_EQ(NewRoad->Spline->GetNumberOfSplinePoints(), 2);
	ExpectVectorNear(PointOf(Road, 0), FVector(0, 0, 0), 0.01f);
	ExpectVectorNear(LastPointOf(Road), FVector(10000, 2400, 0), 0.01f);
	ExpectVectorNear(PointOf(NewRoad, 0), FVector(10000, 2400, 0), 0.01f);
	ExpectVectorNear(LastPointOf(NewRoad), FVector(20000, 0, 0), 0.01f);
	// Points along the road at the cut, not towards the junction, although the end was moved 2400
	// sideways. Both halves use the same tangent, so the direction runs on unbroken from one into
	// the other.
	const FVector Tangent(1500, 0, 0);
	ExpectVectorNear(Road->Spline->GetArriveTangentAtSplinePoint(1, ESplineCoordinateSpace::World), Tangent, 0.01f);
	ExpectVectorNear(Road->Spline->GetLeaveTangentAtSplinePoint(1, ESplineCoordinateSpace::World), Tangent, 0.01f);
	ExpectVectorNear(NewRoad->Spline->GetArriveTangentAtSplinePoint(0, ESplineCoordinateSpace::World), Tangent, 0.01f);
	ExpectVectorNear(NewRoad->Spline->GetLeaveTangentAtSplinePoint(0, ESplineCoordinateSpace::World), Tangent, 0.01f);

	// Everything was rebuilt onto the new layout: both halves are trimmed at the junction's two
	// arms, and the old end junction now has the new road as its arm.
	EXPECT_EQ(Junction->GetArmCount(), 2);
	EXPECT_EQ(Start->GetConnectedRoads(), TArray<AKestraneRoad*>({ Road }));
	// Exactly one road: the old one must be gone from this junction, as it now ends at the new
	// one.
	EXPECT_EQ(End->GetConnectedRoads(), TArray<AKestraneRoad*>({ NewRoad }));
	// Start and end distance bound the stretch that is left after trimming, so one half starts
	// later than 0 and the other stops before its spline does.
	EXPECT_GT(NewRoad->GetStartDistance(), 0.0f);
	EXPECT_LT(Road->GetEndDistance(), Road->Spline->GetSplineLength());
	EXPECT_FALSE(NewRoad->ChunkMeshes.IsEmpty());
}

TEST_F(JunctionEditingTest, RestoredPointsKeepTheirTypes)
{
	// Curve, Linear, Curve, Curve; the split falls between the last two.
	AKestraneRoad* const Road = SpawnRoad({ FVector(0, 0, 0), FVector(6000, 0, 0), FVector(12000, 3000, 0), FVector(20000, 3000, 0) });
	// A lone Linear point among Curve points shows whether each type stays with its own point when
	// the points are divided.
	Road->Spline->SetSplinePointType(1, ESplinePointType::Linear);
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(16000, 3000, 0));

	AKestraneRoad* const NewRoad = Junction->SplitNearestRoad();
	ASSERT_NE(NewRoad, nullptr);

	const USplineComponent* const First = Road->Spline;
	// The three old points before the split, plus the new end at the junction.
	ASSERT_EQ(First->GetNumberOfSplinePoints(), 4);
	EXPECT_EQ(First->GetSplinePointType(0), ESplinePointType::Curve);
	EXPECT_EQ(First->GetSplinePointType(1), ESplinePointType::Linear);
	EXPECT_EQ(First->GetSplinePointType(2), ESplinePointType::Curve);
	// The split point holds the tangent it was given, so it cannot be an automatic Curve point.
	EXPECT_EQ(First->GetSplinePointType(3), ESplinePointType::CurveCustomTangent);
	// The split point and the old last point, which was index 3 and is now index 1.
	ASSERT_EQ(NewRoad->Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_EQ(NewRoad->Spline->GetSplinePointType(0), ESplinePointType::CurveCustomTangent);
	EXPECT_EQ(NewRoad->Spline->GetSplinePointType(1), ESplinePointType::Curve);

	// The Curve point takes automatic tangents from its new neighbours; the Linear one stays straight.
	ExpectVectorNear(First->GetLeaveTangentAtSplinePoint(2, ESplineCoordinateSpace::World), (FVector(16000, 3000, 0) - FVector(6000, 0, 0)) / 2.0f, 0.05f);
	// Key 1.5 is halfway from point 1 at (6000, 0, 0) to point 2 at (12000, 3000, 0). A straight
	// segment passes through their mean, (9000, 1500, 0).
	ExpectVectorNear(First->GetLocationAtSplineInputKey(1.5f, ESplineCoordinateSpace::World), FVector(9000, 1500, 0), 0.05f);
	// The new road's last point, alone at its end, gets the full difference to the split point.
	ExpectVectorNear(NewRoad->Spline->GetArriveTangentAtSplinePoint(1, ESplineCoordinateSpace::World), FVector(4000, 0, 0), 0.05f);
}

TEST_F(JunctionEditingTest, ASplitNearOneEndDoesNotFoldTheShortHalfBack)
{
	// 1100 cm into a 20000 cm segment: full-length tangents kept at the start would carry the first
	// half out to x = 3150 and back.
	AKestraneRoad* const Road = SpawnRoad({ FVector(0, 0, 0), FVector(20000, 0, 0) });
	// Just past the 1000 that a split needs from an end, which gives about the shortest half
	// possible.
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(1100, 0, 0));
	AKestraneRoad* const NewRoad = Junction->SplitNearestRoad();
	ASSERT_NE(NewRoad, nullptr);

	float FurthestFirst = 0.0f;
	const float FirstLength = Road->Spline->GetSplineLength();
	for (float Distance = 0.0f; Distance <= FirstLength; Distance += 10.0f)
	{
		// Tracks the furthest X along the whole half, because the end point alone would not show a
		// curve that overshoots and returns.
		FurthestFirst = FMath::Max(FurthestFirst, Road->Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World).X);
	}
	EXPECT_LE(FurthestFirst, 1100.01f);
	// A fold would also show here, as going out and back makes the length more than 1100.
	EXPECT_NEAR(FirstLength, 1100.0f, 1.0f);
	float Previous = 1100.0f;
	const float SecondLength = NewRoad->Spline->GetSplineLength();
	// Starts one step in: the point at distance 0 is the split point at 1100, which is already in
	// Previous, and the test asks for strictly more.
	for (float Distance = 10.0f; Distance <= SecondLength; Distance += 10.0f)
	{
		const float X = NewRoad->Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World).X;
		EXPECT_GT(X, Previous) << "the second half runs on along +X at " << Distance;
		Previous = X;
	}
}

TEST_F(JunctionEditingTest, TheNewHalfOfABakedRoadStartsWithoutTheTemplatesResults)
{
	AKestraneRoad* const Road = SpawnRoad({ FVector(0, 0, 0), FVector(20000, 0, 0) });
	UStaticMesh* const Baked = NewObject<UStaticMesh>();
	Road->BakedMeshes = { Baked };
	// Only the number of entries matters; 3 here and 2 below tell the two arrays apart.
	Road->AppliedStamps.AddDefaulted(3);
	Road->LandscapeFootprint.AddDefaulted(2);
	// Any value other than 0 would do, as the new half must hold 0 and the old one must keep this.
	Road->AppliedGroundHash = 0x1234;
	// Makes the road take up its baked state before the split copies from it.
	Road->Rebuild();
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(10000, 0, 0));

	AKestraneRoad* const NewRoad = Junction->SplitNearestRoad();
	ASSERT_NE(NewRoad, nullptr);

	EXPECT_TRUE(NewRoad->BakedMeshes.IsEmpty());
	EXPECT_TRUE(NewRoad->BakedComponents.IsEmpty());
	EXPECT_FALSE(NewRoad->ChunkMeshes.IsEmpty()) << "the new half shows its own procedural chunks";
	// Stamps, footprint and hash record ground work done for the old road; if they were copied,
	// two roads would lay claim to the same work.
	EXPECT_TRUE(NewRoad->AppliedStamps.IsEmpty());
	EXPECT_TRUE(NewRoad->LandscapeFootprint.IsEmpty());
	EXPECT_EQ(NewRoad->AppliedGroundHash, 0u);
	for (const UProceduralMeshComponent* Chunk : NewRoad->ChunkMeshes)
	{
		// A chunk taken over from the old road would still have that road as its owner.
		EXPECT_EQ(Chunk->GetOwner(), NewRoad);
	}
	// The old half still owns what was done for it, and says that its bake is out of date.
	EXPECT_EQ(Road->BakedMeshes, TArray<UStaticMesh*>({ Baked }));
	EXPECT_EQ(Road->AppliedStamps.Num(), 3);
	EXPECT_EQ(Road->LandscapeFootprint.Num(), 2);
	EXPECT_EQ(Road->AppliedGroundHash, 0x1234u);
	EXPECT_TRUE(Road->BuildInfo.Contains(TEXT("press Unbake")));
}

TEST_F(JunctionEditingTest, ConnectTakesEveryFreeEndInReach)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0, 0, 200));
	// Stands in for a junction that got there first; its link must survive the call.
	AKestraneJunction* const Other = Spawn<AKestraneJunction>(FVector(-3000, 0, 0));
	// A short road with both ends in reach, a road whose near end already has a junction, and one out of reach.
	AKestraneRoad* const Short = SpawnRoad({ FVector(-1000, 1000, 0), FVector(0, 2000, 0), FVector(1000, 1000, 0) });
	// Its start is about 540 from the junction, so only the existing link keeps it from being
	// taken. Its other end is free but more than 3000 away.
	AKestraneRoad* const Taken = SpawnRoad({ FVector(0, -500, 0), FVector(-3000, -500, 0) });
	Taken->StartJunction = Other;
	// Starts 2600 out, just past the default SnapDistance of 2500.
	AKestraneRoad* const Far = SpawnRoad({ FVector(2600, 0, 0), FVector(8000, 0, 0) });

	Junction->ConnectNearbyRoads();

	EXPECT_EQ(Short->StartJunction, Junction);
	EXPECT_EQ(Short->EndJunction, Junction);
	// The end takes the junction's full location, so it also rises from 0 to 200.
	ExpectVectorNear(PointOf(Short, 0), FVector(0, 0, 200), 0.01f);
	ExpectVectorNear(LastPointOf(Short), FVector(0, 0, 200), 0.01f);
	EXPECT_EQ(Taken->StartJunction, Other);
	ExpectVectorNear(PointOf(Taken, 0), FVector(0, -500, 0), 0.01f);
	EXPECT_EQ(Far->StartJunction, nullptr);
	// Arms are counted by road end, so one road with both ends here makes two, while the list of
	// connected roads names it once.
	EXPECT_EQ(Junction->GetArmCount(), 2);
	EXPECT_EQ(Junction->GetConnectedRoads(), TArray<AKestraneRoad*>({ Short }));
}

TEST_F(JunctionEditingTest, SnapToGroundDragsTheRoadEndsAlong)
{
	AKestraneTestGroundTarget* const Ground = Spawn<AKestraneTestGroundTarget>();
	Ground->GroundHeight = 300.0f;
	Ground->HalfExtent = 5000.0f;
	AKestraneTestJunction* const Junction = Spawn<AKestraneTestJunction>(FVector(0, 0, 1000));
	TArray<AKestraneRoad*> Arms;
	for (const float Degrees : { 0.0f, 120.0f, 240.0f })
	{
		// The arm at 120 degrees runs the other way and ends at the junction, so both a start and
		// an end have to be dragged along.
		Arms.Add(AddArm(Junction, Degrees, nullptr, Degrees != 120.0f));
	}
	// Done before the listeners are attached and the count is read, so that only rebuilds caused
	// by the snap are measured.
	Junction->RebuildWithRoads();
	TArray<UKestraneTestRoadListener*> Rebuilds;
	for (AKestraneRoad* Road : Arms)
	{
		Rebuilds.Add(Listen(Road));
	}
	const int32 JunctionRebuilds = Junction->RebuildCount;

	Junction->SnapToGround();

	ExpectVectorNear(Junction->GetActorLocation(), FVector(0, 0, 300), 0.01f);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Index 1 is the arm at 120 degrees, whose last point is at the junction.
		const bool bAtStart = Index != 1;
		EXPECT_NEAR(bAtStart ? PointOf(Arms[Index], 0).Z : LastPointOf(Arms[Index]).Z, 300.0f, 0.01f) << Index;
		EXPECT_NEAR(bAtStart ? LastPointOf(Arms[Index]).Z : PointOf(Arms[Index], 0).Z, 1000.0f, 0.01f) << Index << ": the far end stays";
		// At least once, because an arm may be rebuilt more than once during a single snap.
		EXPECT_GE(Rebuilds[Index]->Calls, 1) << Index;
	}
	EXPECT_GT(Junction->RebuildCount, JunctionRebuilds);

	// Out of the ground's reach nothing changes.
	Ground->HalfExtent = 10.0f;
	// At X = 100 the junction is outside the ground's new half extent of 10, so no height is found
	// and it has to stay at 1000.
	Junction->SetActorLocation(FVector(100, 0, 1000));
	Junction->SnapToGround();
	ExpectVectorNear(Junction->GetActorLocation(), FVector(100, 0, 1000), 0.01f);
}
