/*
 * Checks the meshes a road generates along its path. The first tests run BuildChunkSurface
 * straight into a FKestraneMeshBuilder and look up vertices by material and position, to check
 * colours, texture coordinates, edges in curves, bridge decks and the surface override. The later
 * ones spawn roads and call BuildChunks or Rebuild, then check the components that come out: baked
 * meshes, chunk borders, end caps and lane markings. A road on a hand-made path must have its old
 * parts cleared and its cross section and distances set before BuildChunks, which SpawnRoadOnPath
 * does.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "RoadChunkTestUtils.h"

#include <gtest/gtest.h>

using namespace KestraneChunkTest;

namespace
{
	constexpr float ColourTolerance = 1.e-4f;

	/** Two lanes of 350, a 50 shoulder and a 100 verge falling 12, one material per kind. */
	struct FTwoLaneProfile
	{
		// Each kind has a material of its own, so a section found by material holds just the
		// strips and skirts of that kind.
		UMaterialInterface* Surface = NewMaterial(TEXT("M_Surface"));
		UMaterialInterface* Shoulder = NewMaterial(TEXT("M_Shoulder"));
		UMaterialInterface* Verge = NewMaterial(TEXT("M_Verge"));
		UMaterialInterface* Deck = NewMaterial(TEXT("M_Deck"));
		UKestraneProfile* Profile = NewObject<UKestraneProfile>();

		FTwoLaneProfile()
		{
			Profile->LanesPerSide = 2;
			Profile->SurfaceMaterial = Surface;
			Profile->ShoulderMaterial = Shoulder;
			Profile->VergeMaterial = Verge;
			Profile->Bridge.DeckMaterial = Deck;
		}
	};

	int32 CountTriangles(const UProceduralMeshComponent& Mesh)
	{
		int32 Triangles = 0;
		for (int32 Section = 0; Section < Mesh.GetNumSections(); ++Section)
		{
			// Three indices make a triangle; the sum over a road's components is compared with its
			// TriangleCount.
			Triangles += Mesh.GetProcMeshSection(Section)->ProcIndexBuffer.Num() / 3;
		}
		return Triangles;
	}

	/** Positions of the mesh's vertices at X (component space), sorted for comparison. */
	TArray<FVector> PositionsAtX(const UProceduralMeshComponent& Mesh, float X)
	{
		TArray<FVector> Positions;
		for (int32 Section = 0; Section < Mesh.GetNumSections(); ++Section)
		{
			for (const FProcMeshVertex& Vertex : Mesh.GetProcMeshSection(Section)->ProcVertexBuffer)
			{
				if (FMath::IsNearlyEqual(Vertex.Position.X, X, 0.01f))
				{
					Positions.Add(Vertex.Position);
				}
			}
		}
		// Chunks may list the same row in a different vertex order, so the points are ordered by
		// Y, then Z; X is the same for all within 0.01. Points used by several strips stay in as
		// often as they occur, so two rows match only if their strips do.
		Positions.Sort([](const FVector& A, const FVector& B)
		{
			return A.Y != B.Y ? A.Y < B.Y : A.Z < B.Z;
		});
		return Positions;
	}
}

class BuildChunksTest : public FGameWorldTest
{
protected:
	/** A spawned road (built once by its construction step) with its generated parts cleared and the given path, ready for BuildChunks. */
	AKestraneRoad* SpawnRoadOnPath(const UKestraneProfile& ActiveProfile, const TArray<FKestranePathSample>& Path)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		// Drops what the construction step built, so later counts cover only the test's own
		// BuildChunks call.
		Road->ClearGenerated();
		Road->CrossSection.Fill(ActiveProfile);
		Road->Samples = Path;
		// Without breaks the whole path is one chunk. Tests that want breaks must set them after
		// this call.
		Road->ChunkBreaks.Reset();
		// Needs a path with at least one sample. These distances must match the samples, as they
		// tell where the road ends.
		Road->StartDistance = Path[0].Distance;
		Road->EndDistance = Path.Last().Distance;
		return Road;
	}
};

TEST_F(BuildChunksTest, LaneVertexColoursFollowTheCrossSection)
{
	// Right half of the road at the first sample, centre line to verge edge:
	//   0 |lane| 350 |lane| 700 |shoulder| 750 |verge| 850
	const FTwoLaneProfile Setup;
	AKestraneRoad* const Road = NewRoad(Setup.Profile);
	const TArray<FKestranePathSample> Samples = StraightSamples(1000.0, 250.0);
	FKestraneMeshBuilder Builder;
	Road->BuildChunkSurface(Samples, 0, Samples.Num() - 1, false, false, Builder);

	struct FCase
	{
		const char* Name;
		UMaterialInterface* Material;
		// One material can have a colliding and a non-colliding section, so both values are needed
		// to find the right one.
		bool bCollision;
		FVector Position;
		// R stops at 1 beyond the carriageway, where 850 / 750 would give 1.13. G grows by 0.125
		// for each lane line from the centre and keeps 0.25 outside the lanes. B is 1 on the lanes
		// and 0 elsewhere, and A drops to 0 at the outer verge edge. Skirts are 0 in all four.
		FLinearColor Colour;
	};
	// C = carriageway half width 750 (lanes and shoulder), so R = offset / 750.
	const FCase Cases[] = {
		{ "lane 1 inner", Setup.Surface, true, FVector(0, 0, 0), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f) },
		{ "lanes 1 and 2 meet", Setup.Surface, true, FVector(0, 350, 0), FLinearColor(350.0f / 750.0f, 0.125f, 1.0f, 1.0f) },
		{ "lane 2 outer", Setup.Surface, true, FVector(0, 700, 0), FLinearColor(700.0f / 750.0f, 0.25f, 1.0f, 1.0f) },
		{ "shoulder inner: no junction fade off the lanes", Setup.Shoulder, true, FVector(0, 700, 0), FLinearColor(700.0f / 750.0f, 0.25f, 0.0f, 1.0f) },
		{ "shoulder outer: the carriageway edge", Setup.Shoulder, true, FVector(0, 750, 0), FLinearColor(1.0f, 0.25f, 0.0f, 1.0f) },
		{ "verge outer fades", Setup.Verge, false, FVector(0, 850, -12), FLinearColor(1.0f, 0.25f, 0.0f, 0.0f) },
		{ "left lanes mirror the right", Setup.Surface, true, FVector(0, -700, 0), FLinearColor(700.0f / 750.0f, 0.25f, 1.0f, 1.0f) },
		{ "skirt top under a fading verge", Setup.Verge, false, FVector(0, 850, -12), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f) },
		{ "skirt bottom", Setup.Verge, false, FVector(0, 850, -92), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FKestraneMeshSection* const Section = FindSection(Builder, Case.Material, Case.bCollision);
		ASSERT_NE(Section, nullptr);
		bool bFound = false;
		// Several vertices can share a position, such as the verge's outer edge and the skirt's
		// top at (0, 850, -12), which differ in colour. One match is enough.
		for (const int32 Vertex : FindVertices(*Section, Case.Position))
		{
			bFound = bFound || Section->Colours[Vertex].Equals(Case.Colour, ColourTolerance);
		}
		EXPECT_TRUE(bFound);
	}
}

// The blue channel falls to 0 over the last 900 cm before a junction: 450 / 900 gives 0.5. With
// junctions at both ends of 1800 cm, the middle sample is 900 from each and just reaches 1.
TEST_F(BuildChunksTest, LanesFadeTowardsJunctionEnds)
{
	const FTwoLaneProfile Setup;
	AKestraneJunction* const Junction = NewObject<AKestraneJunction>();
	const TArray<FKestranePathSample> Samples = SamplesAt({ 0.0, 450.0, 900.0, 1350.0, 1800.0 });

	struct FCase
	{
		const char* Name;
		bool bStartJunction;
		bool bEndJunction;
		float Fade[5];
	};
	const FCase Cases[] = {
		{ "free ends", false, false, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
		{ "junction at the start", true, false, { 0.0f, 0.5f, 1.0f, 1.0f, 1.0f } },
		{ "junctions at both ends", true, true, { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* const Road = NewRoad(Setup.Profile);
		// Only whether a junction is set matters here, so one object serves for both ends.
		Road->StartJunction = Case.bStartJunction ? Junction : nullptr;
		Road->EndJunction = Case.bEndJunction ? Junction : nullptr;
		// The fade depends on how far a sample is from the road's ends, and BuildChunkSurface is
		// called alone, so the ends are set by hand to match the samples.
		Road->StartDistance = 0.0;
		Road->EndDistance = 1800.0;
		FKestraneMeshBuilder Builder;
		Road->BuildChunkSurface(Samples, 0, Samples.Num() - 1, false, false, Builder);

		const FKestraneMeshSection* const Lanes = FindSection(Builder, Setup.Surface, true);
		ASSERT_NE(Lanes, nullptr);
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			// At 350 the two lanes meet, so the vertices found come from both strips and both must
			// fade alike.
			const TArray<int32> Vertices = FindVertices(*Lanes, FVector(static_cast<float>(Samples[Index].Distance), 350.0f, 0.0f));
			// An empty list would let the loop below pass without checking anything.
			ASSERT_GT(Vertices.Num(), 0);
			for (const int32 Vertex : Vertices)
			{
				EXPECT_NEAR(Lanes->Colours[Vertex].B, Case.Fade[Index], ColourTolerance) << "at " << Samples[Index].Distance;
			}
		}
	}
}

// Along the road u is distance / 10, so 250 gives 25; with the unclamped size of 5 it would be 50.
// Across it v is offset / 10, so 350 gives 35.
TEST_F(BuildChunksTest, TextureCoordinatesUseDistanceOverTextureSize)
{
	// TextureSize 5 is treated as 10. A kerb face (width 0) maps its height instead of its offset.
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UMaterialInterface* const Curb = NewMaterial(TEXT("M_Curb"));
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->SurfaceMaterial = Surface;
	Profile->CurbMaterial = Curb;
	// With no shoulder and no verge the kerb starts right at the lane edge at 350 and is the
	// outermost part, so the skirt hangs from it and takes its material.
	Profile->ShoulderWidth = 0.0f;
	Profile->VergeWidth = 0.0f;
	Profile->CurbHeight = 15.0f;
	Profile->TextureSize = 5.0f;
	AKestraneRoad* const Road = NewRoad(Profile);
	const TArray<FKestranePathSample> Samples = StraightSamples(500.0, 250.0);
	FKestraneMeshBuilder Builder;
	Road->BuildChunkSurface(Samples, 0, Samples.Num() - 1, false, false, Builder);

	struct FCase
	{
		const char* Name;
		UMaterialInterface* Material;
		FVector Position;
		// The skirt's v runs down from its top: the kerb top is at 15, the bottom 80 lower at -65,
		// and 80 / 10 = 8. At (250, 350, 15) the kerb face and the kerb top meet with different v,
		// 1.5 and 35, and each has its own case.
		FVector2D UV;
	};
	const FCase Cases[] = {
		{ "right lane edge", Surface, FVector(250, 350, 0), FVector2D(25.0f, 35.0f) },
		{ "left lane edge: v is negative", Surface, FVector(250, -350, 0), FVector2D(25.0f, -35.0f) },
		{ "kerb face foot", Curb, FVector(250, 350, 0), FVector2D(25.0f, 0.0f) },
		{ "kerb face top: height / w", Curb, FVector(250, 350, 15), FVector2D(25.0f, 1.5f) },
		{ "kerb top inner: offset / w", Curb, FVector(250, 350, 15), FVector2D(25.0f, 35.0f) },
		{ "skirt bottom below the kerb top", Curb, FVector(500, 375, -65), FVector2D(50.0f, 8.0f) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		bool bFound = false;
		// A case names no collision setting, so each section with its material is searched.
		for (const FKestraneMeshSection& Section : Builder.Sections)
		{
			if (Section.Material != Case.Material)
			{
				continue;
			}
			for (const int32 Vertex : FindVertices(Section, Case.Position))
			{
				bFound = bFound || Section.UV0[Vertex].Equals(Case.UV, 1.e-4f);
			}
		}
		EXPECT_TRUE(bFound);
	}
}

TEST_F(BuildChunksTest, BoundaryLinesNeverFoldBackInTightCurves)
{
	// A 90 degree left turn of radius 300 under a road 500 wide per side: the left edge lies beyond
	// the centre of the turn, where its candidate points would run backwards.
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Surface, 500.0f, 0.0f, 0.0f, Surface) });
	// Without skirts the section holds only the two lane strips, which the vertex count below
	// depends on.
	Profile->SkirtDepth = 0.0f;
	AKestraneRoad* const Road = NewRoad(Profile);

	constexpr float Radius = 300.0f;
	constexpr int32 Steps = 9;
	TArray<FKestranePathSample> Samples;
	for (int32 Step = 0; Step <= Steps; ++Step)
	{
		const float Angle = FMath::DegreesToRadians(10.0f * Step);
		FKestranePathSample Sample;
		Sample.Distance = Radius * Angle;
		// The turn's centre is at (0, -300). An edge 500 to the left would lie at 300 - 500 = -200
		// from it, on the far side, and so move backwards as the angle grows.
		Sample.Location = FVector(Radius * FMath::Sin(Angle), Radius * (FMath::Cos(Angle) - 1.0f), 0.0f);
		Sample.Forward = FVector(FMath::Cos(Angle), -FMath::Sin(Angle), 0.0f);
		Sample.Right = FVector(FMath::Sin(Angle), FMath::Cos(Angle), 0.0f);
		Samples.Add(Sample);
	}

	FKestraneMeshBuilder Builder;
	// The sample indices include both ends: 0 to 9 are ten rows.
	Road->BuildChunkSurface(Samples, 0, Steps, false, false, Builder);
	const FKestraneMeshSection* const Section = FindSection(Builder, Surface, true);
	ASSERT_NE(Section, nullptr);
	const int32 Count = Steps + 1;
	// Two strips with an inner and an outer vertex for each of the 10 samples make 40. The index
	// arithmetic below relies on this layout.
	ASSERT_EQ(Section->Vertices.Num(), 4 * Count);

	// Right strip first, then the left one; each sample adds (inner, outer).
	for (int32 Side = 0; Side < 2; ++Side)
	{
		for (int32 Edge = 0; Edge < 2; ++Edge)
		{
			for (int32 Index = 1; Index < Count; ++Index)
			{
				// Each strip takes 2 x 10 vertices. The outer vertex of the left strip at sample 3
				// is 20 + 6 + 1 = 27.
				const FVector& Previous = Section->Vertices[Side * 2 * Count + 2 * (Index - 1) + Edge];
				const FVector& Current = Section->Vertices[Side * 2 * Count + 2 * Index + Edge];
				// A step of zero is allowed: a point that would run backwards stays where the one
				// before it was.
				EXPECT_GE((Current - Previous) | Samples[Index].Forward, 0.0f) << "side " << Side << " edge " << Edge << " sample " << Index;
			}
		}
	}
	// The left edge holds still, so half of the left strip's triangles collapse and are dropped.
	EXPECT_EQ(Section->NumTriangles(), 2 * Steps + Steps);
}

TEST_F(BuildChunksTest, BridgeRunsBuildDecksAndRoadRunsSkirts)
{
	// Samples 0..1000 every 250, banked 10 degrees so Up and world Z differ.
	//   flags   F    B    B    B    F
	//   runs    [road][ bridge  ][road]
	const FTwoLaneProfile Setup;
	AKestraneRoad* const Road = NewRoad(Setup.Profile);
	TArray<FKestranePathSample> Samples = StraightSamples(1000.0, 250.0);
	for (int32 Index = 0; Index < Samples.Num(); ++Index)
	{
		Samples[Index].Bank = 10.0f;
		Samples[Index].bBridge = Index >= 1 && Index <= 3;
	}
	// Right and Up must be worked out again after Bank is set and before Up is read below; the
	// straight samples were made without bank.
	UpdateFrames(Samples);
	const FVector Up = Samples[2].Up;
	FKestraneMeshBuilder Builder;
	Road->BuildChunkSurface(Samples, 0, Samples.Num() - 1, false, false, Builder);

	// No verges on the bridge: the sample in its middle has no verge vertex.
	const FKestraneMeshSection* const Verge = FindSection(Builder, Setup.Verge, false);
	ASSERT_NE(Verge, nullptr);
	// Only the sample at 500 can show this. Those at 250 and 750 are also ends of the road runs
	// and carry their verge vertices.
	EXPECT_EQ(CountVertices(*Verge, [Verge](int32 Vertex) { return FMath::IsNearlyEqual(Verge->Vertices[Vertex].X, 500.0f, 1.0f); }), 0);

	// Road runs hang vertical skirts of SkirtDepth (80) from the verge edge, without collision.
	const FVector RoadEdge = Samples[0].Location + Samples[0].Right * 850.0f + Samples[0].Up * -12.0f;
	EXPECT_EQ(FindVertices(*Verge, RoadEdge - FVector(0, 0, 80)).Num(), 1);

	// The deck: sides of DeckThickness (90) along Up from the shoulder edge, then the underside facing down.
	const FKestraneMeshSection* const Deck = FindSection(Builder, Setup.Deck, true);
	ASSERT_NE(Deck, nullptr);
	const FVector DeckEdge = Samples[2].Location + Samples[2].Right * 750.0f;
	// Only the top of the deck's side lies here in the deck's section; the road surface at the
	// same place has another material.
	EXPECT_EQ(FindVertices(*Deck, DeckEdge).Num(), 1);
	EXPECT_EQ(FindVertices(*Deck, DeckEdge - Up * 90.0f).Num(), 2) << "deck side bottom and underside corner";
	const int32 Downward = CountVertices(*Deck, [Deck, Up](int32 Vertex) { return Deck->Normals[Vertex].Equals(-Up, 1.e-4f); });
	// The underside has two corners at each of the 3 bridge samples.
	EXPECT_EQ(Downward, 2 * 3);
	// Three samples make 2 segments. The sides give 2 sides x 2 segments x 2 triangles = 8 and the
	// underside 2 x 2 = 4, so 12 in all.
	EXPECT_EQ(Deck->NumTriangles(), 2 * 2 * 2 + 2 * 2);

	// A lone bridge sample between road samples makes no bridge run.
	TArray<FKestranePathSample> Lone = StraightSamples(500.0, 250.0);
	// A bridge run needs a segment, that is two flagged samples in a row.
	Lone[1].bBridge = true;
	// A fresh builder, since the first one already holds a deck section that the search would
	// find.
	FKestraneMeshBuilder LoneBuilder;
	Road->BuildChunkSurface(Lone, 0, 2, false, false, LoneBuilder);
	EXPECT_EQ(FindSection(LoneBuilder, Setup.Deck, true), nullptr);
}

TEST_F(BuildChunksTest, SurfaceOverrideReplacesOnlyTheProfileSurfaceMaterial)
{
	UMaterialInterface* const Surface = NewMaterial(TEXT("M_Surface"));
	UMaterialInterface* const Custom = NewMaterial(TEXT("M_Custom"));
	UMaterialInterface* const Override = NewMaterial(TEXT("M_Override"));

	struct FCase
	{
		const char* Name;
		// Null lets the part fall back to the profile's SurfaceMaterial, and only then does the
		// road's override apply. A part with a material of its own keeps it.
		UMaterialInterface* PartMaterial;
		UMaterialInterface* Expected;
	};
	const FCase Cases[] = {
		{ "surface part with the profile's material", nullptr, Override },
		{ "surface part with its own material", Custom, Custom },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Surface, 350.0f, 0.0f, 0.0f, Case.PartMaterial) });
		Profile->SurfaceMaterial = Surface;
		AKestraneRoad* const Road = NewRoad(Profile);
		Road->SurfaceMaterialOverride = Override;
		FKestraneMeshBuilder Builder;
		Road->BuildChunkSurface(StraightSamples(500.0, 250.0), 0, 2, false, false, Builder);

		// The lane strips collide; the skirt of the outermost (Surface) span follows the same rule.
		EXPECT_NE(FindSection(Builder, Case.Expected, true), nullptr);
		EXPECT_NE(FindSection(Builder, Case.Expected, false), nullptr);
		// One colliding section for the lanes and one non-colliding for the skirt. A third would
		// mean that the profile's Surface material had slipped in beside the expected one.
		EXPECT_EQ(Builder.Sections.Num(), 2);
	}
}

TEST_F(BuildChunksTest, BakedMeshesAreShownInsteadOfChunks)
{
	UStaticMesh* const Mesh = NewObject<UStaticMesh>();
	struct FCase
	{
		const char* Name;
		UStaticMesh* Entry;
		int32 BakedComponents;
		bool bChunks;
	};
	const FCase Cases[] = {
		{ "one baked mesh: no chunks, markings or extrusions", Mesh, 1, false },
		{ "only empty entries: chunks as usual", nullptr, 0, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		// Set before Rebuild, which chooses between baked meshes and chunks. A list with nothing
		// but null entries counts as no baked meshes.
		Road->BakedMeshes = { Case.Entry };
		Road->Rebuild();
		// Stops before BakedComponents[0] is read if the component is missing.
		ASSERT_EQ(Road->BakedComponents.Num(), Case.BakedComponents);
		EXPECT_EQ(Road->ChunkMeshes.Num() > 0, Case.bChunks);
		// The triangle count covers generated chunks only, so it is 0 while a baked mesh is shown.
		EXPECT_EQ(Road->TriangleCount > 0, Case.bChunks);
		if (Case.BakedComponents > 0)
		{
			const UStaticMeshComponent* const Baked = Road->BakedComponents[0];
			EXPECT_EQ(Baked->GetStaticMesh(), Mesh);
			EXPECT_EQ(Baked->GetAttachParent(), Road->GetRootComponent());
			EXPECT_TRUE(Baked->IsRegistered());
			EXPECT_EQ(Baked->GetCollisionProfileName(), FName(TEXT("BlockAll")));
		}
	}
}

TEST_F(BuildChunksTest, ChunksShareTheirBoundaryAndListSurfaceThenMarkings)
{
	// 13000 cm with ChunkLength 6000: chunks of 6000 and 7000, each a surface and a marking component.
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->MarkingMaterial = NewMaterial(TEXT("M_Paint"));
	Profile->CentreLine = EKestraneMarkingStyle::Solid;

	for (const bool bLaneMarkings : { true, false })
	{
		SCOPED_TRACE(bLaneMarkings ? "with markings" : "without markings");
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->Profile = Profile;
		Road->bLaneMarkings = bLaneMarkings;
		Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(13000.0f, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
		Road->Rebuild();

		const int32 PerChunk = bLaneMarkings ? 2 : 1;
		// The 1000 cm left over after two lengths of 6000 go to the second chunk and do not make a
		// third.
		ASSERT_EQ(Road->ChunkMeshes.Num(), 2 * PerChunk);
		int32 Triangles = 0;
		for (int32 Index = 0; Index < Road->ChunkMeshes.Num(); ++Index)
		{
			const UProceduralMeshComponent* const Mesh = Road->ChunkMeshes[Index];
			Triangles += CountTriangles(*Mesh);
			EXPECT_TRUE(Mesh->IsRegistered());
			EXPECT_TRUE(Mesh->bUseAsyncCooking);
			// Components come as surface, marking, surface, marking, so odd indices are markings.
			// Without markings PerChunk is 1, and Index % 1 is 0 throughout, so none counts as
			// one.
			const bool bMarkings = Index % PerChunk == 1;
			EXPECT_EQ(Mesh->IsCollisionEnabled(), !bMarkings) << "component " << Index;
			EXPECT_EQ(Mesh->CastShadow, !bMarkings) << "component " << Index;
			if (bMarkings)
			{
				// Markings get a draw distance limit of their own, while the surface under them
				// has to stay visible.
				EXPECT_FLOAT_EQ(Mesh->LDMaxDrawDistance, Road->MarkingCullDistance);
			}
			else
			{
				EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAll")));
			}
		}
		// The road's count takes in markings as well as surfaces.
		EXPECT_EQ(Road->TriangleCount, Triangles);

		// The second chunk's first row starts at the points of the first chunk's last row.
		const TArray<FVector> EndOfFirst = PositionsAtX(*Road->ChunkMeshes[0], 6000.0f);
		// Index PerChunk is the second chunk's surface in both layouts: 2 with markings, 1
		// without.
		const TArray<FVector> StartOfSecond = PositionsAtX(*Road->ChunkMeshes[PerChunk], 6000.0f);
		// Two empty rows would also be equal in number, so the row must have points first.
		ASSERT_GT(EndOfFirst.Num(), 0);
		ASSERT_EQ(EndOfFirst.Num(), StartOfSecond.Num());
		for (int32 Index = 0; Index < EndOfFirst.Num(); ++Index)
		{
			ExpectVectorNear(EndOfFirst[Index], StartOfSecond[Index], PositionTolerance);
		}
	}
}

// Each break moves to its nearest sample, and a pair that ends up on one sample is skipped. Breaks
// at 10 and 250 give 0 to 0 (skipped), 0 to 250 and 250 to 500, so two chunks. The break at 125 is
// as far from 0 as from 250; if it went to 250, there would be two chunks and not one.
TEST_F(BuildChunksTest, BreaksNearestToOneSampleMakeNoChunk)
{
	// Samples at 0, 250 and 500. A break at 10 is nearest to the first sample, so (0, 10) makes nothing.
	struct FCase
	{
		const char* Name;
		TArray<double> Breaks;
		int32 Chunks;
	};
	const FCase Cases[] = {
		{ "no breaks", {}, 1 },
		{ "break at 10: first pair skipped", { 10.0 }, 1 },
		{ "breaks at 10 and 250", { 10.0, 250.0 }, 2 },
		{ "break halfway: the lower sample wins", { 125.0 }, 1 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* const Road = SpawnRoadOnPath(*GetFallbackProfile(), StraightSamples(500.0, 250.0));
		// Must come after SpawnRoadOnPath, which empties the breaks.
		Road->ChunkBreaks = Case.Breaks;
		Road->BuildChunks(*GetFallbackProfile());
		EXPECT_EQ(Road->ChunkMeshes.Num(), Case.Chunks);
	}
}

TEST_F(BuildChunksTest, RoundedCapsOnlyAtFreeEndsOfOpenSplines)
{
	// A rounded cap of the fallback profile is a 12-triangle fan and a 24-triangle skirt.
	constexpr int32 CapTriangles = 12 + 24;
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	struct FCase
	{
		const char* Name;
		bool bClosedLoop;
		bool bStartJunction;
		int32 Caps;
	};
	const FCase Cases[] = {
		{ "free ends", false, false, 2 },
		{ "junction at the start", false, true, 1 },
		{ "closed loop", true, false, 0 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Triangles[2] = {};
		// The same road is built once with flat and once with rounded ends, so the difference in
		// triangles is that of the caps alone: 72 for two, 36 for one, 0 for a closed loop.
		for (int32 Rounded = 0; Rounded < 2; ++Rounded)
		{
			AKestraneRoad* const Road = SpawnRoadOnPath(*GetFallbackProfile(), StraightSamples(1000.0, 250.0));
			// Only the spline's flag matters here; the samples stay a straight line.
			Road->Spline->SetClosedLoop(Case.bClosedLoop);
			Road->StartJunction = Case.bStartJunction ? Junction : nullptr;
			// Makes the road's own StartCap and EndCap count in place of the profile's.
			Road->bOverrideEndCaps = true;
			Road->StartCap = Rounded ? EKestraneEndCap::Rounded : EKestraneEndCap::Flat;
			Road->EndCap = Road->StartCap;
			Road->BuildChunks(*GetFallbackProfile());
			Triangles[Rounded] = Road->TriangleCount;
		}
		EXPECT_EQ(Triangles[1] - Triangles[0], Case.Caps * CapTriangles);
	}
}

TEST_F(BuildChunksTest, MarkingsStopShortOfCrosswalkJunctions)
{
	// With crosswalks the lines keep CrosswalkWidth (300) + 220 clear of a junction end.
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->MarkingMaterial = NewMaterial(TEXT("M_Paint"));
	// A solid line, so the lowest X is where the line begins and no dash pattern shifts it.
	Profile->CentreLine = EKestraneMarkingStyle::Solid;
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();

	struct FCase
	{
		const char* Name;
		bool bCrosswalks;
		float FirstX;
	};
	const FCase Cases[] = {
		{ "no crosswalks: from the start", false, 0.0f },
		{ "crosswalks: 520 clear", true, 520.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Profile->bCrosswalks = Case.bCrosswalks;
		AKestraneRoad* const Road = SpawnRoadOnPath(*Profile, StraightSamples(2000.0, 250.0));
		// The junction is set in both cases, so it is the crosswalk setting alone that moves the
		// line's start.
		Road->StartJunction = Junction;
		Road->BuildChunks(*Profile);
		// One chunk gives a surface and a marking component, and index 1 below is the marking.
		ASSERT_EQ(Road->ChunkMeshes.Num(), 2);
		// Starts far above any X on the 2000 cm path, so a section without vertices fails the
		// check below.
		float FirstX = 1.e9f;
		const UProceduralMeshComponent* const Lines = Road->ChunkMeshes[1];
		for (const FProcMeshVertex& Vertex : Lines->GetProcMeshSection(0)->ProcVertexBuffer)
		{
			FirstX = FMath::Min(FirstX, Vertex.Position.X);
		}
		// 520 lies between the samples at 500 and 750, so the line must be cut at the exact
		// distance and not at the nearest sample.
		EXPECT_NEAR(FirstX, Case.FirstX, 0.01f);
	}
}
