/*
 * Checks how road geometry is gathered into sections, wound, lit and turned into a procedural mesh
 * component. Vertices go into a section picked by material and collision flag, and triangles then
 * refer to them by index, so points must be added before the triangles that use them. Normals are
 * recomputed from the stored triangles, which means after those are in place. The first tests
 * inspect the plain arrays without a world; the fixture tests at the end spawn an owner actor and
 * look at the component built from world-space input.
 */
#include "Road/KestraneMeshBuilder.h"

#include "EngineTestFixture.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Tight enough for unit vectors. Checks on positions that went through a transform pass 1e-3
	// instead, because rounding error grows with the size of the coordinates.
	constexpr float VectorTolerance = 1.e-5f;

	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance = VectorTolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}

	// Returns the new vertex's index. The normal has length 7, which no normalising step can
	// produce, so a test can tell an untouched normal from a recomputed one.
	int32 AddPoint(FKestraneMeshSection& Section, const FVector& Position)
	{
		return Section.AddVertex(Position, FVector(0, 0, 7), FVector2D(0, 0), FVector(1, 0, 0), FLinearColor(0, 0, 0, 1));
	}

	/** Stand-ins for two materials: the builder only compares the references. */
	UMaterialInterface* const MaterialA = reinterpret_cast<UMaterialInterface*>(0x1000);
	UMaterialInterface* const MaterialB = reinterpret_cast<UMaterialInterface*>(0x2000);
}

TEST(KestraneMeshBuilderTest, GetSectionIsOnePerMaterialAndCollisionInFirstAskedOrder)
{
	FKestraneMeshBuilder Builder;
	AddPoint(Builder.GetSection(MaterialA, true), FVector(1, 0, 0));
	AddPoint(Builder.GetSection(MaterialA, false), FVector(2, 0, 0));
	AddPoint(Builder.GetSection(nullptr, true), FVector(3, 0, 0));
	// Repeats the first key and must land in section 0 again: five calls give four sections, and
	// section 0 ends with two vertices.
	AddPoint(Builder.GetSection(MaterialA, true), FVector(4, 0, 0));
	AddPoint(Builder.GetSection(MaterialB, true), FVector(5, 0, 0));

	ASSERT_EQ(Builder.Sections.Num(), 4);
	EXPECT_EQ(Builder.Sections[0].Material, MaterialA);
	EXPECT_TRUE(Builder.Sections[0].bCollision);
	EXPECT_EQ(Builder.Sections[0].Vertices.Num(), 2);
	EXPECT_EQ(Builder.Sections[1].Material, MaterialA);
	EXPECT_FALSE(Builder.Sections[1].bCollision);
	EXPECT_EQ(Builder.Sections[2].Material, nullptr);
	EXPECT_EQ(Builder.Sections[3].Material, MaterialB);
	// Asking for a known pair returns the stored element itself, not a copy, and adds nothing.
	EXPECT_EQ(&Builder.GetSection(MaterialA, false), &Builder.Sections[1]);
	EXPECT_EQ(Builder.Sections.Num(), 4);
}

TEST(KestraneMeshBuilderTest, AddVertexFillsAllFiveArrays)
{
	FKestraneMeshSection Section;
	EXPECT_EQ(Section.AddVertex(FVector(1, 2, 3), FVector(0, 0, 1), FVector2D(0.5f, 2), FVector(0, 1, 0), FLinearColor(0.25f, 0.5f, 0.75f, 0)), 0);
	EXPECT_EQ(AddPoint(Section, FVector(4, 5, 6)), 1);
	// The arrays run in parallel: one vertex index addresses all five, so their lengths must stay
	// equal.
	for (const int32 Length : { Section.Vertices.Num(), Section.Normals.Num(), Section.UV0.Num(), Section.Tangents.Num(), Section.Colours.Num() })
	{
		EXPECT_EQ(Length, 2);
	}
	EXPECT_EQ(Section.UV0[0], FVector2D(0.5f, 2));
	EXPECT_EQ(Section.Tangents[0].TangentX, FVector(0, 1, 0));
	EXPECT_FALSE(Section.Tangents[0].bFlipTangentBinormal);
	EXPECT_EQ(Section.Colours[0].B, 0.75f);
}

TEST(KestraneMeshBuilderTest, AddTriangleOrientsByTheReferenceAndDropsDegenerates)
{
	// (B - A) x (C - A) of the corners below is +Z (area 50, cross length 100).
	struct FCase
	{
		const char* Name;
		FVector C;
		// The side the triangle should face. Corners are swapped only if the cross product has a
		// positive dot product with it, so a stored triangle's own cross product never points
		// towards the reference.
		FVector Reference;
		TArray<int32> Expected;
	};
	// B is (10, 0, 0), so the cross length is 10 times C.Y. For 0.0009 that is 0.009, squared
	// 8.1e-5; for 0.0011 it is 0.011, squared 1.21e-4. The drop limit lies between the two.
	const FCase Cases[] = {
		{ "cross along the reference", FVector(0, 10, 0), FVector(0, 0, 1), { 0, 2, 1 } },
		{ "cross against the reference", FVector(0, 10, 0), FVector(0, 0, -1), { 0, 1, 2 } },
		{ "reference perpendicular", FVector(0, 10, 0), FVector(1, 0, 0), { 0, 1, 2 } },
		{ "two equal corners", FVector(10, 0, 0), FVector(0, 0, 1), {} },
		{ "collinear corners", FVector(25, 0, 0), FVector(0, 0, 1), {} },
		{ "cross squared 8.1e-5: dropped", FVector(0, 0.0009f, 0), FVector(0, 0, 1), {} },
		{ "cross squared 1.21e-4: kept", FVector(0, 0.0011f, 0), FVector(0, 0, 1), { 0, 2, 1 } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneMeshSection Section;
		AddPoint(Section, FVector(0, 0, 0));
		AddPoint(Section, FVector(10, 0, 0));
		AddPoint(Section, Case.C);
		Section.AddTriangle(0, 1, 2, Case.Reference);
		// Must stop the test on a mismatch, or the loop below could read past the end of
		// Triangles.
		ASSERT_EQ(Section.Triangles.Num(), Case.Expected.Num());
		for (int32 Index = 0; Index < Case.Expected.Num(); ++Index)
		{
			EXPECT_EQ(Section.Triangles[Index], Case.Expected[Index]);
		}
	}
}

TEST(KestraneMeshBuilderTest, RecomputeNormalsPointToTheReferenceSideWeightedByArea)
{
	// Two triangles sharing the edge 0-1 fold about the X axis; the larger one weighs more.
	FKestraneMeshSection Section;
	AddPoint(Section, FVector(0, 0, 0));
	AddPoint(Section, FVector(10, 0, 0));
	AddPoint(Section, FVector(0, 10, 0));   // flat, area 50
	AddPoint(Section, FVector(0, -20, 20)); // tilted, area 141
	Section.AddTriangle(0, 1, 2, FVector(0, 0, 1));
	// The cross product here is (0, -200, -200), already against +Z, so the order stays 0, 1, 3.
	// The normal is its opposite, (0, 200, 200).
	Section.AddTriangle(0, 1, 3, FVector(0, 0, 1));
	Section.RecomputeNormals(0, 0);

	ExpectVectorNear(Section.Normals[2], FVector(0, 0, 1));
	ExpectVectorNear(Section.Normals[3], FVector(0, std::sqrt(0.5f), std::sqrt(0.5f)));
	// Shared corners: (0, 0, 100) + (0, 200, 200), normalised.
	const FVector Shared = FVector(0, 200, 300).GetSafeNormal();
	// About (0, 0.555, 0.832). Weighting both triangles equally would give (0, 0.383, 0.924), so
	// this tells the two apart.
	ExpectVectorNear(Section.Normals[0], Shared);
	ExpectVectorNear(Section.Normals[1], Shared);
}

TEST(KestraneMeshBuilderTest, RecomputeNormalsLeavesEarlierVerticesAlone)
{
	FKestraneMeshSection Section;
	AddPoint(Section, FVector(0, 0, 0));
	AddPoint(Section, FVector(10, 0, 0));
	Section.AddTriangle(0, 0, 1, FVector(0, 0, 1)); // degenerate: nothing stored
	const int32 FirstVertex = AddPoint(Section, FVector(0, 10, 0));
	// Counts index entries, three per triangle, and is taken before the new triangle is added. It
	// is 0 here because the degenerate one was dropped.
	const int32 FirstIndex = Section.Triangles.Num();
	AddPoint(Section, FVector(50, 50, 50)); // in no triangle
	Section.AddTriangle(0, 1, FirstVertex, FVector(0, 0, -1));
	Section.RecomputeNormals(FirstVertex, FirstIndex);

	// The new triangle uses vertices 0 and 1, but they come before the first vertex.
	EXPECT_EQ(Section.Normals[0], FVector(0, 0, 7));
	EXPECT_EQ(Section.Normals[1], FVector(0, 0, 7));
	ExpectVectorNear(Section.Normals[2], FVector(0, 0, -1));
	// With no triangle there is nothing to sum, so the normal falls back to unit +Z instead of
	// keeping its length of 7.
	EXPECT_EQ(Section.Normals[3], FVector(0, 0, 1));
}

TEST(KestraneMeshBuilderTest, ToLocalSpaceInvertsTheOwnerTransform)
{
	FKestraneMeshBuilder Builder;
	FKestraneMeshSection& Section = Builder.GetSection(MaterialA, true);
	Section.AddVertex(FVector(100, 200, 30), FVector(1, 0, 0), FVector2D(3, 4), FVector(0, 1, 0), FLinearColor(1, 0, 0, 1));
	AddPoint(Section, FVector(100, 200, 30));
	Section.AddTriangle(0, 1, 1, FVector(0, 0, 1));

	// Yaw 90 turns +X to +Y; scale 2 in X, 0 in Y.
	const FTransform Owner(FRotator(0, 90, 0), FVector(100, 100, 10), FVector(2, 0, 1));
	// Works in place. Plain division by the Y scale of 0 would give infinite or NaN coordinates,
	// so that axis has to collapse to 0 instead.
	Builder.ToLocalSpace(Owner);

	// (0, 100, 20) world offset unrotated is (100, 0, 20); X halves, Y goes to 0.
	ExpectVectorNear(Section.Vertices[0], FVector(50, 0, 20), 1.e-3f);
	// Normals and tangents are rotated only.
	ExpectVectorNear(Section.Normals[0], FVector(0, -1, 0));
	// +Y turned back by 90 degrees is +X. Applying the inverse scale as well would halve it to
	// 0.5.
	ExpectVectorNear(Section.Tangents[0].TangentX, FVector(1, 0, 0));
	EXPECT_EQ(Section.UV0[0], FVector2D(3, 4));
	EXPECT_EQ(Section.Colours[0].R, 1.0f);
}

TEST(KestraneMeshBuilderTest, GetTriangleCountSumsTheSections)
{
	FKestraneMeshBuilder Builder;
	EXPECT_EQ(Builder.GetTriangleCount(), 0);
	for (UMaterialInterface* Material : { MaterialA, MaterialB })
	{
		FKestraneMeshSection& Section = Builder.GetSection(Material, false);
		AddPoint(Section, FVector(0, 0, 0));
		AddPoint(Section, FVector(10, 0, 0));
		AddPoint(Section, FVector(0, 10, 0));
		Section.AddTriangle(0, 1, 2, FVector(0, 0, 1));
		// Its cross product is (0, 0, -100), so the order stays 2, 1, 0: the same winding as the
		// stored 0, 2, 1. Duplicates are not merged, giving two triangles per section.
		Section.AddTriangle(2, 1, 0, FVector(0, 0, 1));
	}
	EXPECT_EQ(Builder.GetTriangleCount(), 4);
}

// Helpers for tests that need a live owner actor and real material objects, since the fake
// material addresses must never be dereferenced.
class KestraneMeshBuilderComponentTest : public FGameWorldTest
{
protected:
	static UMaterialInterface* NewMaterial(const TCHAR* Name)
	{
		// The unique name keeps a second call with the same Name from clashing with an existing
		// object in the transient package.
		UMaterialInterface* Material = NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), MakeUniqueObjectName(GetTransientPackage(), UMaterial::StaticClass(), FName(Name)));
		check(Material);
		return Material;
	}

	static void AddQuad(FKestraneMeshSection& Section, const FVector& Origin)
	{
		// Later corners are counted from First, so a quad can also be appended to a section that
		// already has vertices.
		const int32 First = AddPoint(Section, Origin);
		AddPoint(Section, Origin + FVector(100, 0, 0));
		AddPoint(Section, Origin + FVector(100, 100, 0));
		AddPoint(Section, Origin + FVector(0, 100, 0));
		Section.AddTriangle(First, First + 1, First + 2, FVector(0, 0, 1));
		Section.AddTriangle(First, First + 2, First + 3, FVector(0, 0, 1));
	}

	int32 CountMeshComponents(const AActor& Actor) const
	{
		TArray<UProceduralMeshComponent*> Components;
		Actor.GetComponents(Components);
		return Components.Num();
	}
};

TEST_F(KestraneMeshBuilderComponentTest, NoTrianglesMakeNoComponent)
{
	AKestraneRoad* const Owner = Spawn<AKestraneRoad>();
	// Compared with the count afterwards, so the test holds even if the actor already owns mesh
	// components.
	const int32 Before = CountMeshComponents(*Owner);
	FKestraneMeshBuilder Builder;
	AddPoint(Builder.GetSection(nullptr, true), FVector(1, 2, 3));
	bool bSetUp = false;
	// The section has a vertex but no triangle: the result is null and the set-up callback is not
	// run.
	EXPECT_EQ(Builder.CreateMeshComponent(*Owner, true, [&bSetUp](UProceduralMeshComponent&) { bSetUp = true; }), nullptr);
	EXPECT_FALSE(bSetUp);
	EXPECT_EQ(CountMeshComponents(*Owner), Before);
}

TEST_F(KestraneMeshBuilderComponentTest, NonEmptySectionsBecomeMeshSectionsInOwnerSpace)
{
	AKestraneRoad* const Owner = Spawn<AKestraneRoad>(FVector(1000, 0, 0), FRotator(0, 90, 0));
	UMaterialInterface* const Asphalt = NewMaterial(TEXT("Asphalt"));
	UMaterialInterface* const Grass = NewMaterial(TEXT("Grass"));
	FKestraneMeshBuilder Builder;
	AddQuad(Builder.GetSection(Asphalt, true), FVector(1000, 0, 0));
	AddPoint(Builder.GetSection(nullptr, true), FVector(0, 0, 0)); // vertices only: skipped
	AddQuad(Builder.GetSection(Grass, false), FVector(1000, 500, 0));

	// Starts as true so that a callback that never runs fails the check below.
	bool bRegisteredAtSetUp = true;
	// The callback runs before registration, so the collision profile is already set when the
	// component registers.
	UProceduralMeshComponent* const Component = Builder.CreateMeshComponent(*Owner, true, [&bRegisteredAtSetUp](UProceduralMeshComponent& Mesh)
	{
		bRegisteredAtSetUp = Mesh.IsRegistered();
		Mesh.SetCollisionProfileName(TEXT("BlockAll"));
	});
	ASSERT_NE(Component, nullptr);
	EXPECT_FALSE(bRegisteredAtSetUp);
	EXPECT_TRUE(Component->IsRegistered());
	EXPECT_TRUE(Component->bUseAsyncCooking);
	EXPECT_TRUE(Component->HasAnyFlags(RF_Transient));
	EXPECT_EQ(Component->GetOwner(), Owner);
	EXPECT_EQ(Component->GetAttachParent(), Owner->GetRootComponent());

	// The skipped section leaves no gap: Grass is the builder's section 2 but mesh section 1, and
	// material slots follow the mesh numbering.
	ASSERT_EQ(Component->GetNumSections(), 2);
	EXPECT_EQ(Component->GetMaterial(0), Asphalt);
	EXPECT_EQ(Component->GetMaterial(1), Grass);
	EXPECT_TRUE(Component->GetProcMeshSection(0)->bEnableCollision);
	EXPECT_FALSE(Component->GetProcMeshSection(1)->bEnableCollision);
	EXPECT_EQ(Component->GetProcMeshSection(1)->ProcIndexBuffer.Num(), 6);
	// The owner stands at (1000, 0, 0) turned 90 degrees: world (1000, 500) is 500 ahead of it.
	ExpectVectorNear(Component->GetProcMeshSection(1)->ProcVertexBuffer[0].Position, FVector(500, 0, 0), 1.e-3f);

	// Without collision from the caller no section collides.
	FKestraneMeshBuilder Markings;
	AddQuad(Markings.GetSection(Asphalt, true), FVector(0, 0, 0));
	// The section asks for collision but the caller passes false. Both must be true for a mesh
	// section to collide.
	UProceduralMeshComponent* const MarkingComponent = Markings.CreateMeshComponent(*Owner, false, [](UProceduralMeshComponent&) {});
	ASSERT_NE(MarkingComponent, nullptr);
	EXPECT_FALSE(MarkingComponent->GetProcMeshSection(0)->bEnableCollision);
}
