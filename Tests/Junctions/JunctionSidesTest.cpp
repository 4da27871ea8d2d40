#include "Junctions/KestraneJunction.h"

#include "JunctionTestUtils.h"

using KestraneChunkTest::FindSection;
using KestraneChunkTest::NewMaterial;

class JunctionSidesTest : public FJunctionWorldTest
{
protected:
	/** Builds the junction (markings off) into Builder after bringing its roads up to date. */
	void Build(AKestraneJunction* Junction)
	{
		Junction->bMarkings = false;
		Junction->RebuildWithRoads();
		Builder = FKestraneMeshBuilder();
		Junction->BuildJunctionMesh(Builder);
	}

	/** Vertical extent of every top/bottom pair (vertices 2k, 2k + 1) of a section: all equal, returned once. */
	static float PairDrop(const FKestraneMeshSection& Section)
	{
		const float Drop = Section.Vertices[0].Z - Section.Vertices[1].Z;
		for (int32 Index = 0; Index + 1 < Section.Vertices.Num(); Index += 2)
		{
			EXPECT_NEAR(Section.Vertices[Index].Z - Section.Vertices[Index + 1].Z, Drop, 1e-3f);
		}
		return Drop;
	}

	FKestraneMeshBuilder Builder;
};

TEST_F(JunctionSidesTest, DefaultProfileGetsAFadingVergeWithSkirtsRoundEachCorner)
{
	UKestraneProfile* const Profile = NewProfile();
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	AddArm(Junction, 0.0f, Profile);
	AddArm(Junction, 90.0f, Profile);
	Build(Junction);

	// The verge does not collide, so band and skirt share a section: per corner the band, then the skirt.
	// Corners of 13 and 31 points.
	const FKestraneMeshSection* const Verge = FindSection(Builder, Profile->VergeMaterial, false);
	ASSERT_NE(Verge, nullptr);
	ASSERT_EQ(Verge->Vertices.Num(), 4 * (13 + 31));
	// The first corner's band: inner edge on the corner line, outer 100 out and 12 down with alpha 0.
	for (int32 Index = 0; Index < 2 * 13; Index += 2)
	{
		const FVector& Inner = Verge->Vertices[Index];
		const FVector& Outer = Verge->Vertices[Index + 1];
		EXPECT_NEAR(FVector2D(Outer.X - Inner.X, Outer.Y - Inner.Y).Size(), 100.0f, 1e-3f);
		EXPECT_NEAR(Inner.Z - Outer.Z, 12.0f, 1e-4f);
		EXPECT_GT(RadiusOf(Junction, Outer), RadiusOf(Junction, Inner));
		EXPECT_FLOAT_EQ(Verge->Colours[Index].A, 1.0f);
		EXPECT_FLOAT_EQ(Verge->Colours[Index + 1].A, 0.0f);
		EXPECT_FLOAT_EQ(Verge->Colours[Index + 1].R, 0.0f);
	}
	// It starts on the first arm's right carriageway edge.
	KestraneChunkTest::ExpectVectorNear(Verge->Vertices[0], FVector(1200.0f, 400.0f, 0.0f), 0.05f);
	// Its skirt hangs 80 from the band's outer edge, alpha 0 on both rows.
	for (int32 Index = 2 * 13; Index < 4 * 13; Index += 2)
	{
		KestraneChunkTest::ExpectVectorNear(Verge->Vertices[Index], Verge->Vertices[Index - 2 * 13 + 1], 1e-3f);
		EXPECT_NEAR(Verge->Vertices[Index].Z - Verge->Vertices[Index + 1].Z, 80.0f, 1e-3f);
		EXPECT_FLOAT_EQ(Verge->Colours[Index].A, 0.0f);
		EXPECT_FLOAT_EQ(Verge->Colours[Index + 1].A, 0.0f);
	}

	const FKestraneMeshSection* const SurfaceSkirt = FindSection(Builder, Profile->SurfaceMaterial, false);
	ASSERT_NE(SurfaceSkirt, nullptr);
	ASSERT_EQ(SurfaceSkirt->Vertices.Num(), 2 * (13 + 31));
	EXPECT_NEAR(PairDrop(*SurfaceSkirt), 80.0f, 1e-3f);
	// Hung from the corner line, facing away from the centre.
	KestraneChunkTest::ExpectVectorNear(SurfaceSkirt->Vertices[0], FVector(1200.0f, 400.0f, 0.0f), 0.05f);
	const FVector Radial = FVector(1200.0f, 400.0f, 0.0f).GetSafeNormal();
	KestraneChunkTest::ExpectVectorNear(SurfaceSkirt->Normals[0], Radial, 1e-4f);
}

TEST_F(JunctionSidesTest, KerbFaceIsAVerticalBandFacingTheJunction)
{
	UKestraneProfile* const Profile = NewProfile();
	Profile->CurbHeight = 15.0f;
	Profile->CurbWidth = 25.0f;
	Profile->SidewalkWidth = 200.0f;
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	AddArm(Junction, 0.0f, Profile);
	AddArm(Junction, 90.0f, Profile);
	Build(Junction);

	const FKestraneMeshSection* const Curb = FindSection(Builder, Profile->CurbMaterial, true);
	ASSERT_NE(Curb, nullptr);
	// Face then top at each corner: the face's first pair stands on the corner's first point, 15 high.
	// The trim is (400 + 325 outside + 700) / tan 45 = 1425.
	const FVector& Foot = Curb->Vertices[0];
	const FVector& Head = Curb->Vertices[1];
	KestraneChunkTest::ExpectVectorNear(Foot, FVector(1425.0f, 400.0f, 0.0f), 0.05f);
	KestraneChunkTest::ExpectVectorNear(Head, Foot + FVector(0.0f, 0.0f, 15.0f), 1e-3f);
	const FVector Normal = Curb->Normals[0];
	EXPECT_NEAR(Normal.Z, 0.0f, 1e-5f);
	// Horizontal, pointing back at the junction.
	EXPECT_LT(Normal | FVector(Foot.X, Foot.Y, 0.0f), 0.0f);
	EXPECT_NEAR(Curb->UV0[1].Y - Curb->UV0[0].Y, 15.0f / 400.0f, 1e-6f);

	const FKestraneMeshSection* const Sidewalk = FindSection(Builder, Profile->SidewalkMaterial, true);
	ASSERT_NE(Sidewalk, nullptr);
	// The sidewalk runs from 25 beyond the corner line (after the kerb top) for 200 more, on the kerb.
	EXPECT_NEAR(Sidewalk->Vertices[0].Z, 15.0f, 1e-3f);
	EXPECT_NEAR(FVector2D(Sidewalk->Vertices[1].X - Sidewalk->Vertices[0].X, Sidewalk->Vertices[1].Y - Sidewalk->Vertices[0].Y).Size(), 200.0f, 1e-3f);
	EXPECT_NEAR(FVector2D(Sidewalk->Vertices[0].X - Foot.X, Sidewalk->Vertices[0].Y - Foot.Y).Size(), 25.0f, 1e-3f);
}

TEST_F(JunctionSidesTest, TheCornerContinuesTheArmWithClearlyWiderSides)
{
	struct FCase
	{
		const char* Name;
		float SecondVerge;
		int32 FirstArmCorners;
	};
	// The first arm (0 degrees) has a 100 cm verge; the corner it starts goes to the second arm when that one is more than 1 cm wider outside.
	for (const FCase& Case : { FCase{ "1 cm wider: each arm keeps its own corner", 101.0f, 1 }, FCase{ "50 cm wider: the second arm takes both", 150.0f, 0 } })
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const First = NewProfile();
		UKestraneProfile* const Second = NewProfile();
		Second->VergeWidth = Case.SecondVerge;
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0.0f, 100000.0f * Case.FirstArmCorners, 0.0f));
		AddArm(Junction, 0.0f, First);
		AddArm(Junction, 90.0f, Second);
		Build(Junction);
		const FKestraneMeshSection* const FirstVerge = FindSection(Builder, First->VergeMaterial, false);
		const int32 FirstVertices = FirstVerge ? FirstVerge->Vertices.Num() : 0;
		// The first arm's corner (0 to 90 degrees) has 13 points: a band and a skirt of two vertices each.
		EXPECT_EQ(FirstVertices, Case.FirstArmCorners * 4 * 13);
	}
}

TEST_F(JunctionSidesTest, SkirtDepths)
{
	struct FCase
	{
		const char* Name;
		bool bRoundabout;
		float ProfileSkirt;
		float MinSkirt;
		float SideSkirt;
		float SurfaceSkirt;
	};
	const FCase Cases[] = {
		{ "no skirts asked for: the surface skirt is still 30", false, 0.0f, 0.0f, 0.0f, 30.0f },
		{ "roundabout: side skirts, no surface skirt", true, 80.0f, 0.0f, 80.0f, 0.0f },
		{ "roundabout with a minimum: both, 100 deep", true, 80.0f, 100.0f, 100.0f, 100.0f },
		{ "a deeper profile skirt wins", true, 120.0f, 100.0f, 120.0f, 120.0f },
	};
	int32 Offset = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewProfile();
		Profile->SkirtDepth = Case.ProfileSkirt;
		// Collision on the verge, so its band and its skirt sit in two sections.
		Profile->bUseQuickLayout = false;
		FKestraneCrossSectionPart Verge = KestraneChunkTest::Part(EKestranePartKind::Verge, 100.0f, 0.0f, -12.0f, Profile->VergeMaterial);
		Profile->CustomParts = { KestraneChunkTest::Part(EKestranePartKind::Surface, 400.0f), Verge };
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0.0f, 100000.0f * ++Offset, 0.0f));
		Junction->bRoundabout = Case.bRoundabout;
		Junction->MinSkirtDepth = Case.MinSkirt;
		AddArm(Junction, 0.0f, Profile);
		AddArm(Junction, 120.0f, Profile);
		AddArm(Junction, 240.0f, Profile);
		Build(Junction);

		const FKestraneMeshSection* const SideSkirt = FindSection(Builder, Profile->VergeMaterial, false);
		ASSERT_NE(FindSection(Builder, Profile->VergeMaterial, true), nullptr);
		if (Case.SideSkirt > 0.0f)
		{
			ASSERT_NE(SideSkirt, nullptr);
			EXPECT_NEAR(PairDrop(*SideSkirt), Case.SideSkirt, 1e-3f);
		}
		else
		{
			EXPECT_EQ(SideSkirt, nullptr);
		}
		const FKestraneMeshSection* const SurfaceSkirt = FindSection(Builder, Profile->SurfaceMaterial, false);
		if (Case.SurfaceSkirt > 0.0f)
		{
			ASSERT_NE(SurfaceSkirt, nullptr);
			EXPECT_NEAR(PairDrop(*SurfaceSkirt), Case.SurfaceSkirt, 1e-3f);
		}
		else
		{
			EXPECT_EQ(SurfaceSkirt, nullptr);
		}
	}
}

// The edge blend is laid from the side of the blend arm's road that faces the corner: an arriving
// road faces its first corner with its left side, here the wider one.
TEST_F(JunctionSidesTest, EdgeBlendFollowsTheSideFacingTheCorner)
{
	UKestraneProfile* const Profile = NewProfile();
	Profile->bUseQuickLayout = false;
	Profile->bSymmetric = false;
	Profile->CustomParts = { KestraneChunkTest::Part(EKestranePartKind::Surface, 300.0f), KestraneChunkTest::Part(EKestranePartKind::Shoulder, 50.0f), KestraneChunkTest::Part(EKestranePartKind::Verge, 100.0f) };
	Profile->CustomLeftParts = { KestraneChunkTest::Part(EKestranePartKind::Surface, 500.0f), KestraneChunkTest::Part(EKestranePartKind::Shoulder, 100.0f), KestraneChunkTest::Part(EKestranePartKind::Verge, 100.0f) };
	Profile->EdgeBlendMaterial = NewMaterial(TEXT("Blend"));
	Profile->EdgeBlendWidth = 200.0f;
	Profile->EdgeBlendOverlap = 35.0f;
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	AddArm(Junction, 0.0f, Profile, false);
	AddArm(Junction, 90.0f, Profile, true);
	Build(Junction);

	const FKestraneMeshSection* const Blend = FindSection(Builder, Profile->EdgeBlendMaterial, false);
	ASSERT_NE(Blend, nullptr);
	// The first corner starts on the arriving road's left edge (600 out): its lines lie at
	// -d - overlap, -d, 0.45 x width - d and width - d from it, with d = 600 - 500.
	ASSERT_FALSE(Junction->Arms[0].bAtStart);
	const FVector Start(Junction->OutlinePoints[4], 0.0f);
	EXPECT_NEAR(Start.Y, 600.0f, 0.05f);
	const float Expected[4] = { -135.0f, -100.0f, -10.0f, 100.0f };
	const float Alphas[4] = { 0.0f, 1.0f, 1.0f, 0.0f };
	const FVector Out = (Blend->Vertices[3] - Blend->Vertices[0]).GetSafeNormal2D();
	for (int32 Line = 0; Line < 4; ++Line)
	{
		const FVector Offset = Blend->Vertices[Line] - Start;
		EXPECT_NEAR(Offset | Out, Expected[Line], 0.05f);
		EXPECT_NEAR(Blend->Vertices[Line].Z, 0.8f, 1e-3f);
		EXPECT_FLOAT_EQ(Blend->Colours[Line].A, Alphas[Line]);
	}

	// Width 1 is no strip.
	Profile->EdgeBlendWidth = 1.0f;
	Build(Junction);
	EXPECT_EQ(FindSection(Builder, Profile->EdgeBlendMaterial, false), nullptr);
}
