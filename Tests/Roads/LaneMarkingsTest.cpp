/*
 * Checks the strips that AKestraneRoad::BuildMarkings adds to a mesh builder: where they start and
 * end along the road, how far from the centre and how high they lie, and when nothing is drawn.
 * The tests feed it synthetic straight samples, a cross-section filled from a profile and lines
 * from MakeLine, then read the vertices back. Dash tests turn the mesh into distance intervals
 * through DrawnIntervals and compare them in drawing order; the others look at vertex pairs
 * directly. Distances are in centimetres, while texture u is in metres.
 */
#include "Road/KestraneRoad.h"

#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMarking.h"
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

	constexpr double DistanceTolerance = 0.01;

	FKestraneMarking MakeLine(UMaterialInterface* Material, float Offset, bool bDashed = false, float DashLength = 300.0f, float GapLength = 600.0f)
	{
		FKestraneMarking Line;
		Line.Material = Material;
		Line.Offset = Offset;
		Line.bDashed = bDashed;
		Line.DashLength = DashLength;
		Line.GapLength = GapLength;
		return Line;
	}

	FKestraneCrossSection MakeCrossSection(const UKestraneProfile& Profile)
	{
		FKestraneCrossSection CrossSection;
		CrossSection.Fill(Profile);
		return CrossSection;
	}

	/** The along-road intervals of the strips drawn, from their texture u (metres). */
	FIntervals DrawnIntervals(const FKestraneMeshBuilder& Builder)
	{
		FIntervals Intervals;
		for (const FKestraneMeshSection& Section : Builder.Sections)
		{
			// One section can hold several dashes. FindStrips splits them where neighbouring pairs
			// share no triangle, so each dash yields its own interval.
			for (const FStrip& Strip : FindStrips(Section))
			{
				// Pair k owns vertices 2k and 2k + 1; the even one is enough, as both ends of a
				// pair carry the same u. A u of 9 becomes 900 cm.
				Intervals.emplace_back(Section.UV0[2 * Strip.FirstPair].X * 100.0, Section.UV0[2 * Strip.LastPair].X * 100.0);
			}
		}
		return Intervals;
	}

	void ExpectIntervals(const FIntervals& Actual, const FIntervals& Expected)
	{
		// A mismatch leaves this helper at once, so the loop can't index past the end of Actual;
		// the calling test carries on.
		ASSERT_EQ(Actual.size(), Expected.size());
		for (size_t Index = 0; Index < Expected.size(); ++Index)
		{
			EXPECT_NEAR(Actual[Index].first, Expected[Index].first, DistanceTolerance) << "interval " << Index;
			EXPECT_NEAR(Actual[Index].second, Expected[Index].second, DistanceTolerance) << "interval " << Index;
		}
	}
}

// GoogleTest builds a new fixture for each test. Members initialise in declaration order, so
// Profile has to stay above CrossSection, which is filled from it.
class LaneMarkingsTest : public testing::Test
{
protected:
	UMaterialInterface* Paint = NewMaterial(TEXT("M_Paint"));
	UKestraneProfile* Profile = NewObject<UKestraneProfile>();
	FKestraneCrossSection CrossSection = MakeCrossSection(*Profile);
};

TEST_F(LaneMarkingsTest, DashesStartAtWholePeriodsAfterTheAnchor)
{
	struct FCase
	{
		const char* Name;
		float DashLength;
		float GapLength;
		double Anchor;
		FIntervals Expected;
	};
	// From anchor 450, dashes start at 450, 1350, 2250 and 3150; the next, at 4050, lies past the
	// end at 4000. In the last case the period 5 + 5 = 10 is raised to 20, yet each dash stays 5
	// long and is dropped, leaving an empty list.
	const FCase Cases[] = {
		{ "anchored at 0", 300.0f, 600.0f, 0.0, { { 0, 300 }, { 900, 1200 }, { 1800, 2100 }, { 2700, 3000 }, { 3600, 3900 } } },
		{ "anchored at 450", 300.0f, 600.0f, 450.0, { { 450, 750 }, { 1350, 1650 }, { 2250, 2550 }, { 3150, 3450 } } },
		{ "period at least 20: 5 cm dashes are all dropped", 5.0f, 5.0f, 0.0, {} },
	};
	const TArray<FKestranePathSample> Samples = StraightSamples(4000.0, 250.0);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshBuilder Builder;
		AKestraneRoad::BuildMarkings(Samples, 0, Samples.Num() - 1, Case.Anchor, CrossSection, { MakeLine(Paint, 0.0f, true, Case.DashLength, Case.GapLength) },
			Builder, Case.Anchor, 4000.0);
		ExpectIntervals(DrawnIntervals(Builder), Case.Expected);
	}
}

TEST_F(LaneMarkingsTest, DashesContinueSeamlesslyAcrossChunks)
{
	// A dash crossing the chunk boundary is drawn as two pieces meeting there; a piece of 5 cm or less is dropped.
	struct FCase
	{
		const char* Name;
		double Boundary;
		FIntervals First;
		FIntervals Second;
	};
	const FCase Cases[] = {
		{ "boundary inside a dash", 1000.0, { { 0, 300 }, { 900, 1000 } }, { { 1000, 1200 }, { 1800, 2000 } } },
		{ "4 cm left after the boundary", 1196.0, { { 0, 300 }, { 900, 1196 } }, { { 1800, 2000 } } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The boundary is sample 2, which both chunks share: the first covers samples 0 to 2, the
		// second 2 to 4. It has to stay between 500 and 1500 to keep the distances ascending.
		const TArray<FKestranePathSample> Samples = SamplesAt({ 0.0, 500.0, Case.Boundary, 1500.0, 2000.0 });
		const TArray<FKestraneMarking> Lines = { MakeLine(Paint, 175.0f, true) };
		FKestraneMeshBuilder First;
		FKestraneMeshBuilder Second;
		// Both calls get the same anchor and the limits of the whole road, so the second chunk
		// continues the dash pattern instead of restarting it at the boundary. The dash from 1800
		// would reach 2100 and is cut at 2000.
		AKestraneRoad::BuildMarkings(Samples, 0, 2, 0.0, CrossSection, Lines, First, 0.0, 2000.0);
		AKestraneRoad::BuildMarkings(Samples, 2, 4, 0.0, CrossSection, Lines, Second, 0.0, 2000.0);
		ExpectIntervals(DrawnIntervals(First), Case.First);
		ExpectIntervals(DrawnIntervals(Second), Case.Second);
	}
}

TEST_F(LaneMarkingsTest, MirroredLinesAreDrawnOnBothSides)
{
	struct FCase
	{
		const char* Name;
		float Offset;
		bool bMirror;
		// In drawing order: the line at its own offset first, then its mirror image.
		std::vector<float> Centres;
	};
	const FCase Cases[] = {
		{ "0.4 from the centre: once", 0.4f, true, { 0.4f } },
		{ "0.6 from the centre: twice", 0.6f, true, { 0.6f, -0.6f } },
		{ "negative offset: the same two lines", -175.0f, true, { -175.0f, 175.0f } },
		{ "not mirrored", 175.0f, false, { 175.0f } },
	};
	const TArray<FKestranePathSample> Samples = StraightSamples(1000.0, 250.0);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMarking Line = MakeLine(Paint, Case.Offset);
		Line.bMirror = Case.bMirror;
		FKestraneMeshBuilder Builder;
		AKestraneRoad::BuildMarkings(Samples, 0, 4, 0.0, CrossSection, { Line }, Builder, 0.0, 1000.0);
		// Both mirrored lines use one material and land in a single section, so they are told
		// apart as strips.
		ASSERT_EQ(Builder.Sections.Num(), 1);
		const FKestraneMeshSection& Section = Builder.Sections[0];
		const TArray<FStrip> Strips = FindStrips(Section);
		ASSERT_EQ(Strips.Num(), static_cast<int32>(Case.Centres.size()));
		for (int32 Index = 0; Index < Strips.Num(); ++Index)
		{
			const FVector& Low = Section.Vertices[2 * Strips[Index].FirstPair];
			const FVector& High = Section.Vertices[2 * Strips[Index].FirstPair + 1];
			EXPECT_NEAR((Low.Y + High.Y) / 2.0f, Case.Centres[Index], 1.e-3f);
			// The difference is signed: the even vertex must have the smaller Y on the mirrored
			// side too, not just the right distance from its partner.
			EXPECT_NEAR(High.Y - Low.Y, 12.0f, 1.e-3f);
			EXPECT_FALSE(Section.bCollision);
		}
	}
}

TEST_F(LaneMarkingsTest, LinesFollowWidthTaperAndSurface)
{
	// A line of width 12 at 175 (or across a kerb line at 350, or on the verge at 450).
	UKestraneProfile* const Kerbed = NewObject<UKestraneProfile>();
	// With no shoulder the kerb rises at 350, under the middle of the line. The fields must be set
	// before MakeCrossSection reads the profile.
	Kerbed->ShoulderWidth = 0.0f;
	Kerbed->CurbHeight = 15.0f;
	const FKestraneCrossSection KerbSection = MakeCrossSection(*Kerbed);

	struct FCase
	{
		const char* Name;
		const FKestraneCrossSection* Section;
		float Offset;
		float WidthScale;
		float TaperScale;
		bool bBridge;
		// X is the expected sideways position (vertex Y) and Y the expected height (vertex Z).
		FVector2D Low;
		FVector2D High;
	};
	// Lines float 1.2 above the surface, so the kerb of 15 gives 16.2. On the verge the surface
	// falls 0.12 per cm from 400: at 444 it is 44 x 0.12 = 5.28 down, and -5.28 + 1.2 = -4.08.
	// Width scale 2 moves the centre to 350 but keeps the width at 12.
	const FCase Cases[] = {
		{ "plain", &CrossSection, 175.0f, 1.0f, 1.0f, false, FVector2D(169.0f, 1.2f), FVector2D(181.0f, 1.2f) },
		{ "width scale moves the offset only", &CrossSection, 175.0f, 2.0f, 1.0f, false, FVector2D(344.0f, 1.2f), FVector2D(356.0f, 1.2f) },
		// Taper 0.1: offset 17.5, width 12 x max(0.1, 0.3) = 3.6.
		{ "taper end", &CrossSection, 175.0f, 1.0f, 0.1f, false, FVector2D(15.7f, 1.2f), FVector2D(19.3f, 1.2f) },
		{ "across a kerb line", &KerbSection, 350.0f, 1.0f, 1.0f, false, FVector2D(344.0f, 1.2f), FVector2D(356.0f, 16.2f) },
		{ "on the verge", &CrossSection, 450.0f, 1.0f, 1.0f, false, FVector2D(444.0f, -4.08f), FVector2D(456.0f, -5.52f) },
		{ "bridges skip the verge", &CrossSection, 450.0f, 1.0f, 1.0f, true, FVector2D(444.0f, 1.2f), FVector2D(456.0f, 1.2f) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FKestranePathSample> Samples = StraightSamples(500.0, 250.0);
		for (FKestranePathSample& Sample : Samples)
		{
			// All samples get the same scales, so every pair along the line is expected at the
			// same Y and Z.
			Sample.WidthScale = Case.WidthScale;
			Sample.TaperScale = Case.TaperScale;
			Sample.bBridge = Case.bBridge;
		}
		FKestraneMeshBuilder Builder;
		AKestraneRoad::BuildMarkings(Samples, 0, 2, 0.0, *Case.Section, { MakeLine(Paint, Case.Offset) }, Builder, 0.0, 500.0);
		ASSERT_EQ(Builder.Sections.Num(), 1);
		const FKestraneMeshSection& Section = Builder.Sections[0];
		// Samples at 0, 250 and 500 give three pairs, joined by two quads of two triangles each.
		ASSERT_EQ(Section.Vertices.Num(), 2 * 3);
		EXPECT_EQ(Section.NumTriangles(), 4);
		for (int32 Pair = 0; Pair < 3; ++Pair)
		{
			EXPECT_NEAR(Section.Vertices[2 * Pair].Y, Case.Low.X, 1.e-3f);
			EXPECT_NEAR(Section.Vertices[2 * Pair].Z, Case.Low.Y, 1.e-3f);
			EXPECT_NEAR(Section.Vertices[2 * Pair + 1].Y, Case.High.X, 1.e-3f);
			EXPECT_NEAR(Section.Vertices[2 * Pair + 1].Z, Case.High.Y, 1.e-3f);
			// Samples 250 cm apart advance u by 2.5; v runs from 0 on the low edge to 1 on the
			// high edge.
			EXPECT_TRUE(Section.UV0[2 * Pair].Equals(FVector2D(2.5f * Pair, 0.0f), 1.e-5f));
			EXPECT_TRUE(Section.UV0[2 * Pair + 1].Equals(FVector2D(2.5f * Pair, 1.0f), 1.e-5f));
		}
	}
}

TEST_F(LaneMarkingsTest, NothingIsDrawnWithoutRoomOrMaterial)
{
	struct FCase
	{
		const char* Name;
		UMaterialInterface* Material;
		double StartLimit;
		double EndLimit;
	};
	// The second range is 504.9 - 500 = 4.9 long. In the third the end limit lies before the
	// start, so the length is negative and must count as no room.
	const FCase Cases[] = {
		{ "line without a material", nullptr, 0.0, 1000.0 },
		{ "range under 5 cm", Paint, 500.0, 504.9 },
		{ "chunk inside the clearance at its end", Paint, 0.0, -520.0 },
	};
	const TArray<FKestranePathSample> Samples = StraightSamples(1000.0, 250.0);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshBuilder Builder;
		// The line is solid, so an empty result can't come from a gap between dashes.
		AKestraneRoad::BuildMarkings(Samples, 0, 4, 0.0, CrossSection, { MakeLine(Case.Material, 0.0f) }, Builder, Case.StartLimit, Case.EndLimit);
		EXPECT_EQ(Builder.GetTriangleCount(), 0);
	}
}
