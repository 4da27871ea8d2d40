/*
 * Checks how a junction turns the roads linked to it into arms, and how far each arm is cut back.
 * Some tests fill the arm list by hand and run the trim calculation alone; others spawn roads in a
 * world and let the junction collect its arms, or rebuild it together with its roads. Collected
 * arms are ordered by angle, and the expectations that index into the list rely on this. The last
 * tests cover the choice of profile and a road that leaves its junction.
 */
#include "Junctions/KestraneJunction.h"

#include "JunctionTestUtils.h"
#include "UObject/GarbageCollection.h"

#include <initializer_list>
#include <vector>

namespace
{
	/** An arm of the default profile (400 cm carriageway each side, 100 cm outside it) at an angle in radians. */
	FKestraneJunctionArm DefaultArm(float Angle)
	{
		// Angle and Direction describe the same heading and must agree. No road is set, as the
		// trim calculation is tested on these values alone.
		FKestraneJunctionArm Arm;
		Arm.Angle = Angle;
		Arm.Direction = FVector2D(FMath::Cos(Angle), FMath::Sin(Angle));
		Arm.RightHalfWidth = 400.0f;
		Arm.LeftHalfWidth = 400.0f;
		Arm.ExtraWidth = 100.0f;
		return Arm;
	}

	struct FTrimCase
	{
		const char* Name;
		// In radians and ascending, the order in which collected arms stand.
		std::vector<float> Angles;
		// Zero leaves the junction to its default radius.
		float CornerRadius;
		std::vector<float> Expected;
	};
}

class JunctionArmsTest : public FJunctionWorldTest
{
};

// Trims of default-profile arms (F = 500, corner radius 700 unless the case sets one).
TEST_F(JunctionArmsTest, PlainTrims)
{
	const float Deg = UE_PI / 180.0f;
	// A corner needs (500 + radius) / tan(half the gap): 1200 / tan 45 = 1200 at a right angle,
	// 1200 / tan 60 = 692.82 at 120 degrees. At 10 degrees this would be about 13716, so the cap
	// of 4700 applies. At 164.9 degrees with radius 5000 it is 5500 / tan 82.45 = 728.97; from 165
	// degrees the pair counts as straight and gets 525.
	const FTrimCase Cases[] = {
		{ "right angle", { 0.0f, 90.0f * Deg }, 0.0f, { 1200.0f, 1200.0f } },
		{ "straight through", { 0.0f, UE_PI }, 0.0f, { 525.0f, 525.0f } },
		{ "three at 120", { -120.0f * Deg, 0.0f, 120.0f * Deg }, 0.0f, { 692.82f, 692.82f, 692.82f } },
		{ "four at 90", { -UE_HALF_PI, 0.0f, UE_HALF_PI, UE_PI }, 0.0f, { 1200.0f, 1200.0f, 1200.0f, 1200.0f } },
		{ "10 degree gap is capped", { 0.0f, 10.0f * Deg }, 0.0f, { 4700.0f, 4700.0f } },
		{ "2 degree gap floors tan and is capped", { 0.0f, 2.0f * Deg }, 0.0f, { 4700.0f, 4700.0f } },
		{ "164.9 degrees needs the radius", { 0.0f, 164.9f * Deg }, 5000.0f, { 728.97f, 728.97f } },
		{ "exactly 165 degrees does not", { 0.0f, 2.8797932f }, 5000.0f, { 525.0f, 525.0f } },
	};
	for (const FTrimCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneJunction* const Junction = NewObject<AKestraneJunction>();
		Junction->CornerRadius = Case.CornerRadius;
		for (const float Angle : Case.Angles)
		{
			Junction->Arms.Add(DefaultArm(Angle));
		}
		Junction->ComputeArmTrims();
		for (int32 Index = 0; Index < Junction->Arms.Num(); ++Index)
		{
			EXPECT_NEAR(Junction->Arms[Index].TrimDistance, Case.Expected[Index], 0.01f);
		}
	}
}

TEST_F(JunctionArmsTest, RoundaboutTrimsReachPastTheRing)
{
	AKestraneJunction* const Junction = NewObject<AKestraneJunction>();
	Junction->bRoundabout = true;
	// The gap of 0.3 radians would push a plain junction's arms to the 4700 cap; the roundabout's
	// trim does not depend on it.
	Junction->Arms = { DefaultArm(0.0f), DefaultArm(0.3f) };
	Junction->ComputeArmTrims();
	// Ring clamp(1.6 x 400, 600, 1400) = 640; max(700 / 2, 400) + 640 + 900.
	EXPECT_FLOAT_EQ(Junction->Arms[0].TrimDistance, 1940.0f);
	EXPECT_FLOAT_EQ(Junction->Arms[1].TrimDistance, 1940.0f);

	// An explicit ring width replaces the derived 640, and the extra radius is added: 400 + 1000 +
	// 900 + 50 = 2350.
	Junction->RingWidth = 1000.0f;
	Junction->ExtraRadius = 50.0f;
	Junction->ComputeArmTrims();
	EXPECT_FLOAT_EQ(Junction->Arms[0].TrimDistance, 2350.0f);
}

TEST_F(JunctionArmsTest, ArmsAreMeasuredFromTheRoadsAndTrimTheirPaths)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(1000.0f, 2000.0f, 0.0f));
	// Asymmetric: 300 cm of lane on the right, 500 on the left, then a 120 cm verge on the left only.
	UKestraneProfile* const Asymmetric = KestraneChunkTest::NewCustomProfile({ KestraneChunkTest::Part(EKestranePartKind::Surface, 300.0f) });
	// The left parts set below count only on a profile that is not symmetric.
	Asymmetric->bSymmetric = false;
	Asymmetric->CustomLeftParts = { KestraneChunkTest::Part(EKestranePartKind::Surface, 500.0f), KestraneChunkTest::Part(EKestranePartKind::Verge, 120.0f) };
	// The last argument says which end touches the junction: true for the road's start, false for
	// its end.
	AKestraneRoad* const Leaving = AddArm(Junction, 0.0f, Asymmetric, true);
	AKestraneRoad* const Arriving = AddArm(Junction, 90.0f, Asymmetric, false);
	Junction->RebuildWithRoads();

	ASSERT_EQ(Junction->Arms.Num(), 2);
	const FKestraneJunctionArm& Start = Junction->Arms[0];
	const FKestraneJunctionArm& End = Junction->Arms[1];
	EXPECT_EQ(Start.Road.Get(), Leaving);
	EXPECT_TRUE(Start.bAtStart);
	EXPECT_FLOAT_EQ(Start.RightHalfWidth, 300.0f);
	EXPECT_FLOAT_EQ(Start.LeftHalfWidth, 500.0f);
	// One value serves both sides: the larger strip outside the lanes, here the left verge.
	EXPECT_FLOAT_EQ(Start.ExtraWidth, 120.0f);
	EXPECT_NEAR(Start.Angle, 0.0f, 1e-5f);
	// Looking out of the junction the arriving road runs backwards: its sides swap.
	EXPECT_EQ(End.Road.Get(), Arriving);
	EXPECT_FALSE(End.bAtStart);
	EXPECT_FLOAT_EQ(End.RightHalfWidth, 500.0f);
	EXPECT_FLOAT_EQ(End.LeftHalfWidth, 300.0f);
	EXPECT_NEAR(End.Direction.X, 0.0f, 1e-5f);
	EXPECT_NEAR(End.Direction.Y, 1.0f, 1e-5f);

	// The 90 degree corner pushes both out to (max(300 + 120, 300 + 120) + 700) / tan 45 = 1120.
	EXPECT_NEAR(Start.TrimDistance, 1120.0f, 0.01f);
	EXPECT_NEAR(Junction->GetTrimDistance(Leaving, true), 1120.0f, 0.5f);
	EXPECT_NEAR(Junction->GetTrimDistance(Arriving, false), 1120.0f, 0.5f);
	// The trims reach the roads as well: the leaving road starts 1120 cm along, and the arriving
	// one, 6000 cm long, stops at 4880.
	EXPECT_NEAR(Leaving->StartDistance, 1120.0, 0.5);
	EXPECT_NEAR(Arriving->EndDistance, 6000.0 - 1120.0, 0.5);
	// A road that is not an arm, or the wrong end of one, is not trimmed.
	EXPECT_FLOAT_EQ(Junction->GetTrimDistance(Leaving, false), 0.0f);
	EXPECT_FLOAT_EQ(Junction->GetTrimDistance(Spawn<AKestraneRoad>(), true), 0.0f);
}

TEST_F(JunctionArmsTest, RoadsThatGiveNoArmAndRoadsThatGiveTwo)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	// Out and back: both ends on the junction.
	AKestraneRoad* const Loop = AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(6000.0f, -3000.0f, 0.0f), FVector(6000.0f, 3000.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f) }, nullptr, true);
	// The helper linked just the start; this link gives the loop its second arm.
	Loop->EndJunction = Junction;
	AKestraneRoad* const Closed = AddArm(Junction, 180.0f);
	// A closed spline has no free end to attach, so this road gives no arm although it is linked.
	Closed->Spline->SetClosedLoop(true);
	Junction->RebuildWithRoads();

	EXPECT_EQ(Junction->GetArmCount(), 2);
	const TArray<AKestraneRoad*> Roads = Junction->GetConnectedRoads();
	// The loop has two arms but is listed once. The build text below counts arms, so it says 2
	// roads.
	ASSERT_EQ(Roads.Num(), 1);
	EXPECT_EQ(Roads[0], Loop);
	EXPECT_FLOAT_EQ(Junction->GetTrimDistance(Closed, true), 0.0f);
	EXPECT_EQ(Junction->BuildInfo.Left(9), FString(TEXT("2 roads, ")));
}

TEST_F(JunctionArmsTest, DirectionComesFromTheProbePoint)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	// 2000 cm long, shorter than twice the probe distance (2 x 400 + 600): the probe is its midpoint.
	AKestraneRoad* const Short = AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f), FVector(1000.0f, 1000.0f, 0.0f) }, NewProfile(), true);
	// Long: the probe stands 1400 cm along, past the bend at 1000.
	AKestraneRoad* const Long = AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, -1000.0f, 0.0f), FVector(-5000.0f, -1000.0f, 0.0f) }, NewProfile(), true);
	// Collecting alone is enough here, as no trims or meshes are looked at.
	Junction->CollectArms();
	ASSERT_EQ(Junction->Arms.Num(), 2);

	for (const FKestraneJunctionArm& Arm : Junction->Arms)
	{
		const AKestraneRoad* const Road = Arm.Road.Get();
		const float Length = Road->Spline->GetSplineLength();
		const float Probe = Road == Short ? Length / 2.0f : 1400.0f;
		const FVector Point = Road->Spline->GetLocationAtDistanceAlongSpline(Probe, ESplineCoordinateSpace::World);
		// The junction stands at the origin, so the probe point itself is the direction.
		const FVector2D Expected = FVector2D(Point.X, Point.Y).GetSafeNormal();
		EXPECT_NEAR(Arm.Direction.X, Expected.X, 1e-5f);
		EXPECT_NEAR(Arm.Direction.Y, Expected.Y, 1e-5f);
		EXPECT_FLOAT_EQ(Arm.Angle, FMath::Atan2(Arm.Direction.Y, Arm.Direction.X));
	}
	// Long was spawned second but comes first: its probe lies near (-400, -1000), a negative
	// angle, while Short's lies on the X axis at angle 0.
	EXPECT_EQ(Junction->Arms[0].Road.Get(), Long);
}

TEST_F(JunctionArmsTest, ArmsOfEqualAngleKeepSpawnOrder)
{
	// Sorting by angle must not swap equals, or the arms' order could change between rebuilds.
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	AKestraneRoad* const First = AddArm(Junction, 30.0f);
	AKestraneRoad* const Second = AddArm(Junction, 30.0f);
	AKestraneRoad* const Third = AddArm(Junction, 30.0f);
	Junction->CollectArms();
	ASSERT_EQ(Junction->Arms.Num(), 3);
	EXPECT_EQ(Junction->Arms[0].Road.Get(), First);
	EXPECT_EQ(Junction->Arms[1].Road.Get(), Second);
	EXPECT_EQ(Junction->Arms[2].Road.Get(), Third);
}

TEST_F(JunctionArmsTest, EffectiveProfile)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	// Without arms and without a profile of its own, the junction uses the fallback.
	EXPECT_EQ(Junction->GetEffectiveProfile(), GetFallbackProfile());

	UKestraneProfile* const OneLane = NewProfile();
	UKestraneProfile* const TwoLanes = NewProfile();
	TwoLanes->LanesPerSide = 2;
	UKestraneProfile* const OneLaneToo = NewProfile();
	AddArm(Junction, 10.0f, OneLane);
	AddArm(Junction, 100.0f, TwoLanes);
	AddArm(Junction, -100.0f, OneLaneToo);
	Junction->CollectArms();
	EXPECT_EQ(Junction->GetEffectiveProfile(), TwoLanes);

	// Equal widths: the arm with the smaller angle wins.
	TwoLanes->LanesPerSide = 1;
	// The arms were not collected again, so the widths compared are those the profiles have now.
	// OneLaneToo wins with -100 degrees.
	EXPECT_EQ(Junction->GetEffectiveProfile(), OneLaneToo);

	UKestraneProfile* const Own = NewProfile();
	// A profile set on the junction itself goes before those of its arms.
	Junction->Profile = Own;
	EXPECT_EQ(Junction->GetEffectiveProfile(), Own);
}

// A road relinked to another junction and then destroyed never rebuilds its first junction; that
// junction's last collection must not hand the destroyed road out.
TEST_F(JunctionArmsTest, ARoadMovedAwayAndDestroyedIsNotReported)
{
	AKestraneJunction* const First = Spawn<AKestraneJunction>();
	AKestraneJunction* const Second = Spawn<AKestraneJunction>(FVector(20000.0f, 0.0f, 0.0f));
	AKestraneRoad* const Road = AddArm(First, 0.0f);
	AddArm(First, 90.0f);
	ASSERT_EQ(First->GetArmCount(), 2);

	// From here on the road names the second junction, so its rebuild and destruction do not reach
	// the first one.
	Road->StartJunction = Second;
	Road->Rebuild();
	Road->Destroy();
	// Collection removes the destroyed road for good, so a stale entry in the first junction's
	// arms can no longer resolve to it.
	CollectGarbage();

	EXPECT_EQ(First->GetArmCount(), 1);
	const TArray<AKestraneRoad*> Roads = First->GetConnectedRoads();
	ASSERT_EQ(Roads.Num(), 1);
	EXPECT_NE(Roads[0], nullptr);
	EXPECT_EQ(Roads[0]->StartJunction, First);
}
