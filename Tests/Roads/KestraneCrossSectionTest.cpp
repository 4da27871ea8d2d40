/*
 * Checks how the parts of a road's cross-section, listed from the centre line outward, become
 * spans with offsets, lane coordinates and heights for one side at a given width and taper scale.
 * It also checks the functions that answer from the same parts or from a single span: the height
 * at an offset, the carriageway edge and the surface normal. Cross-sections are made by hand or
 * filled from a default profile, so no road or world is needed.
 */
#include "Road/KestraneCrossSection.h"

#include "Road/KestranePathSample.h"
#include "Road/KestraneProfile.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1.e-4f;

	// One expected row, in the order the tables list their values; bFadeEdge comes last with a
	// default so that just the rows with a fading verge need to name it. Heights aren't part of
	// it.
	struct FExpectedSpan
	{
		EKestranePartKind Kind;
		float InnerOffset;
		float OuterOffset;
		float InnerLaneCoord;
		float OuterLaneCoord;
		bool bLaneSurface;
		bool bFadeEdge = false;
	};

	void ExpectSpans(const TArray<FKestraneCrossSectionSpan>& Spans, std::initializer_list<FExpectedSpan> Expected)
	{
		// Guards the indexing below. It leaves this helper alone, not the calling test, which runs
		// on after a wrong count.
		ASSERT_EQ(Spans.Num(), static_cast<int32>(Expected.size()));
		int32 Index = 0;
		for (const FExpectedSpan& Span : Expected)
		{
			SCOPED_TRACE(testing::Message() << "span " << Index);
			EXPECT_EQ(Spans[Index].Kind, Span.Kind);
			EXPECT_NEAR(Spans[Index].InnerOffset, Span.InnerOffset, Tolerance);
			EXPECT_NEAR(Spans[Index].OuterOffset, Span.OuterOffset, Tolerance);
			EXPECT_NEAR(Spans[Index].InnerLaneCoord, Span.InnerLaneCoord, Tolerance);
			EXPECT_NEAR(Spans[Index].OuterLaneCoord, Span.OuterLaneCoord, Tolerance);
			EXPECT_EQ(Spans[Index].bLaneSurface, Span.bLaneSurface);
			EXPECT_EQ(Spans[Index].bFadeEdge, Span.bFadeEdge);
			++Index;
		}
	}

	FKestraneCrossSectionPart Part(EKestranePartKind Kind, float Width, float InnerHeight = 0.0f, float OuterHeight = 0.0f)
	{
		FKestraneCrossSectionPart Result;
		Result.Kind = Kind;
		Result.Width = Width;
		Result.InnerHeight = InnerHeight;
		Result.OuterHeight = OuterHeight;
		return Result;
	}

	// Both sides get the same parts. bFadeVergeEdge keeps its default, which is why outermost
	// verges are expected to fade.
	FKestraneCrossSection Symmetric(std::initializer_list<FKestraneCrossSectionPart> Parts, bool bSingleTrack = false)
	{
		FKestraneCrossSection CrossSection;
		CrossSection.RightParts = Parts;
		CrossSection.LeftParts = Parts;
		CrossSection.bSingleTrack = bSingleTrack;
		return CrossSection;
	}

	using EKind = EKestranePartKind;
}

TEST(KestraneCrossSectionTest, DefaultProfileSpansScaleLanesAndShouldersOnly)
{
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	FKestraneCrossSection CrossSection;
	CrossSection.Fill(*Profile);
	TArray<FKestraneCrossSectionSpan> Spans;

	CrossSection.GetSpans(true, 2.0f, 1.0f, false, Spans);
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 700, 0, 1, true },
		{ EKind::Shoulder, 700, 800, 1, 1, false },
		{ EKind::Verge, 800, 900, 1, 1, false, true },
	});
	EXPECT_NEAR(Spans[2].OuterHeight, -12.0f, Tolerance);
	EXPECT_FALSE(Spans[2].bCollision);

	// The taper scales every kind, the verge too.
	CrossSection.GetSpans(false, 1.0f, 0.5f, false, Spans);
	// At taper 0.5 the widths are 175, 25 and 50. Offsets are distances from the centre line, so
	// those of the left side are positive too.
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 175, 0, 1, true },
		{ EKind::Shoulder, 175, 200, 1, 1, false },
		{ EKind::Verge, 200, 250, 1, 1, false, true },
	});

	// Bridge samples skip the verge, and with it the fade.
	CrossSection.GetSpans(true, 1.0f, 1.0f, true, Spans);
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 350, 0, 1, true },
		{ EKind::Shoulder, 350, 400, 1, 1, false },
	});

	CrossSection.bFadeVergeEdge = false;
	CrossSection.GetSpans(true, 1.0f, 1.0f, false, Spans);
	EXPECT_FALSE(Spans.Last().bFadeEdge);
}

TEST(KestraneCrossSectionTest, LaneCoordinatesCountLanesPassed)
{
	TArray<FKestraneCrossSectionSpan> Spans;
	Symmetric({ Part(EKind::Median, 50), Part(EKind::Surface, 350), Part(EKind::Surface, 350), Part(EKind::Shoulder, 50), Part(EKind::Verge, 100) }).GetSpans(true, 1.0f, 1.0f, false, Spans);
	// A lane raises the coordinate by 1 from its inner to its outer edge; the median before the
	// lanes stays at 0, and the shoulder and verge after them keep the 2 reached.
	ExpectSpans(Spans, {
		{ EKind::Median, 0, 50, 0, 0, false },
		{ EKind::Surface, 50, 400, 0, 1, true },
		{ EKind::Surface, 400, 750, 1, 2, true },
		{ EKind::Shoulder, 750, 800, 2, 2, false },
		{ EKind::Verge, 800, 900, 2, 2, false, true },
	});

	// A Surface sliver of 0.4 cm is no lane; the fade needs a verge outermost.
	Symmetric({ Part(EKind::Surface, 0.4f), Part(EKind::Surface, 300), Part(EKind::Sidewalk, 200) }).GetSpans(true, 1.0f, 1.0f, false, Spans);
	// The sliver still takes up its width, so the real lane starts at 0.4, but it adds nothing to
	// the lane count.
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 0.4f, 0, 0, false },
		{ EKind::Surface, 0.4f, 300.4f, 0, 1, true },
		{ EKind::Sidewalk, 300.4f, 500.4f, 1, 1, false },
	});
}

TEST(KestraneCrossSectionTest, SingleTrackCoordinatesRunAcrossTheCarriageway)
{
	const FKestraneCrossSection CrossSection = Symmetric({ Part(EKind::Surface, 300), Part(EKind::Shoulder, 50), Part(EKind::Verge, 100) }, true);
	TArray<FKestraneCrossSectionSpan> Spans;
	// E = 350: 0.5 + 0.5 x 300 / 350 = 0.928571.
	CrossSection.GetSpans(true, 1.0f, 1.0f, false, Spans);
	// The centre line is 0.5 and the right carriageway edge 1. The shoulder lies on the
	// carriageway and counts as lane surface here, unlike on a road with counted lanes; the verge
	// stays at the edge value.
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 300, 0.5f, 0.928571f, true },
		{ EKind::Shoulder, 300, 350, 0.928571f, 1.0f, true },
		{ EKind::Verge, 350, 450, 1.0f, 1.0f, false, true },
	});
	CrossSection.GetSpans(false, 1.0f, 1.0f, false, Spans);
	// The left side mirrors this down to 0: 0.5 - 0.5 x 300 / 350 = 0.071429.
	ExpectSpans(Spans, {
		{ EKind::Surface, 0, 300, 0.5f, 0.071429f, true },
		{ EKind::Shoulder, 300, 350, 0.071429f, 0.0f, true },
		{ EKind::Verge, 350, 450, 0.0f, 0.0f, false, true },
	});

	// No carriageway (the first part is a kerb): every coordinate is the centre.
	Symmetric({ Part(EKind::Curb, 0, 0, 15), Part(EKind::Curb, 25, 15, 15), Part(EKind::Surface, 300) }, true).GetSpans(true, 1.0f, 1.0f, false, Spans);
	// The carriageway half width E is 0 here and the formula above divides by it, so the centre
	// value is expected instead. A kerb face of no width still gets a span of its own.
	ExpectSpans(Spans, {
		{ EKind::Curb, 0, 0, 0.5f, 0.5f, false },
		{ EKind::Curb, 0, 25, 0.5f, 0.5f, false },
		{ EKind::Surface, 25, 325, 0.5f, 0.5f, true },
	});
}

TEST(KestraneCrossSectionTest, HeightAtOffsetWalksTheSpans)
{
	// Lane falling 10 cm, flat shoulder at -10, kerb face rising 15, kerb top; the left side has no parts.
	FKestraneCrossSection CrossSection;
	CrossSection.RightParts = { Part(EKind::Surface, 350, 0, -10), Part(EKind::Shoulder, 50, -10, -10), Part(EKind::Curb, 0, -10, 5), Part(EKind::Curb, 25, 5, 5), Part(EKind::Verge, 100, 5, -7) };
	// With width scale 2 the lane is 700 wide, so 350 is half way down its 10 cm fall. The verge
	// runs from 425 to 525; 475 is its middle, (5 - 7) / 2 = -1. Past the last edge its outer
	// height holds.
	const struct { const char* Name; float Offset; float WidthScale; float Expected; } Cases[] = {
		{ "centre", 0.0f, 1.0f, 0.0f },
		{ "half the lane", 175.0f, 1.0f, -5.0f },
		{ "width-scaled lane", 350.0f, 2.0f, -5.0f },
		{ "on the shoulder", 399.0f, 1.0f, -10.0f },
		{ "exactly at the kerb line: the raised height", 400.0f, 1.0f, 5.0f },
		{ "on the kerb top", 410.0f, 1.0f, 5.0f },
		{ "across the verge", 475.0f, 1.0f, -1.0f },
		{ "beyond the outermost edge", 5000.0f, 1.0f, -7.0f },
		{ "left side without parts", -175.0f, 1.0f, 0.0f },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(CrossSection.HeightAtOffset(Case.Offset, Case.WidthScale, 1.0f, false), Case.Expected, Tolerance) << Case.Name;
	}
	// Skipping the verge leaves the kerb top as the last span.
	EXPECT_NEAR(CrossSection.HeightAtOffset(5000.0f, 1.0f, 1.0f, true), 5.0f, Tolerance);
	// A negative offset reads the left side.
	CrossSection.LeftParts = { Part(EKind::Surface, 100, 0, 20) };
	EXPECT_NEAR(CrossSection.HeightAtOffset(-50.0f, 1.0f, 1.0f, false), 10.0f, Tolerance);
}

TEST(KestraneCrossSectionTest, CarriagewayEdgeOffsetStopsAtTheFirstKerbSidewalkOrVerge)
{
	// The scales apply to the summed widths: (350 + 50) x 2 = 800 for the first row, (100 + 200) x
	// 0.5 = 150 for the second.
	const struct { const char* Name; FKestraneCrossSection CrossSection; float WidthScale; float TaperScale; float Expected; } Cases[] = {
		{ "lane, shoulder, verge", Symmetric({ Part(EKind::Surface, 350), Part(EKind::Shoulder, 50), Part(EKind::Verge, 100) }), 2.0f, 1.0f, 800.0f },
		{ "water is carriageway", Symmetric({ Part(EKind::Median, 100), Part(EKind::Water, 200), Part(EKind::Sidewalk, 100) }), 1.0f, 0.5f, 150.0f },
		{ "a verge is never skipped", Symmetric({ Part(EKind::Surface, 300), Part(EKind::Verge, 100), Part(EKind::Surface, 300) }), 1.0f, 1.0f, 300.0f },
		{ "first part a kerb", Symmetric({ Part(EKind::Curb, 25), Part(EKind::Surface, 300) }), 1.0f, 1.0f, 0.0f },
		{ "no parts", FKestraneCrossSection(), 1.0f, 1.0f, 0.0f },
	};
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(CarriagewayEdgeOffset(Case.CrossSection, true, Case.WidthScale, Case.TaperScale), Case.Expected, Tolerance) << Case.Name;
	}
}

TEST(KestraneCrossSectionTest, SpanNormalLeansAwayFromTheRisingSide)
{
	FKestranePathSample Sample;
	Sample.Right = FVector(0, 1, 0);
	Sample.Up = FVector(0, 0, 1);
	const float Half = std::sqrt(0.5f);
	// A rise equal to the width tilts the normal 45 degrees, hence Half. A kerb face has no width,
	// so its normal lies flat and points back at the centre line; with no rise either there is no
	// direction to work out and Up is the answer.
	const struct { const char* Name; float Side; float Width; float Rise; FVector Expected; } Cases[] = {
		{ "flat", 1.0f, 350.0f, 0.0f, FVector(0, 0, 1) },
		{ "right side rising outward", 1.0f, 100.0f, 100.0f, FVector(0, -Half, Half) },
		{ "left side rising outward", -1.0f, 100.0f, 100.0f, FVector(0, Half, Half) },
		{ "right kerb face", 1.0f, 0.0f, 15.0f, FVector(0, -1, 0) },
		{ "no width, no rise", 1.0f, 0.0f, 0.0f, FVector(0, 0, 1) },
	};
	for (const auto& Case : Cases)
	{
		const FVector Normal = SpanNormal(Sample, Case.Side, Case.Width, Case.Rise);
		EXPECT_NEAR(Normal.X, Case.Expected.X, Tolerance) << Case.Name;
		EXPECT_NEAR(Normal.Y, Case.Expected.Y, Tolerance) << Case.Name;
		EXPECT_NEAR(Normal.Z, Case.Expected.Z, Tolerance) << Case.Name;
	}

	// A banked frame: the normal of a flat span is the sample's own Up.
	Sample.Up = FVector(0, 0.5f, 0.8660254f);
	Sample.Right = FVector(0, 0.8660254f, -0.5f);
	EXPECT_EQ(SpanNormal(Sample, -1.0f, 0.0f, 0.0f), Sample.Up);
}
