#include "Example/KestraneExampleTerrain.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "ExampleTerrainTestUtils.h"
#include "Ground/KestraneGroundQuery.h"
#include "KestraneTestShaper.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float PositionTolerance = 1e-3f;
	/** Vertex colours are stored as 8-bit linear values. */
	constexpr float ColourTolerance = 1.0f / 255.0f + 1e-4f;

	const FProcMeshSection& ChunkSection(const AKestraneExampleTerrain& Terrain, int32 Chunk)
	{
		return *Terrain.Chunks[Chunk]->GetProcMeshSection(0);
	}

	/** Empties every chunk's section, so that a later flush shows which chunks it rebuilt. */
	void ClearChunks(AKestraneExampleTerrain& Terrain)
	{
		for (UProceduralMeshComponent* Chunk : Terrain.Chunks)
		{
			Chunk->ClearMeshSection(0);
		}
	}

	TArray<int32> RebuiltChunks(const AKestraneExampleTerrain& Terrain)
	{
		TArray<int32> Rebuilt;
		for (int32 Chunk = 0; Chunk < Terrain.Chunks.Num(); ++Chunk)
		{
			if (ChunkSection(Terrain, Chunk).ProcVertexBuffer.Num() > 0)
			{
				Rebuilt.Add(Chunk);
			}
		}
		return Rebuilt;
	}

	/** A mesh to scatter: the components need one, its geometry does not matter here. */
	UStaticMesh* MakeMesh()
	{
		return NewObject<UStaticMesh>();
	}

	FKestraneExampleScatter MakeLayer(UStaticMesh* Mesh, int32 Count)
	{
		FKestraneExampleScatter Layer;
		Layer.Mesh = Mesh;
		Layer.Count = Count;
		return Layer;
	}
}

class ExampleTerrainChunksTest : public FGameWorldTest
{
};

TEST_F(ExampleTerrainChunksTest, ChunkLayoutFollowsCellsAndChunkCells)
{
	struct FCase
	{
		int32 Cells;
		int32 ChunkCells;
		int32 PerSide;
		int32 LastWidth;
	};
	const FCase Cases[] = {
		{ 100, 64, 2, 36 },
		{ 20, 5, 3, 4 }, // chunks at least 8 cells wide
		{ 20, 64, 1, 20 }, // never wider than the terrain
		{ 6, 2, 1, 6 },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, Case.Cells, 100.0f, FVector::ZeroVector, [&Case](AKestraneExampleTerrain& T)
		{
			T.ChunkCells = Case.ChunkCells;
		});
		ASSERT_EQ(Terrain->Chunks.Num(), Case.PerSide * Case.PerSide) << Case.Cells << "/" << Case.ChunkCells;
		const int32 Last = Terrain->Chunks.Num() - 1;
		const FProcMeshSection& LastSection = ChunkSection(*Terrain, Last);
		EXPECT_EQ(LastSection.ProcVertexBuffer.Num(), (Case.LastWidth + 1) * (Case.LastWidth + 1)) << Case.Cells << "/" << Case.ChunkCells;
		EXPECT_EQ(LastSection.ProcIndexBuffer.Num(), Case.LastWidth * Case.LastWidth * 6) << Case.Cells << "/" << Case.ChunkCells;
		// The last chunk ends at the far corner vertex.
		EXPECT_NEAR(LastSection.ProcVertexBuffer.Last().Position.X, Case.Cells * 100.0f, PositionTolerance);
		EXPECT_NEAR(LastSection.ProcVertexBuffer.Last().Position.Z, Terrain->ShapedHeights.Last(), PositionTolerance);
	}
}

TEST_F(ExampleTerrainChunksTest, ChunkShowsTheShapedGroundAndCollides)
{
	UMaterial* Material = NewObject<UMaterial>();
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, FVector(500.0f, -700.0f, 100.0f), [Material](AKestraneExampleTerrain& T)
	{
		T.Material = Material;
		T.ChunkCells = 8;
	});
	UObject* Shaper = World->SpawnActor<AKestraneTestShaper>();
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(500.0f + 2400.0f, -700.0f + 2400.0f, 900.0f), 1200.0f, 600.0f) }));

	ASSERT_EQ(Terrain->Chunks.Num(), 4);
	UProceduralMeshComponent* Chunk = Terrain->Chunks[3]; // rows and columns 8 to 16
	EXPECT_FALSE(Chunk->bUseAsyncCooking);
	EXPECT_EQ(Chunk->GetCollisionProfileName(), FName(TEXT("BlockAll")));
	EXPECT_EQ(Chunk->GetAttachParent(), Terrain->GetRootComponent());
	EXPECT_TRUE(Chunk->IsRegistered());
	EXPECT_EQ(Chunk->GetMaterial(0), Material);
	const FProcMeshSection& Section = *Chunk->GetProcMeshSection(0);
	EXPECT_TRUE(Section.bEnableCollision);
	ASSERT_EQ(Section.ProcVertexBuffer.Num(), 81);

	// Local vertex (row 8, column 8) is the chunk's first: under the stamp, flattened and painted.
	const FProcMeshVertex& Vertex = Section.ProcVertexBuffer[0];
	const int32 Index = 8 * Terrain->GridSize + 8;
	EXPECT_NEAR(Vertex.Position.X, 2400.0f, PositionTolerance);
	EXPECT_NEAR(Vertex.Position.Y, 2400.0f, PositionTolerance);
	EXPECT_NEAR(Vertex.Position.Z, 900.0f - 100.0f - Terrain->GroundClearance, PositionTolerance);
	EXPECT_NEAR(Vertex.UV0.X, 3.0f, 1e-5f);
	EXPECT_NEAR(Vertex.Color.R / 255.0f, 0.7f, ColourTolerance);
	EXPECT_NEAR(Vertex.Color.G / 255.0f, Terrain->NoiseMask[Index], ColourTolerance);
	EXPECT_EQ(Vertex.Color.A, 255);

	// Normals and steepness from central differences; every triangle faces up.
	const TArray<float>& H = Terrain->ShapedHeights;
	const int32 G = Terrain->GridSize;
	const int32 Probe = 3 * 9 + 5; // chunk row 3, column 5: vertex (11, 13)
	const FVector Expected = FVector((H[11 * G + 12] - H[11 * G + 14]) / 600.0f, (H[10 * G + 13] - H[12 * G + 13]) / 600.0f, 1.0f).GetSafeNormal();
	EXPECT_NEAR(Section.ProcVertexBuffer[Probe].Normal.X, Expected.X, 1e-4f);
	EXPECT_NEAR(Section.ProcVertexBuffer[Probe].Normal.Y, Expected.Y, 1e-4f);
	EXPECT_NEAR(Section.ProcVertexBuffer[Probe].Color.B / 255.0f, 1.0f - FMath::SmoothStep(0.72f, 0.88f, Expected.Z), ColourTolerance);
	for (int32 Corner = 0; Corner + 2 < Section.ProcIndexBuffer.Num(); Corner += 3)
	{
		const FVector P0 = Section.ProcVertexBuffer[Section.ProcIndexBuffer[Corner]].Position;
		const FVector P1 = Section.ProcVertexBuffer[Section.ProcIndexBuffer[Corner + 1]].Position;
		const FVector P2 = Section.ProcVertexBuffer[Section.ProcIndexBuffer[Corner + 2]].Position;
		ASSERT_GT(((P2 - P0) ^ (P1 - P0)).Z, 0.0f) << "triangle " << Corner / 3;
	}

	// The world collides with the chunk at the shaped height.
	float Hit = 0.0f;
	ASSERT_TRUE(TraceGround(World, FVector2D(500.0f + 2400.0f, -700.0f + 2400.0f), Hit));
	EXPECT_NEAR(Hit, 900.0f - Terrain->GroundClearance, 0.1f);
	ASSERT_TRUE(TraceGround(World, FVector2D(500.0f + 4500.0f, -700.0f + 300.0f), Hit));
	EXPECT_NEAR(Hit, H[1 * G + 15] + 100.0f, 0.1f);
}

TEST_F(ExampleTerrainChunksTest, OnlyChunksThatChangedAreRebuilt)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 32, 300.0f, FVector::ZeroVector, [](AKestraneExampleTerrain& T)
	{
		T.ChunkCells = 8;
		T.Scatter.Add(MakeLayer(MakeMesh(), 50));
	});
	UObject* Shaper = World->SpawnActor<AKestraneTestShaper>();
	UHierarchicalInstancedStaticMeshComponent* Scatter = Terrain->ScatterComponents[0];
	// A marker instance far off the terrain survives only a flush that leaves the scatter alone.
	const FVector Marker(-1.0e6f, 0.0f, 0.0f);
	const auto MarkScatter = [Scatter, Marker] { Scatter->AddInstance(FTransform(Marker)); };
	const auto ScatterKept = [Scatter, Marker]
	{
		FTransform Last;
		return Scatter->GetInstanceTransform(Scatter->GetInstanceCount() - 1, Last) && Last.GetLocation().X == Marker.X;
	};
	ASSERT_EQ(Terrain->Chunks.Num(), 16);
	ASSERT_EQ(Scatter->GetInstanceCount(), 50);

	struct FStep
	{
		const char* Name;
		TArray<FKestraneGroundStamp> Stamps;
		TArray<int32> Rebuilt;
		bool bScatterRebuilt;
	};
	const FKestraneGroundStamp Corner = MakeStamp(FVector(1200.0f, 1200.0f, 500.0f));
	const FStep Steps[] = {
		// Vertex (4, 4): heights and paint within 3 cells, clear of the next chunk's one-vertex ring.
		{ "one stamp inside chunk 0", MakeStamps({ Corner }), { 0 }, true },
		{ "the same stamps again", MakeStamps({ Corner }), {}, false },
		// Where four chunks meet.
		{ "a stamp at vertex (8, 8)", MakeStamps({ Corner, MakeStamp(FVector(2400.0f, 2400.0f, 500.0f)) }), { 0, 1, 4, 5 }, true },
		// Strength 0 and no clearing at vertex (4, 28): paint only, in chunk 3 alone.
		{ "paint alone", MakeStamps({ Corner, MakeStamp(FVector(2400.0f, 2400.0f, 500.0f)), MakeStamp(FVector(8400.0f, 1200.0f, 0.0f), 800.0f, 450.0f, 0.0f, false) }), { 3 }, false },
	};
	for (const FStep& Step : Steps)
	{
		ClearChunks(*Terrain);
		MarkScatter();
		ApplyAndFlush(Terrain, Shaper, Step.Stamps);
		EXPECT_EQ(RebuiltChunks(*Terrain), Step.Rebuilt) << Step.Name;
		EXPECT_EQ(!ScatterKept(), Step.bScatterRebuilt) << Step.Name;
	}
}

TEST_F(ExampleTerrainChunksTest, ScatterStandsOnTheShapedGroundOutsideClearedVertices)
{
	UStaticMesh* Mesh = MakeMesh();
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, FVector::ZeroVector, [Mesh](AKestraneExampleTerrain& T)
	{
		T.Scatter.Add(MakeLayer(Mesh, 20));
		FKestraneExampleScatter Settings = MakeLayer(Mesh, 10);
		Settings.MinScale = 1.5f;
		Settings.MaxScale = 0.5f;
		Settings.bCollision = true;
		Settings.bCastShadow = false;
		Settings.CullDistance = 1000;
		T.Scatter.Add(Settings);
		T.Scatter.Add(MakeLayer(nullptr, 10));
	});
	ASSERT_EQ(Terrain->ScatterComponents.Num(), 3);
	UHierarchicalInstancedStaticMeshComponent* First = Terrain->ScatterComponents[0];
	UHierarchicalInstancedStaticMeshComponent* Second = Terrain->ScatterComponents[1];
	ASSERT_EQ(First->GetInstanceCount(), 20);
	EXPECT_EQ(First->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_TRUE(First->CastShadow);
	EXPECT_EQ(First->InstanceEndCullDistance, 0);
	EXPECT_EQ(Second->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_FALSE(Second->CastShadow);
	EXPECT_EQ(Second->InstanceStartCullDistance, 850);
	EXPECT_EQ(Second->InstanceEndCullDistance, 1000);
	// A layer without a mesh keeps its component and its candidates but shows nothing.
	EXPECT_EQ(Terrain->ScatterComponents[2]->GetInstanceCount(), 0);
	EXPECT_EQ(Terrain->ScatterInstances[2].Num(), 10);

	// The first candidate, from the reference model of the stream; it stands 6 cm into the shaped ground.
	FTransform Instance;
	ASSERT_TRUE(First->GetInstanceTransform(0, Instance));
	EXPECT_NEAR(Instance.GetLocation().X, 828.51733f, PositionTolerance);
	EXPECT_NEAR(Instance.GetLocation().Y, 3982.8667f, PositionTolerance);
	EXPECT_NEAR(Instance.GetLocation().Z, Terrain->SampleHeight(Terrain->ShapedHeights, 828.51733f, 3982.8667f) - 6.0f, PositionTolerance);
	EXPECT_NEAR(Instance.GetScale3D().X, 0.9337018f, 1e-5f);
	EXPECT_NEAR(FMath::Fmod(Instance.Rotator().Yaw + 360.0f, 360.0f), 144.54587f, 1e-2f);
	for (int32 Index = 0; Index < Second->GetInstanceCount(); ++Index)
	{
		ASSERT_TRUE(Second->GetInstanceTransform(Index, Instance));
		EXPECT_NEAR(Instance.GetScale3D().Z, 1.5f, 1e-5f) << "a maximum below the minimum acts as the minimum";
	}

	// The first candidate's nearest vertex is (row 13, column 3). Clearing its neighbour (13, 2),
	// 228 cm away under part of its footprint, keeps it; clearing (13, 3) drops it alone.
	UObject* Shaper = World->SpawnActor<AKestraneTestShaper>();
	const auto ClearVertex = [&](float X, float Y) { ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(X, Y, 0.0f), 1.0f, 0.0f, 0.0f, true) })); };
	ClearVertex(600.0f, 3900.0f);
	ASSERT_EQ(Terrain->ScatterCleared[13 * 17 + 2], 1);
	EXPECT_EQ(First->GetInstanceCount(), 20);
	ClearVertex(900.0f, 3900.0f);
	ASSERT_EQ(First->GetInstanceCount(), 19);
	for (int32 Index = 0; Index < 19; ++Index)
	{
		ASSERT_TRUE(First->GetInstanceTransform(Index, Instance));
		EXPECT_NE(Instance.GetLocation().X, 828.51733f);
	}
}

// With Count 1 a clustered layer gets at most 11 tries: seed 94 would first accept on try 12,
// seed 139 accepts on try 11 (from the reference model).
TEST_F(ExampleTerrainChunksTest, ClusteredLayerWithCountOneTriesElevenTimes)
{
	struct FCase
	{
		int32 Seed;
		int32 Expected;
	};
	for (const FCase Case : { FCase{ 94, 0 }, FCase{ 139, 1 } })
	{
		AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, FVector::ZeroVector, [&Case](AKestraneExampleTerrain& T)
		{
			T.TerrainSeed = Case.Seed;
			FKestraneExampleScatter Layer = MakeLayer(nullptr, 1);
			Layer.bClustered = true;
			T.Scatter.Add(Layer);
		});
		EXPECT_EQ(Terrain->ScatterInstances[0].Num(), Case.Expected) << "seed " << Case.Seed;
	}
}

// Changing the number of layers makes new components; the old ones are destroyed, not left drawing.
TEST_F(ExampleTerrainChunksTest, NewLayerCountReplacesTheScatterComponents)
{
	UStaticMesh* Mesh = MakeMesh();
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, FVector::ZeroVector, [Mesh](AKestraneExampleTerrain& T)
	{
		T.Scatter.Add(MakeLayer(Mesh, 20));
	});
	TArray<UHierarchicalInstancedStaticMeshComponent*> Old = Terrain->ScatterComponents;
	ASSERT_EQ(Old.Num(), 1);

	Terrain->Scatter.Add(MakeLayer(Mesh, 5));
	Terrain->OnConstruction(Terrain->GetActorTransform());
	UObject* Shaper = World->SpawnActor<AKestraneTestShaper>();
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(2400.0f, 2400.0f, 100.0f), 800.0f, 450.0f, 1.0f, false) }));

	ASSERT_EQ(Terrain->ScatterComponents.Num(), 2);
	EXPECT_NE(Terrain->ScatterComponents[0], Old[0]);
	EXPECT_TRUE(Old[0]->IsBeingDestroyed());
	EXPECT_FALSE(Old[0]->IsRegistered());
	EXPECT_EQ(Terrain->ScatterComponents[1]->GetInstanceCount(), 5);
	TArray<UHierarchicalInstancedStaticMeshComponent*> Attached;
	Terrain->GetComponents(Attached);
	EXPECT_EQ(Attached.Num(), 2);
}
