#include "Road/KestraneRoad.h"

#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "RoadChunkTestUtils.h"

#include <gtest/gtest.h>

using namespace KestraneChunkTest;

namespace
{
	/** The end of a straight road at 1000 cm along +X. */
	FKestranePathSample EndSample()
	{
		return SamplesAt({ 1000.0 })[0];
	}

	/** A profile with an edge blend strip, otherwise the defaults: lane to 350, shoulder to 400, verge to 500 falling 12. */
	UKestraneProfile* NewBlendProfile(UMaterialInterface* Blend)
	{
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->EdgeBlendMaterial = Blend;
		Profile->EdgeBlendWidth = 200.0f;
		Profile->EdgeBlendOverlap = 35.0f;
		return Profile;
	}
}

TEST(EndCapsTest, RoundedCapIsAHalfDiscOfTheWiderSide)
{
	// 400 cm to the right edge and 300 to the left: radius 400, symmetric about the centre line.
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Surface, 400.0f, 0.0f, 0.0f, Surface) });
	Profile->bSymmetric = false;
	Profile->CustomLeftParts = { Part(EKestranePartKind::Surface, 300.0f, 0.0f, 0.0f, Surface) };
	Profile->SkirtDepth = 0.0f;
	AKestraneRoad* const Road = NewRoad(Profile);

	struct FCase
	{
		const char* Name;
		bool bStart;
		FVector Tip;
	};
	const FCase Cases[] = {
		{ "end cap points along the path", false, FVector(1400, 0, 0) },
		{ "start cap points back", true, FVector(600, 0, 0) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshBuilder Builder;
		Road->BuildRoundedCap(EndSample(), Case.bStart, Builder);
		ASSERT_EQ(Builder.Sections.Num(), 1);
		const FKestraneMeshSection& Cap = Builder.Sections[0];
		ASSERT_EQ(Cap.Vertices.Num(), 1 + 13);
		EXPECT_EQ(Cap.NumTriangles(), 12);
		// Centre, then the rim from the right edge round the tip to the left edge.
		ExpectVectorNear(Cap.Vertices[0], FVector(1000, 0, 0), PositionTolerance);
		ExpectVectorNear(Cap.Vertices[1], FVector(1000, 400, 0), 0.01f);
		ExpectVectorNear(Cap.Vertices[7], Case.Tip, 0.01f);
		ExpectVectorNear(Cap.Vertices[13], FVector(1000, -400, 0), 0.01f);
		for (int32 Step = 0; Step <= 12; ++Step)
		{
			EXPECT_NEAR(FVector::Dist(Cap.Vertices[1 + Step], Cap.Vertices[0]), 400.0f, 0.01f);
			EXPECT_NEAR(Cap.Vertices[1 + Step].Y, -Cap.Vertices[13 - Step].Y, 0.01f);
			EXPECT_TRUE(Cap.Colours[1 + Step].Equals(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)));
		}
		// Every fan triangle faces up.
		for (int32 Index = 0; Index + 2 < Cap.Triangles.Num(); Index += 3)
		{
			const FVector& P0 = Cap.Vertices[Cap.Triangles[Index]];
			const FVector Face = (Cap.Vertices[Cap.Triangles[Index + 2]] - P0) ^ (Cap.Vertices[Cap.Triangles[Index + 1]] - P0);
			EXPECT_GT(Face.Z, 0.0f);
		}
	}
}

TEST(EndCapsTest, RimSitsAtHalfTheSurfaceHeightNearTheEdge)
{
	// Default profile: radius 500; at 0.99 x 500 = 495 the verge (400 to 500, falling 12) is at -11.4.
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	AKestraneRoad* const Road = NewRoad(Profile);
	FKestraneMeshBuilder Builder;
	Road->BuildRoundedCap(EndSample(), false, Builder);

	// Top and skirt share the material; the top collides, the skirt does not.
	ASSERT_EQ(Builder.Sections.Num(), 2);
	const FKestraneMeshSection& Top = Builder.Sections[0];
	const FKestraneMeshSection& Skirt = Builder.Sections[1];
	EXPECT_TRUE(Top.bCollision);
	EXPECT_FALSE(Skirt.bCollision);
	EXPECT_NEAR(Top.Vertices[0].Z, 0.0f, PositionTolerance);
	for (int32 Step = 0; Step <= 12; ++Step)
	{
		EXPECT_NEAR(Top.Vertices[1 + Step].Z, -5.7f, 1.e-3f);
	}
	// The rim continues the lane strips' mapping: the tip lies 500 further along, w = 400.
	EXPECT_TRUE(Top.UV0[7].Equals(FVector2D(1500.0f / 400.0f, 0.0f), 1.e-4f));
	EXPECT_TRUE(Top.UV0[1].Equals(FVector2D(1000.0f / 400.0f, 500.0f / 400.0f), 1.e-4f));

	// The skirt hangs SkirtDepth (80) straight down from the rim, its normals pointing outward.
	ASSERT_EQ(Skirt.Vertices.Num(), 2 * 13);
	EXPECT_EQ(Skirt.NumTriangles(), 24);
	ExpectVectorNear(Skirt.Vertices[2 * 6], FVector(1500, 0, -5.7f), 0.01f);
	ExpectVectorNear(Skirt.Vertices[2 * 6 + 1], FVector(1500, 0, -85.7f), 0.01f);
	ExpectVectorNear(Skirt.Normals[2 * 6], FVector(1, 0, 0), 1.e-4f);
	EXPECT_TRUE(Skirt.UV0[2 * 6 + 1].Equals(FVector2D(0.5f, 1.0f), 1.e-6f));
}

TEST(EndCapsTest, CapSurvivesTheBuilderGrowingBetweenItsTwoSections)
{
	// The skirt's section is appended after the top's, which may move every section: whatever the
	// builder held before, both come out whole (a reference kept across the append would write into
	// freed storage).
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->SurfaceMaterial = Surface;
	AKestraneRoad* const Road = NewRoad(Profile);
	for (int32 Prefill = 0; Prefill <= 16; ++Prefill)
	{
		SCOPED_TRACE(testing::Message() << Prefill << " sections before the cap");
		FKestraneMeshBuilder Builder;
		for (int32 Index = 0; Index < Prefill; ++Index)
		{
			Builder.GetSection(NewMaterial(TEXT("M_Other")), false);
		}
		Road->BuildRoundedCap(EndSample(), false, Builder);
		const FKestraneMeshSection* const Top = FindSection(Builder, Surface, true);
		const FKestraneMeshSection* const Skirt = FindSection(Builder, Surface, false);
		ASSERT_NE(Top, nullptr);
		ASSERT_NE(Skirt, nullptr);
		EXPECT_EQ(Top->Vertices.Num(), 14);
		EXPECT_EQ(Top->NumTriangles(), 12);
		EXPECT_EQ(Skirt->NumTriangles(), 24);
	}
}

TEST(EndCapsTest, CapMaterialComesFromTheFirstRightPart)
{
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UMaterialInterface* const Custom = NewMaterial(TEXT("M_Custom"));
	UMaterialInterface* const Override = NewMaterial(TEXT("M_Override"));

	struct FCase
	{
		const char* Name;
		TArray<FKestraneCrossSectionPart> RightParts;
		UMaterialInterface* SurfaceOverride;
		UMaterialInterface* Expected;
	};
	const FCase Cases[] = {
		{ "custom material of the first part", { Part(EKestranePartKind::Surface, 350.0f, 0.0f, 0.0f, Custom) }, Override, Custom },
		{ "surface material gives way to the override", { Part(EKestranePartKind::Surface, 350.0f) }, Override, Override },
		{ "no right parts and no override", {}, nullptr, Surface },
		{ "no right parts with an override", {}, Override, Override },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewCustomProfile({});
		Profile->bSymmetric = false;
		Profile->CustomParts = Case.RightParts;
		Profile->CustomLeftParts = { Part(EKestranePartKind::Surface, 350.0f) };
		Profile->SurfaceMaterial = Surface;
		AKestraneRoad* const Road = NewRoad(Profile);
		Road->SurfaceMaterialOverride = Case.SurfaceOverride;
		FKestraneMeshBuilder Builder;
		Road->BuildRoundedCap(EndSample(), false, Builder);
		ASSERT_GT(Builder.Sections.Num(), 0);
		EXPECT_EQ(Builder.Sections[0].Material, Case.Expected);
		EXPECT_EQ(Builder.Sections[0].NumTriangles(), 12);
	}
}

TEST(EndCapsTest, EdgeBlendLinesStraddleTheCarriagewayEdge)
{
	// 350 cm of lane: lines at 315, 350, 440 and 550 (or from the shoulder's edge at 400),
	// 0.8 above the surface that falls across the verge from 400 to 500.
	UMaterialInterface* const Blend = NewMaterial(TEXT("M_Blend"));
	struct FLine
	{
		float Offset;
		float Height;
		float Alpha;
	};
	struct FCase
	{
		const char* Name;
		bool bAtShoulder;
		FLine Lines[4];
	};
	const FCase Cases[] = {
		{ "at the last lane", false, { { 315.0f, 0.8f, 0.0f }, { 350.0f, 0.8f, 1.0f }, { 440.0f, -4.0f, 1.0f }, { 550.0f, -11.2f, 0.0f } } },
		{ "at the shoulder", true, { { 365.0f, 0.8f, 0.0f }, { 400.0f, 0.8f, 1.0f }, { 490.0f, -10.0f, 1.0f }, { 600.0f, -11.2f, 0.0f } } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewBlendProfile(Blend);
		Profile->bEdgeBlendAtShoulder = Case.bAtShoulder;
		AKestraneRoad* const Road = NewRoad(Profile);
		FKestraneMeshBuilder Builder;
		Road->BuildEdgeBlend(StraightSamples(500.0, 250.0), 0, 2, Builder);

		const FKestraneMeshSection* const Strip = FindSection(Builder, Blend, false);
		ASSERT_NE(Strip, nullptr);
		EXPECT_EQ(Strip->NumTriangles(), 2 * 2 * 6);
		for (const float Side : { 1.0f, -1.0f })
		{
			for (const FLine& Line : Case.Lines)
			{
				const TArray<int32> Found = FindVertices(*Strip, FVector(250.0f, Side * Line.Offset, Line.Height));
				ASSERT_EQ(Found.Num(), 1) << "line at " << Side * Line.Offset;
				EXPECT_NEAR(Strip->Colours[Found[0]].A, Line.Alpha, 1.e-6f);
				EXPECT_TRUE(Strip->UV0[Found[0]].Equals(FVector2D(2.5f, Line.Offset * 0.01f), 1.e-5f));
			}
		}
	}
}

TEST(EndCapsTest, EdgeBlendBreaksAtTapersAndBridges)
{
	UMaterialInterface* const Blend = NewMaterial(TEXT("M_Blend"));
	AKestraneRoad* const Road = NewRoad(NewBlendProfile(Blend));

	// The middle sample breaks the strip on both sides: 2 sides x 2 remaining segments x 6 triangles.
	TArray<FKestranePathSample> Tapered = StraightSamples(1000.0, 250.0);
	const float Tapers[] = { 1.0f, 0.5f, 0.3f, 0.5f, 1.0f };
	for (int32 Index = 0; Index < Tapered.Num(); ++Index)
	{
		Tapered[Index].TaperScale = Tapers[Index];
	}
	TArray<FKestranePathSample> Bridged = StraightSamples(1000.0, 250.0);
	Bridged[2].bBridge = true;

	for (const TArray<FKestranePathSample>* Samples : { &Tapered, &Bridged })
	{
		FKestraneMeshBuilder Builder;
		Road->BuildEdgeBlend(*Samples, 0, 4, Builder);
		const FKestraneMeshSection* const Strip = FindSection(Builder, Blend, false);
		ASSERT_NE(Strip, nullptr);
		EXPECT_EQ(Strip->NumTriangles(), 2 * 2 * 6);
	}

	// At taper 0.5 the lane edge is at 175 and the strip narrows with it: 157.5, 175, 220, 275.
	FKestraneMeshBuilder Builder;
	Road->BuildEdgeBlend(Tapered, 0, 4, Builder);
	const FKestraneMeshSection* const Strip = FindSection(Builder, Blend, false);
	ASSERT_NE(Strip, nullptr);
	for (const float Offset : { 157.5f, 175.0f, 220.0f, 275.0f })
	{
		EXPECT_EQ(CountVertices(*Strip, [Strip, Offset](int32 Vertex)
		{
			return FMath::IsNearlyEqual(Strip->Vertices[Vertex].X, 250.0f, 1.e-3f) && FMath::IsNearlyEqual(Strip->Vertices[Vertex].Y, Offset, 1.e-3f);
		}), 1) << Offset;
	}
}

TEST(EndCapsTest, EdgeBlendNeedsMaterialWidthAndASurface)
{
	UMaterialInterface* const Blend = NewMaterial(TEXT("M_Blend"));
	struct FCase
	{
		const char* Name;
		UKestraneProfile* Profile;
	};
	UKestraneProfile* const Narrow = NewBlendProfile(Blend);
	Narrow->EdgeBlendWidth = 1.0f;
	UKestraneProfile* const NoMaterial = NewBlendProfile(nullptr);
	UKestraneProfile* const VergeOnly = NewCustomProfile({ Part(EKestranePartKind::Verge, 300.0f) });
	VergeOnly->EdgeBlendMaterial = Blend;
	VergeOnly->EdgeBlendWidth = 200.0f;
	const FCase Cases[] = {
		{ "width of 1", Narrow },
		{ "no material", NoMaterial },
		{ "no surface part", VergeOnly },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshBuilder Builder;
		NewRoad(Case.Profile)->BuildEdgeBlend(StraightSamples(500.0, 250.0), 0, 2, Builder);
		EXPECT_EQ(Builder.GetTriangleCount(), 0);
	}
}
