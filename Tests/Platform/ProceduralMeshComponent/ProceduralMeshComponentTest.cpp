/*
 * Checks how a procedural mesh component turns the parallel arrays given to
 * CreateMeshSection_LinearColor into stored sections. Each test makes its own component, fills
 * sections by index and reads them back through GetProcMeshSection, so no state carries over from
 * one test to the next. The expectations cover how short attribute arrays are filled up, how bad
 * indices are cleaned, how colours become 8-bit values, and what is left after sections are
 * cleared or the component is destroyed.
 */
#include "ProceduralMeshComponent.h"

#include "Materials/Material.h"

#include <gtest/gtest.h>

namespace
{
	// Two triangles over a unit square, with a dangling index pair at the end.
	const TArray<FVector> Square = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 10)};
	// Eight indices hold 8 / 3 = 2 whole triangles, so six of them are expected in the stored
	// buffer and the trailing 1, 2 is dropped.
	const TArray<int32> SquareTriangles = {0, 2, 1, 0, 3, 2, 1, 2};
}

TEST(ProceduralMeshComponentTest, SectionsKeepWhatTheyWereGiven)
{
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>();
	EXPECT_FALSE(Mesh->bUseAsyncCooking);
	// Normals, texture coordinates, colours and tangents for the first vertex only.
	Mesh->CreateMeshSection_LinearColor(1, Square, SquareTriangles, {FVector(0, 0, -1)}, {FVector2D(0.5f, 0.25f)}, {FLinearColor(1.0f, 0.0f, 1.0f, 0.0f)}, {FProcMeshTangent(0, 1, 0)}, true);

	// Section 1 brings an empty section 0 with it.
	EXPECT_EQ(Mesh->GetNumSections(), 2);
	// No material has been set yet: the count follows the sections, one slot for each.
	EXPECT_EQ(Mesh->GetNumMaterials(), 2);
	ASSERT_NE(Mesh->GetProcMeshSection(0), nullptr);
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer.Num(), 0);
	// One past the last section and a negative index both give null, so callers can probe without
	// knowing the count.
	EXPECT_EQ(Mesh->GetProcMeshSection(2), nullptr);
	EXPECT_EQ(Mesh->GetProcMeshSection(-1), nullptr);

	const FProcMeshSection& Section = *Mesh->GetProcMeshSection(1);
	EXPECT_TRUE(Section.bEnableCollision);
	EXPECT_TRUE(Section.bSectionVisible);
	ASSERT_EQ(Section.ProcVertexBuffer.Num(), 4);
	EXPECT_EQ(Section.ProcIndexBuffer, (TArray<uint32>{0, 2, 1, 0, 3, 2}));
	const FProcMeshVertex& First = Section.ProcVertexBuffer[0];
	EXPECT_EQ(First.Normal, FVector(0, 0, -1));
	EXPECT_EQ(First.UV0, FVector2D(0.5f, 0.25f));
	EXPECT_EQ(First.Tangent.TangentX, FVector(0, 1, 0));
	// 0 and 1 become 0 and 255 with or without the sRGB curve, so this line checks channel order
	// only; the colour test below settles the encoding.
	EXPECT_EQ(First.Color, FColor(255, 0, 255, 0));
	// The rest take the defaults.
	const FProcMeshVertex& Last = Section.ProcVertexBuffer[3];
	EXPECT_EQ(Last.Position, FVector(0, 100, 10));
	EXPECT_EQ(Last.Normal, FVector(0, 0, 1));
	EXPECT_EQ(Last.UV0, FVector2D(0, 0));
	EXPECT_EQ(Last.Tangent.TangentX, FVector(1, 0, 0));
	EXPECT_FALSE(Last.Tangent.bFlipTangentBinormal);
	EXPECT_EQ(Last.Color, FColor(255, 255, 255, 255));
	// The box spans all four positions; its top of 10 comes from the single raised corner.
	EXPECT_EQ(Section.SectionLocalBox.Min, FVector(0, 0, 0));
	EXPECT_EQ(Section.SectionLocalBox.Max, FVector(100, 100, 10));
}

TEST(ProceduralMeshComponentTest, IndicesAreClampedAndSectionsCleared)
{
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>();
	// This is the longer overload, with four sets of texture coordinates where the other calls
	// pass one.
	Mesh->CreateMeshSection_LinearColor(0, Square, {0, 1, 9, -4, 2, 3}, {}, {}, {}, {}, {}, {}, {}, false);
	// Four vertices allow indices 0 to 3, so 9 becomes 3 and -4 becomes 0 while the others pass
	// unchanged.
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer, (TArray<uint32>{0, 1, 3, 0, 2, 3}));
	EXPECT_FALSE(Mesh->GetProcMeshSection(0)->bEnableCollision);
	// Without vertices no triangle survives.
	Mesh->CreateMeshSection_LinearColor(1, {}, {0, 1, 2}, {}, {}, {}, {}, false);
	EXPECT_EQ(Mesh->GetProcMeshSection(1)->ProcIndexBuffer.Num(), 0);
	// A box around no points is marked invalid, which differs from a valid box of zero size at the
	// origin.
	EXPECT_FALSE(Mesh->GetProcMeshSection(1)->SectionLocalBox.IsValid);

	UMaterial* Material = NewObject<UMaterial>();
	Mesh->SetMaterial(1, Material);
	TArray<UMaterialInterface*> Used;
	Mesh->GetUsedMaterials(Used);
	// Slot 0 was never set and is reported as null, so positions in the list still match section
	// indices.
	EXPECT_EQ(Used, (TArray<UMaterialInterface*>{nullptr, Material}));

	// Clearing empties the section but keeps its place; removing it would shift section 1 to
	// another index.
	Mesh->ClearMeshSection(0);
	EXPECT_EQ(Mesh->GetNumSections(), 2);
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer.Num(), 0);
	// A negative index is ignored and neither adds a section nor changes the count.
	Mesh->CreateMeshSection_LinearColor(-1, Square, SquareTriangles, {}, {}, {}, {}, false);
	EXPECT_EQ(Mesh->GetNumSections(), 2);
	Mesh->ClearAllMeshSections();
	EXPECT_EQ(Mesh->GetNumSections(), 0);
}

TEST(ProceduralMeshComponentTest, EachVertexColourIsStoredAsItsOwn8BitValue)
{
	// Runs of one colour and single changes, transparent black first, out-of-range and NaN values.
	const TArray<FLinearColor> Colours = {
		FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), FLinearColor(0.5f, 0.25f, 1.0f, 1.0f),
		FLinearColor(0.5f, 0.25f, 1.0f, 1.0f), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), FLinearColor(2.0f, -1.0f, -0.0f, 0.999f),
		FLinearColor(NAN, 0.1f, 0.2f, 0.3f), FLinearColor(NAN, 0.1f, 0.2f, 0.3f), FLinearColor(0.5f, 0.25f, 1.0f, 1.0f),
	};
	TArray<FVector> Vertices;
	for (int32 Index = 0; Index < Colours.Num(); ++Index)
	{
		Vertices.Add(FVector(Index, 0, 0));
	}
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>();
	// The triangle uses three of the nine vertices, yet colours are stored for all of them.
	Mesh->CreateMeshSection_LinearColor(0, Vertices, {0, 1, 2}, {}, {}, Colours, {}, false);
	const FProcMeshSection& Section = *Mesh->GetProcMeshSection(0);
	ASSERT_EQ(Section.ProcVertexBuffer.Num(), Colours.Num());
	for (int32 Index = 0; Index < Colours.Num(); ++Index)
	{
		// ToFColor(false) scales without the sRGB curve and is run afresh for each vertex. Any
		// reuse of a converted colour along a run must give the same result, including for NaN,
		// which never compares equal to itself.
		EXPECT_EQ(Section.ProcVertexBuffer[Index].Color, Colours[Index].ToFColor(false)) << "vertex " << Index;
	}
}

TEST(ProceduralMeshComponentTest, ADestroyedMeshDropsItsSectionsAtOnce)
{
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>();
	Mesh->CreateMeshSection_LinearColor(0, Square, SquareTriangles, {}, {}, {}, {}, true);
	// DestroyComponent leaves the object readable until garbage collection, which is why Mesh may
	// still be asked about its sections below.
	Mesh->DestroyComponent();
	// Before the collector frees the component, so that a rebuild can reuse the memory.
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_EQ(Mesh->GetProcMeshSection(0), nullptr);
}
