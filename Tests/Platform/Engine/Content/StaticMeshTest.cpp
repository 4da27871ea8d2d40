/*
 * Checks the geometry that UStaticMesh builds from primitives, and how a mesh asset with bad parts
 * is loaded. The primitive tests call MakePrimitiveSection directly and compare triangle counts,
 * bounds and facing, using one shared helper for the facing. The asset tests load meshes from the
 * test data and look at slots, materials and bounds, and the last one also reads the error log and
 * traces against a mesh assembled in code.
 */
#include "Engine/StaticMesh.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMeshActor.h"
#include "ContentTestFixture.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"

#include <limits>

namespace
{
	/** Every triangle faces the side its normals and (C - A) ^ (B - A) point to, away from Inside; normals are unit length. */
	void ExpectFrontFacesOut(const FStaticMeshSection& Section, const FVector& Inside)
	{
		// A failed ASSERT in this helper leaves only the helper; the calling test goes on with its
		// next statement. These three protect the indexing in the loop below.
		ASSERT_EQ(Section.Normals.Num(), Section.Vertices.Num());
		ASSERT_EQ(Section.UVs.Num(), Section.Vertices.Num());
		ASSERT_EQ(Section.Indices.Num() % 3, 0);
		for (int32 Index = 0; Index < Section.Indices.Num(); Index += 3)
		{
			const FVector& A = Section.Vertices[Section.Indices[Index]];
			const FVector& B = Section.Vertices[Section.Indices[Index + 1]];
			const FVector& C = Section.Vertices[Section.Indices[Index + 2]];
			const FVector Normal = Section.Normals[Section.Indices[Index]];
			EXPECT_NEAR(Normal.Size(), 1.0f, 1e-4f);
			// The operand order decides the winding. With A (0, 0, 0), B (0, 1, 0) and C (1, 0, 0)
			// the product is (1, 0, 0) ^ (0, 1, 0) = (0, 0, 1), so this triangle faces up;
			// swapping B and C would turn it down.
			EXPECT_GT(FVector::DotProduct(FVector::CrossProduct(C - A, B - A), Normal), 0.0f) << "triangle " << Index / 3;
			// The triangle's centre seen from Inside must lie on the normal's side, which works
			// for convex shapes. A plane encloses nothing, so its cases pass a point one unit
			// below it.
			EXPECT_GT(FVector::DotProduct((A + B + C) / 3.0f - Inside, Normal), 0.0f) << "triangle " << Index / 3;
		}
	}
}

class StaticMeshTest : public FContentWorldTest
{
};

TEST_F(StaticMeshTest, PrimitivesHaveTheirSizeAndFaceOutward)
{
	struct FCase
	{
		const char* Name;
		EStaticMeshPrimitiveShape Shape;
		FVector Size;
		int32 Segments;
		int32 Triangles;
		FVector Min;
		FVector Max;
		FVector Inside;
	};
	// Triangle counts: a box has 6 faces of 2, whatever Segments says. A cylinder has 4 per side,
	// 2 on the wall and 1 in each cap, so 4 sides give 16 and 3 give 12. A plane has Segments x
	// Segments cells of 2, so 4 gives 32, and 0 counts as one cell; its Size.Z of 99 has no
	// effect. The prism has radius 20 and corners at 0, 120 and 240 degrees: X runs from 20 to 20
	// * cos 120 = -10, and Y reaches 20 * sin 120 = 17.32, within the tolerance of 17.33.
	const FCase Cases[] = {
		{"box", EStaticMeshPrimitiveShape::Box, FVector(200.0f, 100.0f, 50.0f), 16, 12, FVector(-100.0f, -50.0f, -25.0f), FVector(100.0f, 50.0f, 25.0f), FVector(0.0f, 0.0f, 0.0f)},
		// A cylinder stands on its base centre.
		{"cylinder", EStaticMeshPrimitiveShape::Cylinder, FVector(40.0f, 40.0f, 300.0f), 4, 16, FVector(-20.0f, -20.0f, 0.0f), FVector(20.0f, 20.0f, 300.0f), FVector(0.0f, 0.0f, 150.0f)},
		// Fewer than 3 sides: 3 are used.
		{"triangle prism", EStaticMeshPrimitiveShape::Cylinder, FVector(40.0f, 40.0f, 10.0f), 1, 12, FVector(-10.0f, -17.33f, 0.0f), FVector(20.0f, 17.33f, 10.0f), FVector(0.0f, 0.0f, 5.0f)},
		{"plane", EStaticMeshPrimitiveShape::Plane, FVector(1000.0f, 400.0f, 99.0f), 4, 32, FVector(-500.0f, -200.0f, 0.0f), FVector(500.0f, 200.0f, 0.0f), FVector(0.0f, 0.0f, -1.0f)},
		{"plane without cells", EStaticMeshPrimitiveShape::Plane, FVector(10.0f, 10.0f, 0.0f), 0, 2, FVector(-5.0f, -5.0f, 0.0f), FVector(5.0f, 5.0f, 0.0f), FVector(0.0f, 0.0f, -1.0f)},
	};
	for (const FCase& Case : Cases)
	{
		// Adds the case's name to failures reported inside the helper too, where the line number
		// alone would not tell the cases apart.
		SCOPED_TRACE(Case.Name);
		FStaticMeshPrimitive Primitive;
		Primitive.Shape = Case.Shape;
		Primitive.Size = Case.Size;
		Primitive.Segments = Case.Segments;
		const FStaticMeshSection Section = UStaticMesh::MakePrimitiveSection(Primitive);
		EXPECT_EQ(Section.Indices.Num() / 3, Case.Triangles);
		FBox Bounds(ForceInit);
		for (const FVector& Vertex : Section.Vertices)
		{
			Bounds += Vertex;
		}
		EXPECT_NEAR(Bounds.Min.X, Case.Min.X, 0.01f);
		EXPECT_NEAR(Bounds.Min.Y, Case.Min.Y, 0.01f);
		EXPECT_NEAR(Bounds.Min.Z, Case.Min.Z, 0.01f);
		EXPECT_NEAR(Bounds.Max.X, Case.Max.X, 0.01f);
		EXPECT_NEAR(Bounds.Max.Y, Case.Max.Y, 0.01f);
		EXPECT_NEAR(Bounds.Max.Z, Case.Max.Z, 0.01f);
		ExpectFrontFacesOut(Section, Case.Inside);
	}
}

TEST_F(StaticMeshTest, OffsetAndRotationPlaceThePrimitive)
{
	FStaticMeshPrimitive Primitive;
	Primitive.Size = FVector(100.0f, 20.0f, 10.0f);
	Primitive.Rotation = FRotator(0.0f, 90.0f, 0.0f);
	Primitive.Offset = FVector(0.0f, 0.0f, 500.0f);
	const FStaticMeshSection Section = UStaticMesh::MakePrimitiveSection(Primitive);
	// ForceInit starts the box empty, so the first vertex sets both corners. A box that started at
	// the origin would keep Min.Z at 0 and miss the 495 expected below.
	FBox Bounds(ForceInit);
	for (const FVector& Vertex : Section.Vertices)
	{
		Bounds += Vertex;
	}
	// A quarter turn of yaw swaps the X and Y extents.
	EXPECT_NEAR(Bounds.Max.X, 10.0f, 0.01f);
	// Y now holds half of the 100 length and X half of the 20 width.
	EXPECT_NEAR(Bounds.Max.Y, 50.0f, 0.01f);
	// The offset of 500 less half the height of 10.
	EXPECT_NEAR(Bounds.Min.Z, 495.0f, 0.01f);
	ExpectFrontFacesOut(Section, Primitive.Offset);
}

TEST_F(StaticMeshTest, AssetBuildsItsPrimitivesWhenLoaded)
{
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/SM_Test_Post.SM_Test_Post"));
	ASSERT_NE(Mesh, nullptr);
	// Each primitive becomes a section of its own, so primitive, section and material share an
	// index here.
	ASSERT_EQ(Mesh->GetNumSections(), 2);
	EXPECT_EQ(Mesh->Primitives.Num(), 2);
	ASSERT_NE(Mesh->GetMaterial(0), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(0)->GetName(), TEXT("M_Test_Red"));
	EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
	// Two different reasons for null: slot 1 exists without a material, while slot 2 is past the
	// last section and must still be a legal question.
	EXPECT_EQ(Mesh->GetMaterial(2), nullptr);
	const FBox Bounds = Mesh->GetBoundingBox();
	EXPECT_TRUE(Bounds.IsValid);
	EXPECT_NEAR(Bounds.Min.Z, 0.0f, 0.01f);
	EXPECT_NEAR(Bounds.Max.Z, 320.0f, 0.01f);
	EXPECT_NEAR(Bounds.Max.X, 20.0f, 0.01f);
	// A mesh without geometry reports an invalid box, not a zero-sized one at the origin.
	EXPECT_FALSE(NewObject<UStaticMesh>()->GetBoundingBox().IsValid);
}

TEST_F(StaticMeshTest, LoadingRefusesSectionsWithIndicesOutsideTheirVerticesAndOversizedPrimitives)
{
	// The errors are written while the asset loads, so the capture has to start first. Assets stay
	// loaded for the whole program, so a test that loaded this mesh earlier would use up the
	// messages.
	testing::internal::CaptureStderr();
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/SM_Test_BadParts.SM_Test_BadParts"));
	// Ends the capture before the ASSERT below, which could otherwise leave the test with stderr
	// still redirected.
	const FString Log(testing::internal::GetCapturedStderr().c_str());
	ASSERT_NE(Mesh, nullptr);

	// Refused parts keep their slot (materials stay by index) and lose their geometry.
	struct FCase
	{
		int32 Section;
		int32 Triangles;
		const TCHAR* Error;
	};
	// Slots 0 to 3 come from the asset's Sections and 4 to 7 from its Primitives, so Primitives[0]
	// is slot 4. The last row is the limit itself: 1024 segments are accepted and give 4 triangles
	// each, while 1025 are refused. A null Error marks a part that must load.
	const FCase Cases[] = {
		{0, 1, nullptr},
		{1, 0, TEXT("Properties.Sections[1].Indices[2]: 2147483647 is outside the section's 3 vertices (the section is left out)")},
		{2, 0, TEXT("Properties.Sections[2].Indices[4]: -1 is outside the section's 3 vertices")},
		{3, 0, TEXT("Properties.Sections[3].Indices: 2 indices are no whole number of triangles")},
		{4, 0, TEXT("Properties.Primitives[0].Segments: 2000000000 is more than 1024 (the primitive is left out)")},
		{5, 0, TEXT("Properties.Primitives[1].Segments: 1025 is more than 1024")},
		{6, 12, nullptr},
		{7, 4 * 1024, nullptr},
	};
	ASSERT_EQ(Mesh->GetNumSections(), static_cast<int32>(UE_ARRAY_COUNT(Cases)));
	const FString File = FPaths::ProjectDir() + TEXT("Content/Meshes/SM_Test_BadParts.json: ");
	int32 Errors = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Section);
		EXPECT_EQ(Mesh->Sections[Case.Section].Indices.Num(), 3 * Case.Triangles);
		if (Case.Error != nullptr)
		{
			++Errors;
			EXPECT_TRUE(Log.Contains(FString(TEXT("LogContent: Error: ")) + File + Case.Error)) << ToUtf8(Log);
		}
	}
	TArray<FString> Lines;
	Log.ParseIntoArray(Lines, TEXT("\n"));
	// Five of the eight rows carry an error. An exact count also catches messages about the good
	// parts.
	EXPECT_EQ(Lines.Num(), Errors) << "one line per refused part";

	// A mesh made in code is not checked at load: collision leaves out what rendering leaves out.
	UStaticMesh* Made = NewObject<UStaticMesh>();
	Made->Sections = Mesh->Sections;
	Made->Sections[1].Vertices = {FVector(0.0f, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f), FVector(0.0f, 1.0f, 0.0f)};
	// The largest int32 is far outside the three vertices. Filling the array directly passes by
	// the check made at load, so the code that builds collision has to drop this section itself.
	Made->Sections[1].Indices = {0, 2, std::numeric_limits<int32>::max()};
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	Actor->GetStaticMeshComponent()->SetStaticMesh(Made);
	FHitResult Hit;
	// The ray at (-40, -40) stays clear of the bad triangle, which spans only 0 to 1. A hit
	// therefore shows that one bad section does not cost the other sections their collision.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(-40.0f, -40.0f, 500.0f), FVector(-40.0f, -40.0f, -500.0f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0f, 0.01f) << "the box's top";
}
