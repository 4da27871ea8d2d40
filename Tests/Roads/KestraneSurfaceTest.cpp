#include "Road/KestraneSurface.h"

#include "Road/KestraneCrossSection.h"
#include "RoadChunkTestUtils.h"

#include <gtest/gtest.h>

using namespace KestraneChunkTest;

// The surface stages need no road: a caller with its own samples and boundary points (a junction
// corner continuing a road's verge) gets the same strips and skirts the road builds.
TEST(KestraneSurfaceTest, HandFilledRowsBuildStripsAndSkirtsWithoutARoad)
{
	UMaterialInterface* const Verge = NewMaterial(TEXT("Verge"));
	UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Verge, 100.0f, 0.0f, -12.0f, Verge) });
	Profile->SkirtDepth = 80.0f;
	FKestraneCrossSection CrossSection;
	CrossSection.Fill(*Profile);
	const FKestraneSurfaceInputs Inputs{ CrossSection, *Profile };

	// Two corner points, a quarter turn apart; the band runs 100 cm outward of each.
	TArray<FKestranePathSample> Corner = SamplesAt({ 0.0, 157.0 });
	Corner[1].Location = FVector(100.0f, 100.0f, 0.0f);
	Corner[1].Forward = FVector(0.0f, 1.0f, 0.0f);
	Corner[1].Right = FVector(1.0f, 0.0f, 0.0f);
	FKestraneSideRows Rows;
	Rows.NumSamples = 2;
	Rows.NumSpans = 1;
	for (const FKestranePathSample& Sample : Corner)
	{
		FKestraneCrossSectionSpan Span;
		Span.InnerOffset = 0.0f;
		Span.OuterOffset = 100.0f;
		Span.OuterHeight = -12.0f;
		Span.Kind = EKestranePartKind::Verge;
		Span.Material = Verge;
		Rows.Spans.Add(Span);
		Rows.Points.Add(Sample.Location);
		Rows.Points.Add(Sample.Location + Sample.Right * 100.0f);
	}

	FKestraneMeshBuilder Builder;
	KestraneSurface::BuildSpanStrips(Inputs, Corner, 0, Rows, Builder);
	KestraneSurface::BuildSkirt(Inputs, Corner, 0, false, Rows, Builder);

	ASSERT_EQ(Builder.Sections.Num(), 2);
	const FKestraneMeshSection& Strip = Builder.Sections[0];
	EXPECT_EQ(Strip.Material, Verge);
	ASSERT_EQ(Strip.Vertices.Num(), 4);
	EXPECT_EQ(Strip.NumTriangles(), 2);
	EXPECT_NEAR(FVector::Dist(Strip.Vertices[3], FVector(200.0f, 100.0f, -12.0f)), 0.0f, PositionTolerance);

	const FKestraneMeshSection& Skirt = Builder.Sections[1];
	EXPECT_FALSE(Skirt.bCollision);
	EXPECT_EQ(Skirt.NumTriangles(), 2);
	ASSERT_EQ(Rows.Bottoms.Num(), 2);
	EXPECT_NEAR(FVector::Dist(Rows.Bottoms[1], FVector(200.0f, 100.0f, -92.0f)), 0.0f, PositionTolerance);
}
