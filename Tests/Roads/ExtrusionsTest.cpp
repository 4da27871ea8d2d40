#include "Road/KestraneRoad.h"

#include "Junctions/KestraneJunction.h"
#include "Road/KestraneExtrusion.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "RoadChunkTestUtils.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace KestraneChunkTest;

namespace
{
	using FIntervals = std::vector<std::pair<double, double>>;

	/** A 20 x 20 square standing on the origin, counter-clockwise in (outward, up). */
	const TArray<FVector2D> Square = { FVector2D(0, 0), FVector2D(20, 0), FVector2D(20, 20), FVector2D(0, 20) };

	/** A flat panel 100 high: an open two-point shape. */
	const TArray<FVector2D> Panel = { FVector2D(0, 0), FVector2D(0, 100) };

	FKestraneExtrusion MakeExtrusion(UMaterialInterface* Material, const TArray<FVector2D>& Shape, bool bClosed, bool bBothSides)
	{
		FKestraneExtrusion Extrusion;
		Extrusion.Material = Material;
		Extrusion.Shape = Shape;
		Extrusion.bClosed = bClosed;
		Extrusion.bBothSides = bBothSides;
		return Extrusion;
	}

	/** Samples on +X at the given distances, bridge flags as given. */
	TArray<FKestranePathSample> FlaggedSamples(std::initializer_list<std::pair<double, bool>> Points)
	{
		TArray<FKestranePathSample> Samples;
		for (const std::pair<double, bool>& Point : Points)
		{
			FKestranePathSample Sample = SamplesAt({ Point.first })[0];
			Sample.bBridge = Point.second;
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** Along-road intervals of the swept faces: each face strip gives its first and last texture u (metres). Caps are skipped. */
	FIntervals SweptIntervals(const FKestraneMeshSection& Section)
	{
		FIntervals Intervals;
		for (const FStrip& Strip : FindStrips(Section))
		{
			const std::pair<double, double> Interval(Section.UV0[2 * Strip.FirstPair].X * 100.0, Section.UV0[2 * Strip.LastPair].X * 100.0);
			if (Intervals.empty() || Intervals.back() != Interval)
			{
				Intervals.push_back(Interval);
			}
		}
		return Intervals;
	}
}

class ExtrusionsTest : public testing::Test
{
protected:
	UMaterialInterface* Steel = NewMaterial(TEXT("M_Steel"));
	UKestraneProfile* Profile = NewObject<UKestraneProfile>();

	/** Runs the chunk placement over all of Samples for one extrusion on a road from 0 to the last sample. */
	FKestraneMeshBuilder Place(const FKestraneExtrusion& Extrusion, const TArray<FKestranePathSample>& Samples, AKestraneJunction* StartJunction = nullptr, AKestraneJunction* EndJunction = nullptr)
	{
		Profile->Extrusions = { Extrusion };
		AKestraneRoad* const Road = NewRoad(Profile);
		Road->StartDistance = Samples[0].Distance;
		Road->EndDistance = Samples.Last().Distance;
		Road->StartJunction = StartJunction;
		Road->EndJunction = EndJunction;
		FKestraneMeshBuilder Builder;
		Road->BuildChunkExtrusions(Samples, *Profile, 0, Samples.Num() - 1, Builder);
		return Builder;
	}
};

TEST_F(ExtrusionsTest, DisabledOrSinglePointShapesBuildNothing)
{
	FKestraneExtrusion Disabled = MakeExtrusion(Steel, Square, true, true);
	Disabled.bEnabled = false;
	const FKestraneExtrusion* const DisabledExtrusion = &Disabled;
	const FKestraneExtrusion SinglePoint = MakeExtrusion(Steel, { FVector2D(0, 0) }, true, true);
	for (const FKestraneExtrusion* Extrusion : { DisabledExtrusion, &SinglePoint })
	{
		EXPECT_EQ(Place(*Extrusion, StraightSamples(1000.0, 250.0)).GetTriangleCount(), 0);
	}
}

TEST_F(ExtrusionsTest, StretchesFollowBridgeFilterAndJunctionClearance)
{
	AKestraneJunction* const Junction = NewObject<AKestraneJunction>();
	//            0    250   500   750  1000  1250
	//   flags    F     F     B     B     F     F
	const TArray<FKestranePathSample> Bridge = FlaggedSamples({ { 0, false }, { 250, false }, { 500, true }, { 750, true }, { 1000, false }, { 1250, false } });
	// An 8 cm road run between two bridges.
	const TArray<FKestranePathSample> ShortGap = FlaggedSamples({ { 0, true }, { 1000, true }, { 1004, false }, { 1008, true }, { 2000, true } });
	const TArray<FKestranePathSample> Plain = StraightSamples(2000.0, 250.0);

	struct FCase
	{
		const char* Name;
		const TArray<FKestranePathSample>* Samples;
		EKestraneBridgeFilter Placement;
		bool bStartJunction;
		bool bEndJunction;
		FIntervals Expected;
	};
	const FCase Cases[] = {
		{ "everywhere: one stretch per run", &Bridge, EKestraneBridgeFilter::Everywhere, false, false, { { 0, 500 }, { 500, 750 }, { 750, 1250 } } },
		{ "off bridges: stops at the bridge and resumes after it", &Bridge, EKestraneBridgeFilter::OffBridges, false, false, { { 0, 500 }, { 750, 1250 } } },
		{ "only on bridges", &Bridge, EKestraneBridgeFilter::OnlyOnBridges, false, false, { { 500, 750 } } },
		{ "a stretch of 10 cm or less is not swept", &ShortGap, EKestraneBridgeFilter::OffBridges, false, false, {} },
		{ "free ends: to the end", &Plain, EKestraneBridgeFilter::Everywhere, false, false, { { 0, 2000 } } },
		{ "junction at the end: stops 300 short of it", &Plain, EKestraneBridgeFilter::Everywhere, false, true, { { 0, 1700 } } },
		{ "junction at the start: starts 300 in", &Plain, EKestraneBridgeFilter::Everywhere, true, false, { { 300, 2000 } } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// One right-side panel: its two faces sweep each stretch as two identical strips.
		FKestraneExtrusion Extrusion = MakeExtrusion(Steel, Panel, false, false);
		Extrusion.Placement = Case.Placement;
		const FKestraneMeshBuilder Builder = Place(Extrusion, *Case.Samples, Case.bStartJunction ? Junction : nullptr, Case.bEndJunction ? Junction : nullptr);
		const FKestraneMeshSection* const Section = FindSection(Builder, Steel, true);
		const FIntervals Swept = Section ? SweptIntervals(*Section) : FIntervals();
		ASSERT_EQ(Swept.size(), Case.Expected.size());
		for (size_t Index = 0; Index < Swept.size(); ++Index)
		{
			EXPECT_NEAR(Swept[Index].first, Case.Expected[Index].first, 0.01) << "stretch " << Index;
			EXPECT_NEAR(Swept[Index].second, Case.Expected[Index].second, 0.01) << "stretch " << Index;
		}
	}
}

TEST_F(ExtrusionsTest, ShapePlacementMirrorsOnTheLeft)
{
	// Default profile: the road edge (verge outer) is at 500, the surface 1 cm inside it at -11.88.
	// A point 20 outward of the origin lies 20 further from the centre line on both sides.
	struct FCase
	{
		const char* Name;
		EKestraneOffsetFrom OffsetFrom;
		float Offset;
		float TaperScale;
		bool bBridge;
		float Lateral;
		float Height;
	};
	const FCase Cases[] = {
		{ "centre line, both sides", EKestraneOffsetFrom::Centre, 0.0f, 1.0f, false, 20.0f, 0.0f },
		{ "road edge", EKestraneOffsetFrom::RoadEdge, 0.0f, 1.0f, false, 520.0f, -11.88f },
		{ "road edge plus offset", EKestraneOffsetFrom::RoadEdge, 30.0f, 1.0f, false, 550.0f, -12.0f },
		// Taper 0.5 halves every width: the edge moves in to 250, the surface 1 cm inside it at -11.76.
		{ "road edge follows a taper", EKestraneOffsetFrom::RoadEdge, 0.0f, 0.5f, false, 270.0f, -11.76f },
		// Bridges skip the verge: the deck edge is the shoulder's at 400.
		{ "deck edge on bridges", EKestraneOffsetFrom::RoadEdge, 0.0f, 1.0f, true, 420.0f, 0.0f },
	};
	const FKestraneCrossSection CrossSection = NewRoad(Profile)->CrossSection;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneExtrusion Extrusion = MakeExtrusion(Steel, { FVector2D(20, 0), FVector2D(20, 50) }, false, true);
		Extrusion.OffsetFrom = Case.OffsetFrom;
		Extrusion.Offset = Case.Offset;
		TArray<FKestranePathSample> Stretch = StraightSamples(500.0, 250.0);
		for (FKestranePathSample& Sample : Stretch)
		{
			Sample.TaperScale = Case.TaperScale;
			Sample.bBridge = Case.bBridge;
		}
		FKestraneMeshBuilder Builder;
		AKestraneRoad::BuildExtrusion(Stretch, CrossSection, Extrusion, Case.bBridge, true, Builder);
		ASSERT_EQ(Builder.Sections.Num(), 1);
		const FKestraneMeshSection& Section = Builder.Sections[0];
		for (const float Side : { 1.0f, -1.0f })
		{
			EXPECT_EQ(FindVertices(Section, FVector(250.0f, Side * Case.Lateral, Case.Height)).Num(), 2) << "side " << Side << ", two faces";
			EXPECT_EQ(FindVertices(Section, FVector(250.0f, Side * Case.Lateral, Case.Height + 50.0f)).Num(), 2) << "side " << Side;
		}
	}
}

TEST_F(ExtrusionsTest, ClosedShapesFaceOutwardWhateverTheirWinding)
{
	const TArray<FVector2D> Clockwise = { Square[3], Square[2], Square[1], Square[0] };
	const FKestraneCrossSection CrossSection = NewRoad(Profile)->CrossSection;
	const TArray<FKestranePathSample> Stretch = StraightSamples(500.0, 250.0);
	for (const TArray<FVector2D>* Shape : { &Square, &Clockwise })
	{
		FKestraneExtrusion Extrusion = MakeExtrusion(Steel, *Shape, true, false);
		Extrusion.OffsetFrom = EKestraneOffsetFrom::Centre;
		Extrusion.Offset = 100.0f;
		FKestraneMeshBuilder Builder;
		AKestraneRoad::BuildExtrusion(Stretch, CrossSection, Extrusion, false, true, Builder);
		const FKestraneMeshSection& Section = Builder.Sections[0];
		// Four faces of 3 samples, then two caps of 1 + 2 x 4 vertices.
		ASSERT_EQ(Section.Vertices.Num(), 4 * 2 * 3 + 2 * 9);
		EXPECT_EQ(Section.NumTriangles(), 4 * 2 * 2 + 2 * 4);
		for (int32 Vertex = 0; Vertex < 4 * 2 * 3; ++Vertex)
		{
			// The square's axis runs along the road at y = 110, z = 10.
			const FVector& Position = Section.Vertices[Vertex];
			const FVector Outward = FVector(0.0f, Position.Y - 110.0f, Position.Z - 10.0f);
			EXPECT_GT(Outward | Section.Normals[Vertex], 9.0f) << "vertex " << Vertex;
		}
		// Caps face back at the start and forward at the end.
		EXPECT_TRUE(Section.Normals[4 * 2 * 3].Equals(FVector(-1, 0, 0), 1.e-6f));
		EXPECT_TRUE(Section.Normals[4 * 2 * 3 + 9].Equals(FVector(1, 0, 0), 1.e-6f));
		EXPECT_TRUE(Section.UV0[4 * 2 * 3].Equals(FVector2D(0.5f, 0.5f), 1.e-6f));
	}
}

TEST_F(ExtrusionsTest, OpenShapesHaveTwoOppositeFaces)
{
	const FKestraneCrossSection CrossSection = NewRoad(Profile)->CrossSection;
	FKestraneExtrusion Extrusion = MakeExtrusion(Steel, Panel, false, false);
	FKestraneMeshBuilder Builder;
	AKestraneRoad::BuildExtrusion(StraightSamples(500.0, 250.0), CrossSection, Extrusion, false, true, Builder);
	const FKestraneMeshSection& Section = Builder.Sections[0];
	ASSERT_EQ(Section.Vertices.Num(), 2 * 2 * 3);
	EXPECT_EQ(Section.NumTriangles(), 2 * 2 * 2);
	// Up the panel the 2D normal is (-1, 0): towards the road first, then away from it.
	EXPECT_TRUE(Section.Normals[0].Equals(FVector(0, -1, 0), 1.e-6f));
	EXPECT_TRUE(Section.Normals[6].Equals(FVector(0, 1, 0), 1.e-6f));
	// v runs along the outline in metres.
	EXPECT_TRUE(Section.UV0[1].Equals(FVector2D(0.0f, 1.0f), 1.e-6f));
}

TEST_F(ExtrusionsTest, ClosedShapesAreCappedAtChunkBoundaries)
{
	FKestraneExtrusion Extrusion = MakeExtrusion(Steel, Square, true, false);
	Profile->Extrusions = { Extrusion };
	AKestraneRoad* const Road = NewRoad(Profile);
	const TArray<FKestranePathSample> Samples = StraightSamples(1000.0, 250.0);
	Road->StartDistance = 0.0;
	Road->EndDistance = 1000.0;

	struct FCase
	{
		const char* Name;
		int32 First;
		int32 Last;
		FVector BoundaryNormal;
	};
	const FCase Cases[] = {
		{ "first chunk ends at 500", 0, 2, FVector(1, 0, 0) },
		{ "second chunk starts at 500", 2, 4, FVector(-1, 0, 0) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshBuilder Builder;
		Road->BuildChunkExtrusions(Samples, *Profile, Case.First, Case.Last, Builder);
		const FKestraneMeshSection& Section = Builder.Sections[0];
		const int32 AtBoundary = CountVertices(Section, [&Section, &Case](int32 Vertex)
		{
			return FMath::IsNearlyEqual(Section.Vertices[Vertex].X, 500.0f, 1.e-3f) && Section.Normals[Vertex].Equals(Case.BoundaryNormal, 1.e-6f);
		});
		EXPECT_EQ(AtBoundary, 9);
	}
}
