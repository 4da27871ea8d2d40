#include "Junctions/KestraneJunction.h"

#include "JunctionTestUtils.h"

using KestraneChunkTest::FindSection;

class JunctionOutlineTest : public FJunctionWorldTest
{
protected:
	/** A junction of default-profile arms (markings off), built into a builder of its own. */
	AKestraneJunction* MakeJunction(std::initializer_list<float> ArmDegrees, bool bRoundabout = false, FVector Centre = FVector::ZeroVector)
	{
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>(Centre);
		Junction->bRoundabout = bRoundabout;
		Junction->bMarkings = false;
		Junction->Profile = Profile;
		for (const float Degrees : ArmDegrees)
		{
			AddArm(Junction, Degrees, Profile);
		}
		Junction->RebuildWithRoads();
		Builder = FKestraneMeshBuilder();
		Junction->BuildJunctionMesh(Builder);
		return Junction;
	}

	float RadiusAt(const AKestraneJunction* Junction, int32 Index) const
	{
		return (Junction->OutlinePoints[Index] - FVector2D(Junction->GetCentre().X, Junction->GetCentre().Y)).Size();
	}

	UKestraneProfile* Profile = NewProfile();
	FKestraneMeshBuilder Builder;
};

TEST_F(JunctionOutlineTest, StraightThroughIsAFanOverTwoMouthsWithStraightEdges)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 180.0f });
	// Per arm: five mouth points (edges at 400 and 350 each side, and the centre), then three inner points.
	const TArray<FVector2D>& Outline = Junction->OutlinePoints;
	ASSERT_EQ(Outline.Num(), 16);
	const float Trim = 525.0f;
	KestraneChunkTest::ExpectVectorNear(FVector(Outline[0], 0.0f), FVector(Trim, -400.0f, 0.0f), 0.05f);
	KestraneChunkTest::ExpectVectorNear(FVector(Outline[4], 0.0f), FVector(Trim, 400.0f, 0.0f), 0.05f);
	// The edge from (525, 400) to (-525, 400) in quarters.
	for (int32 Step = 1; Step <= 3; ++Step)
	{
		KestraneChunkTest::ExpectVectorNear(FVector(Outline[4 + Step], 0.0f), FVector(Trim - 2.0f * Trim * Step / 4.0f, 400.0f, 0.0f), 0.05f);
	}

	const FKestraneMeshSection* const Surface = FindSection(Builder, Profile->SurfaceMaterial, true);
	ASSERT_NE(Surface, nullptr);
	ASSERT_EQ(Surface->Vertices.Num(), 17);
	EXPECT_EQ(Surface->NumTriangles(), 16);
	// R is the edge coordinate: 0 at the mouth's centre point, 0.875 at the lane edge, 1 at the carriageway edge.
	EXPECT_FLOAT_EQ(Surface->Colours[1].R, 1.0f);
	EXPECT_FLOAT_EQ(Surface->Colours[2].R, 0.875f);
	EXPECT_FLOAT_EQ(Surface->Colours[3].R, 0.0f);
	EXPECT_FLOAT_EQ(Surface->Colours[6].R, 1.0f);
	KestraneChunkTest::ExpectVectorNear(Surface->Normals[0], FVector(0.0f, 0.0f, 1.0f), 1e-5f);
	EXPECT_NEAR(Surface->UV0[2].X, Trim / 400.0f, 1e-3f);
}

TEST_F(JunctionOutlineTest, RightAngleHasACurveAndAnOutsideArc)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f });
	const TArray<FVector2D>& Outline = Junction->OutlinePoints;
	// Mouth, 11 curve points, mouth, 29 arc points (233.13 degrees in 30 steps of at most 8).
	ASSERT_EQ(Outline.Num(), 5 + 11 + 5 + 29);
	// The curve's middle is the quadratic from (1200, 400) to (400, 1200) about the edge lines' meeting point (400, 400).
	KestraneChunkTest::ExpectVectorNear(FVector(Outline[10], 0.0f), FVector(600.0f, 600.0f, 0.0f), 0.05f);
	const float EdgeRadius = FVector2D(1200.0f, 400.0f).Size();
	for (int32 Index = 21; Index < Outline.Num(); ++Index)
	{
		EXPECT_NEAR(RadiusAt(Junction, Index), EdgeRadius, 0.05f);
	}
}

TEST_F(JunctionOutlineTest, ASingleArmEndsRounded)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f });
	// From (525, 400) round to (525, -400): 285.4 degrees in 36 steps.
	ASSERT_EQ(Junction->OutlinePoints.Num(), 5 + 35);
	const float EdgeRadius = FVector2D(525.0f, 400.0f).Size();
	for (int32 Index = 5; Index < Junction->OutlinePoints.Num(); ++Index)
	{
		EXPECT_NEAR(RadiusAt(Junction, Index), EdgeRadius, 0.05f);
	}
	EXPECT_LT(Junction->OutlinePoints[5 + 17].X, -600.0f);
}

TEST_F(JunctionOutlineTest, RoundaboutRingAndIsland)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 180.0f, 270.0f }, true, FVector(0.0f, 0.0f, 100.0f));
	// Ring 640, outer radius 1540; every arm trimmed at 1940, its edge points at radius 1981.
	const float OuterRadius = 1540.0f;
	const float MouthRadius = FVector2D(1940.0f, 400.0f).Size();
	int32 OnRing = 0;
	for (int32 Index = 0; Index < Junction->OutlinePoints.Num(); ++Index)
	{
		const FVector2D& Point = Junction->OutlinePoints[Index];
		// Angular distance to the nearest mouth edge point; beyond 0.55 rad the edge is on the ring.
		float Nearest = UE_PI;
		for (const float ArmAngle : { 0.0f, UE_HALF_PI, UE_PI, -UE_HALF_PI })
		{
			for (const float Side : { -1.0f, 1.0f })
			{
				const float EdgeAngle = ArmAngle + Side * FMath::Atan2(400.0f, 1940.0f);
				float Delta = FMath::Abs(FMath::Atan2(Point.Y, Point.X) - EdgeAngle);
				Delta = FMath::Min(Delta, 2.0f * UE_PI - Delta);
				Nearest = FMath::Min(Nearest, Delta);
			}
		}
		const float Radius = RadiusAt(Junction, Index);
		EXPECT_LE(Radius, MouthRadius + 0.05f);
		EXPECT_GE(Radius, OuterRadius - 0.05f);
		if (Nearest > 0.5501f)
		{
			EXPECT_NEAR(Radius, OuterRadius, 0.05f);
			++OnRing;
		}
	}
	EXPECT_GT(OnRing, 0);

	const FKestraneMeshSection* const Ring = FindSection(Builder, Profile->SurfaceMaterial, true);
	ASSERT_NE(Ring, nullptr);
	EXPECT_EQ(Ring->Vertices.Num(), 2 * Junction->OutlinePoints.Num());
	// Inner vertices at the island's radius and the centre's height.
	EXPECT_NEAR(FVector2D(Ring->Vertices[1].X, Ring->Vertices[1].Y).Size(), 900.0f, 0.05f);
	EXPECT_FLOAT_EQ(Ring->Vertices[1].Z, 100.0f);
	EXPECT_FLOAT_EQ(Ring->Colours[1].R, 0.75f);

	// No kerb in the profile: the island kerb runs from 20 below to 15 above the centre, its top 10 higher in the middle.
	const FKestraneMeshSection* const Kerb = FindSection(Builder, Profile->CurbMaterial, true);
	const FKestraneMeshSection* const Island = FindSection(Builder, Profile->VergeMaterial, true);
	ASSERT_NE(Kerb, nullptr);
	ASSERT_NE(Island, nullptr);
	EXPECT_EQ(Kerb->Vertices.Num(), 98);
	EXPECT_EQ(Kerb->NumTriangles(), 96);
	for (int32 Index = 0; Index < Kerb->Vertices.Num(); ++Index)
	{
		EXPECT_FLOAT_EQ(Kerb->Vertices[Index].Z, Index % 2 == 0 ? 80.0f : 115.0f);
	}
	EXPECT_FLOAT_EQ(Island->Vertices[0].Z, 125.0f);
	EXPECT_FLOAT_EQ(Island->Vertices[1].Z, 115.0f);
	EXPECT_EQ(Island->NumTriangles(), 48);
}

TEST_F(JunctionOutlineTest, SurfaceMaterialComesFromTheWidestArmOfTheJunctionsProfile)
{
	UMaterialInterface* const Override = KestraneChunkTest::NewMaterial(TEXT("Override"));
	UKestraneProfile* const Other = NewProfile();
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	Junction->Profile = Profile;
	AKestraneRoad* const Road = AddArm(Junction, 0.0f, Profile);
	AddArm(Junction, 90.0f, Other)->SurfaceMaterialOverride = KestraneChunkTest::NewMaterial(TEXT("Ignored"));
	Road->SurfaceMaterialOverride = Override;
	Junction->RebuildWithRoads();

	FKestraneMeshBuilder Built;
	Junction->BuildJunctionMesh(Built);
	EXPECT_EQ(Built.Sections[0].Material, Override);

	// The overriding road on another profile than the junction's lends nothing.
	Road->Profile = Other;
	Built = FKestraneMeshBuilder();
	Junction->BuildJunctionMesh(Built);
	EXPECT_EQ(Built.Sections[0].Material, Profile->SurfaceMaterial);

	Profile->JunctionMaterial = KestraneChunkTest::NewMaterial(TEXT("Junction"));
	Built = FKestraneMeshBuilder();
	Junction->BuildJunctionMesh(Built);
	EXPECT_EQ(Built.Sections[0].Material, Profile->JunctionMaterial);
}

TEST_F(JunctionOutlineTest, GroundPolygonFlattensTheOutline)
{
	Profile->Ground.Mode = EKestraneGroundMode::Channel;
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 200.0f }, false, FVector(500.0f, 0.0f, 30.0f));
	const FKestraneGroundShape& Shape = Junction->GroundShape;
	EXPECT_EQ(Shape.Settings.Mode, EKestraneGroundMode::Flatten);
	ASSERT_EQ(Shape.Polygons.Num(), 1);
	const FKestraneShapePolygon& Polygon = Shape.Polygons[0];
	EXPECT_EQ(Polygon.Outline, Junction->OutlinePoints);
	ASSERT_EQ(Polygon.OutlineHeights.Num(), Polygon.Outline.Num());
	// HeightOffset (-4) once: the surface stands at the centre's height 30.
	EXPECT_FLOAT_EQ(Polygon.BaseHeight, 26.0f);
	EXPECT_NEAR(Polygon.OutlineHeights[0], 26.0f, 0.01f);
	// The verge (100) plus ExtraFlatWidth (100).
	EXPECT_FLOAT_EQ(Polygon.Margin, 200.0f);
	EXPECT_EQ(Shape.ShapeSeed, static_cast<int32>(GetTypeHash(Junction->GetName())));
	EXPECT_TRUE(Shape.Bounds.bIsValid);
}

// A kerb face standing on the carriageway edge line: the mouth's edge stays at the carriageway's
// height, where the road's last row is, rather than taking the kerb's top.
TEST_F(JunctionOutlineTest, AKerbOnTheEdgeLineLeavesTheMouthAtCarriagewayHeight)
{
	Profile->ShoulderWidth = 0.0f;
	Profile->CurbHeight = 15.0f;
	Profile->Crown = 8.0f;
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 180.0f });
	const FKestraneMeshSection* const Surface = FindSection(Builder, Profile->SurfaceMaterial, true);
	ASSERT_NE(Surface, nullptr);
	// Outline point 0 is the first arm's left edge (350 out), point 1 its centre: heights -8 and 0.
	EXPECT_FLOAT_EQ(Surface->Vertices[1].Z, -8.0f);
	EXPECT_FLOAT_EQ(Surface->Vertices[2].Z, 0.0f);
	const AKestraneRoad* const Road = Junction->Arms[0].Road.Get();
	KestraneChunkTest::ExpectVectorNear(Surface->Vertices[1], Road->Samples[0].Location + FVector(0.0f, -350.0f, -8.0f), 1e-3f);

	// The corner's kerb face rises from there by the kerb's height.
	const FKestraneMeshSection* const Curb = FindSection(Builder, Profile->CurbMaterial, true);
	ASSERT_NE(Curb, nullptr);
	EXPECT_FLOAT_EQ(Curb->Vertices[0].Z, -8.0f);
	EXPECT_FLOAT_EQ(Curb->Vertices[1].Z, 7.0f);
}

// Two roads that leave the centre 33 degrees apart and then swing apart (the second in a hairpin),
// so their mouths, pushed out to about 42 m by the narrow corner, face other ways than the arms'
// directions near the centre. The edge lines then meet beyond the centre; a corner bent towards
// that point would run back round the centre, and the fan over it would fold onto ground outside
// the outline.
TEST_F(JunctionOutlineTest, ACornerWhoseEdgeLinesMeetBeyondTheCentreKeepsTheFanOverTheOutline)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector::ZeroVector);
	Junction->bMarkings = false;
	Junction->Profile = Profile;
	AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(-2365.0f, -939.0f, 0.0f), FVector(-4765.0f, -939.0f, 0.0f), FVector(-7165.0f, -939.0f, 0.0f) }, Profile, true);
	AddPolyline(Junction, { FVector(-2365.0f, -8139.0f, 0.0f), FVector(-3565.0f, -6939.0f, 0.0f), FVector(-4765.0f, -5739.0f, 0.0f), FVector(-2365.0f, -4539.0f, 0.0f), FVector(35.0f, -3339.0f, 0.0f), FVector(-1165.0f, -2139.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f) }, Profile, false);
	AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(2417.0f, -1070.0f, 0.0f), FVector(4835.0f, -2139.0f, 0.0f), FVector(8435.0f, -2139.0f, 0.0f) }, Profile, true);
	Junction->RebuildWithRoads();
	Builder = FKestraneMeshBuilder();
	Junction->BuildJunctionMesh(Builder);

	// The narrow corner is what pushes its two arms out.
	ASSERT_EQ(Junction->Arms.Num(), 3);
	EXPECT_GT(Junction->Arms[0].TrimDistance, 4000.0f);
	EXPECT_GT(Junction->Arms[1].TrimDistance, 4000.0f);

	// Seen from the centre the outline keeps turning one way, so every fan triangle faces up as wound.
	const TArray<FVector2D>& Outline = Junction->OutlinePoints;
	const int32 NumPoints = Outline.Num();
	double OutlineArea = 0.0;
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		const float Turn = FVector2D::CrossProduct(Outline[Index], Outline[(Index + 1) % NumPoints]);
		EXPECT_GE(Turn, -1.0f) << "outline point " << Index;
		OutlineArea += Turn / 2.0;
	}

	// The surface covers its outline once: its triangles add up to the outline's area.
	const FKestraneMeshSection* const Surface = FindSection(Builder, Profile->SurfaceMaterial, true);
	ASSERT_NE(Surface, nullptr);
	double SurfaceArea = 0.0;
	for (int32 Index = 0; Index + 2 < Surface->Triangles.Num(); Index += 3)
	{
		const FVector& A = Surface->Vertices[Surface->Triangles[Index]];
		const FVector& B = Surface->Vertices[Surface->Triangles[Index + 1]];
		const FVector& C = Surface->Vertices[Surface->Triangles[Index + 2]];
		SurfaceArea += FMath::Abs(FVector2D::CrossProduct(FVector2D(B.X - A.X, B.Y - A.Y), FVector2D(C.X - A.X, C.Y - A.Y))) / 2.0;
	}
	EXPECT_NEAR(SurfaceArea, OutlineArea, 1.0e-4 * OutlineArea);
}
