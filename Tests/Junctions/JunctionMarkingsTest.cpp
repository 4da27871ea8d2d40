#include "Junctions/KestraneJunction.h"

#include "JunctionTestUtils.h"

#include <vector>

using KestraneChunkTest::FindSection;
using KestraneChunkTest::FindStrips;
using KestraneChunkTest::NewMaterial;

class JunctionMarkingsTest : public FJunctionWorldTest
{
protected:
	void Build(AKestraneJunction* Junction)
	{
		Junction->RebuildWithRoads();
		Builder = FKestraneMeshBuilder();
		Junction->BuildJunctionMesh(Builder);
	}

	/** A junction of roads of one profile at the given angles, starting there. */
	AKestraneJunction* MakeJunction(UKestraneProfile* Profile, std::initializer_list<float> ArmDegrees, bool bRoundabout = false)
	{
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0.0f, 100000.0f * ++Junctions, 0.0f));
		Junction->bRoundabout = bRoundabout;
		for (const float Degrees : ArmDegrees)
		{
			AddArm(Junction, Degrees, Profile);
		}
		Build(Junction);
		return Junction;
	}

	/** The profile with only one extra line of its own material (no generated lines). */
	UKestraneProfile* LineProfile(float Offset, bool bDashed = false)
	{
		UKestraneProfile* const Profile = NewProfile();
		Profile->LaneLines = EKestraneMarkingStyle::None;
		FKestraneMarking Line;
		Line.Offset = Offset;
		Line.bDashed = bDashed;
		Line.Material = NewMaterial(TEXT("Line"));
		Profile->ExtraMarkings = { Line };
		return Profile;
	}

	/** Positions relative to the junction centre. */
	FVector Local(const AKestraneJunction* Junction, const FVector& Point) const
	{
		return Point - Junction->GetCentre();
	}

	FKestraneMeshBuilder Builder;
	int32 Junctions = 0;
};

TEST_F(JunctionMarkingsTest, ArmsPairWithTheArmNearestToStraight)
{
	struct FCase
	{
		const char* Name;
		std::vector<float> Degrees;
		std::vector<int32> Profiles;
		std::vector<int32> Expected;
	};
	const FCase Cases[] = {
		{ "crossroads: two pairs", { -90.0f, 0.0f, 90.0f, 180.0f }, { 0, 0, 0, 0 }, { 2, 3, 0, 1 } },
		{ "T: the straight arms pair, the stem has none", { 0.0f, 90.0f, 180.0f }, { 0, 0, 0 }, { 2, -1, 0 } },
		{ "0, 160, 200: 20 degrees off either way, the earlier wins", { 0.0f, 160.0f, 200.0f }, { 0, 0, 0 }, { 1, 0, -1 } },
		{ "the same turned by -170 degrees", { -170.0f, -10.0f, 30.0f }, { 0, 0, 0 }, { 1, 0, -1 } },
		{ "more than 22 degrees off straight: none", { 0.0f, 157.0f }, { 0, 0 }, { -1, -1 } },
		{ "different profiles never pair", { 0.0f, 90.0f, 180.0f }, { 0, 1, 2 }, { -1, -1, -1 } },
	};
	const UKestraneProfile* const Profiles[] = { NewProfile(), NewProfile(), NewProfile() };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FKestraneJunctionArm> Arms;
		TArray<const UKestraneProfile*> ArmProfiles;
		for (size_t Index = 0; Index < Case.Degrees.size(); ++Index)
		{
			FKestraneJunctionArm& Arm = Arms.AddDefaulted_GetRef();
			Arm.Angle = Degrees(Case.Degrees[Index]);
			ArmProfiles.Add(Profiles[Case.Profiles[Index]]);
		}
		TArray<int32> Partners;
		AKestraneJunction::FindStraightPartners(Arms, ArmProfiles, Partners);
		ASSERT_EQ(Partners.Num(), static_cast<int32>(Case.Expected.size()));
		for (int32 Index = 0; Index < Partners.Num(); ++Index)
		{
			EXPECT_EQ(Partners[Index], Case.Expected[Index]) << "arm " << Index;
		}
	}
}

TEST_F(JunctionMarkingsTest, CrossroadsCarriesLinesAcrossWithCrosswalksAndNoStopLines)
{
	UKestraneProfile* const Profile = LineProfile(0.0f);
	Profile->bCrosswalks = true;
	AKestraneJunction* const Junction = MakeJunction(Profile, { 0.0f, 90.0f, 180.0f, 270.0f });

	const FKestraneMeshSection* const Lines = FindSection(Builder, Profile->ExtraMarkings[0].Material, false);
	ASSERT_NE(Lines, nullptr);
	// Two pairs, one straight strip each from mouth to mouth, at the road's marking lift.
	const TArray<KestraneChunkTest::FStrip> Strips = FindStrips(*Lines);
	ASSERT_EQ(Strips.Num(), 2);
	const float Trim = Junction->Arms[0].TrimDistance;
	const float Span = 2.0f * Trim;
	for (const KestraneChunkTest::FStrip& Strip : Strips)
	{
		const FVector From = Local(Junction, Lines->Vertices[2 * Strip.FirstPair]);
		const FVector To = Local(Junction, Lines->Vertices[2 * Strip.LastPair]);
		EXPECT_NEAR(FVector2D(To.X - From.X, To.Y - From.Y).Size(), Span, 0.1f);
		EXPECT_NEAR(From.Z, 1.2f, 1e-3f);
	}

	// Crosswalks at all four mouths, eight stripes each (half width 400); no stop lines, as every arm has a partner.
	const FKestraneMeshSection* const Bars = FindSection(Builder, Profile->MarkingMaterial, false);
	ASSERT_NE(Bars, nullptr);
	EXPECT_EQ(Bars->Vertices.Num(), 4 * 8 * 4);
}

TEST_F(JunctionMarkingsTest, CrosswalkStripesSpanTheCarriageway)
{
	UKestraneProfile* const Profile = NewProfile();
	Profile->bCrosswalks = true;
	Profile->bStopLines = false;
	AKestraneJunction* const Junction = MakeJunction(Profile, { 0.0f, 90.0f, 180.0f });
	const FKestraneMeshSection* const Stripes = FindSection(Builder, Profile->MarkingMaterial, false);
	ASSERT_NE(Stripes, nullptr);
	ASSERT_EQ(Stripes->Vertices.Num(), 3 * 8 * 4);
	// The first arm runs along +X: its stripes lie from 60 to 360 out beyond the mouth, across -375 .. 375, 50 wide.
	const float Mouth = Junction->Arms[0].TrimDistance;
	for (int32 Stripe = 0; Stripe < 8; ++Stripe)
	{
		const FVector P0 = Local(Junction, Stripes->Vertices[4 * Stripe]);
		const FVector P2 = Local(Junction, Stripes->Vertices[4 * Stripe + 2]);
		EXPECT_NEAR(P0.Y, -375.0f + 100.0f * Stripe, 0.05f);
		EXPECT_NEAR(P2.Y, -325.0f + 100.0f * Stripe, 0.05f);
		EXPECT_NEAR(P0.X, Mouth + 60.0f, 0.5f);
		EXPECT_NEAR(P2.X, Mouth + 360.0f, 0.5f);
		EXPECT_NEAR(P0.Z, 1.5f, 1e-3f);
		EXPECT_NEAR(Stripes->UV0[4 * Stripe + 2].X, 3.0f, 1e-5f);
	}
}

TEST_F(JunctionMarkingsTest, StopLineAcrossTheEnteringHalfOfTheStem)
{
	struct FCase
	{
		const char* Name;
		bool bLeftHand;
		float NearX;
		float FarX;
	};
	// The stem points along +Y: looking out its left edge is at +X, so traffic keeping right enters over 0..400.
	for (const FCase& Case : { FCase{ "right-hand traffic: left edge to centre", false, 384.0f, 16.0f }, FCase{ "left-hand traffic: centre to right edge", true, -16.0f, -384.0f } })
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewProfile();
		Profile->bLeftHandTraffic = Case.bLeftHand;
		AKestraneJunction* const Junction = MakeJunction(Profile, { 0.0f, 90.0f, 180.0f });
		const FKestraneMeshSection* const Bars = FindSection(Builder, Profile->MarkingMaterial, false);
		ASSERT_NE(Bars, nullptr);
		ASSERT_EQ(Bars->Vertices.Num(), 4);
		const float Mouth = Junction->Arms[1].TrimDistance;
		// 0.04 to 0.96 of the half, from 40 to 85 in from the mouth.
		KestraneChunkTest::ExpectVectorNear(Local(Junction, Bars->Vertices[0]), FVector(Case.NearX, Mouth - 40.0f, 1.5f), 0.05f);
		KestraneChunkTest::ExpectVectorNear(Local(Junction, Bars->Vertices[1]), FVector(Case.FarX, Mouth - 40.0f, 1.5f), 0.05f);
		KestraneChunkTest::ExpectVectorNear(Local(Junction, Bars->Vertices[2]), FVector(Case.FarX, Mouth - 85.0f, 1.5f), 0.05f);
		EXPECT_EQ(Bars->NumTriangles(), 2);
	}
}

TEST_F(JunctionMarkingsTest, StopLinesOnlyWithThreeArmsOrMore)
{
	// Arms of different profiles never pair: each of three gets a stop line; two arms get none.
	UKestraneProfile* const Shared = NewProfile();
	AKestraneJunction* const Three = Spawn<AKestraneJunction>();
	for (const float Degrees : { 0.0f, 90.0f, 180.0f })
	{
		UKestraneProfile* const Own = NewProfile();
		Own->MarkingMaterial = Shared->MarkingMaterial;
		AddArm(Three, Degrees, Own);
	}
	Build(Three);
	const FKestraneMeshSection* const Bars = FindSection(Builder, Shared->MarkingMaterial, false);
	ASSERT_NE(Bars, nullptr);
	EXPECT_EQ(Bars->Vertices.Num(), 3 * 4);

	MakeJunction(Shared, { 0.0f, 90.0f });
	EXPECT_EQ(FindSection(Builder, Shared->MarkingMaterial, false), nullptr);
}

TEST_F(JunctionMarkingsTest, HeadToHeadRoadsMirrorTheirOffsets)
{
	// Both roads start at the junction: +175 on the first (right of +X is +Y) continues at -175 on the second, the same line.
	UKestraneProfile* const Profile = LineProfile(175.0f);
	AKestraneJunction* const Junction = MakeJunction(Profile, { 0.0f, 180.0f });
	const FKestraneMeshSection* const Lines = FindSection(Builder, Profile->ExtraMarkings[0].Material, false);
	ASSERT_NE(Lines, nullptr);
	ASSERT_GT(Lines->Vertices.Num(), 0);
	for (const FVector& Vertex : Lines->Vertices)
	{
		EXPECT_NEAR(FMath::Abs(Local(Junction, Vertex).Y - 175.0f), 6.0f, 1e-3f);
	}
}

TEST_F(JunctionMarkingsTest, DashesStartAtTheFirstMouthAndAreCutAtTheOther)
{
	// Straight through with ExtraRadius 900: mouths 2 x 1425 = 2850 apart; dashes 300 every 900.
	UKestraneProfile* const Profile = LineProfile(0.0f, true);
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	Junction->ExtraRadius = 900.0f;
	AddArm(Junction, 0.0f, Profile);
	AddArm(Junction, 180.0f, Profile);
	Build(Junction);
	const FKestraneMeshSection* const Lines = FindSection(Builder, Profile->ExtraMarkings[0].Material, false);
	ASSERT_NE(Lines, nullptr);
	const TArray<KestraneChunkTest::FStrip> Strips = FindStrips(*Lines);
	ASSERT_EQ(Strips.Num(), 4);
	const float Mouth = Junction->Arms[0].TrimDistance;
	const float Starts[4] = { 0.0f, 900.0f, 1800.0f, 2700.0f };
	const float Ends[4] = { 300.0f, 1200.0f, 2100.0f, 2850.0f };
	// The first arm in order is the one at 0 degrees: dashes run from its mouth at +1425 towards -X.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_NEAR(Local(Junction, Lines->Vertices[2 * Strips[Index].FirstPair]).X, Mouth - Starts[Index], 0.1f);
		EXPECT_NEAR(Local(Junction, Lines->Vertices[2 * Strips[Index].LastPair]).X, Mouth - Ends[Index], 0.1f);
	}
}

TEST_F(JunctionMarkingsTest, EdgeLinesStayOnTheirRoads)
{
	// Two lanes of 350 and a 50 shoulder: half width 750, so lines beyond 637.5 (the edge lines at 686) stop at the mouths.
	UKestraneProfile* const Profile = NewProfile();
	Profile->LanesPerSide = 2;
	Profile->bEdgeLines = true;
	AKestraneJunction* const Junction = MakeJunction(Profile, { 0.0f, 180.0f });
	const FKestraneMeshSection* const Lines = FindSection(Builder, Profile->MarkingMaterial, false);
	ASSERT_NE(Lines, nullptr);
	bool bLaneLine = false;
	for (const FVector& Vertex : Lines->Vertices)
	{
		const float Across = FMath::Abs(Local(Junction, Vertex).Y);
		EXPECT_LT(Across, 637.5f);
		bLaneLine |= FMath::IsNearlyEqual(Across, 344.0f, 0.01f);
	}
	EXPECT_TRUE(bLaneLine);
}

TEST_F(JunctionMarkingsTest, RoundaboutGiveWayDashesAndRingLine)
{
	// The default profile: each entering half is 400 long, so six dashes of 40, 30 deep; the 640 ring gets no line.
	UKestraneProfile* const Profile = NewProfile();
	MakeJunction(Profile, { 0.0f, 120.0f, 240.0f }, true);
	const FKestraneMeshSection* const Bars = FindSection(Builder, Profile->MarkingMaterial, false);
	ASSERT_NE(Bars, nullptr);
	ASSERT_EQ(Bars->Vertices.Num(), 3 * 6 * 4);
	EXPECT_NEAR(FVector::Dist(Bars->Vertices[0], Bars->Vertices[1]), 40.0f, 0.01f);
	EXPECT_NEAR(FVector::Dist(Bars->Vertices[1], Bars->Vertices[2]), 30.0f, 0.01f);

	// A 750 half width: ring 1200, its middle 1500 from the centre, ten dashes 12 wide.
	UKestraneProfile* const Wide = NewProfile();
	Wide->LanesPerSide = 2;
	Wide->bStopLines = false;
	AKestraneJunction* const Big = MakeJunction(Wide, { 0.0f, 120.0f, 240.0f }, true);
	const FKestraneMeshSection* const Ring = FindSection(Builder, Wide->MarkingMaterial, false);
	ASSERT_NE(Ring, nullptr);
	EXPECT_EQ(FindStrips(*Ring).Num(), 10);
	for (int32 Index = 0; Index < Ring->Vertices.Num(); ++Index)
	{
		EXPECT_NEAR(RadiusOf(Big, Ring->Vertices[Index]), Index % 2 == 0 ? 1494.0f : 1506.0f, 0.05f);
	}
}
