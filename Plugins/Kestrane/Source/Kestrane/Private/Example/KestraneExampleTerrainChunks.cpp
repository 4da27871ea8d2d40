// The presentation half of the example terrain's flush: chunk meshes and scatter instances.

#include "Common/KestraneDestroyComponents.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Example/KestraneExampleTerrain.h"
#include "ProceduralMeshComponent.h"

#include <bit>

namespace
{
	/** Chunks are at least this many cells wide. */
	constexpr int32 MinChunkCells = 8;
	/** One texture unit per 800 cm. */
	constexpr float TextureScale = 0.00125f;
	/** The blue vertex colour (steepness) rises as the normal's Z falls through this band. */
	constexpr float FlatNormalZ = 0.88f;
	// As slopes, the band runs from about 28 degrees, where blue is 0, to about 44 degrees, where
	// it reaches 1.
	constexpr float SteepNormalZ = 0.72f;
	/** Scatter sinks this far into the ground so that its base never floats on a slope, cm. */
	constexpr float ScatterSink = 6.0f;
	/** Instances start to fade at this fraction of the cull distance. */
	constexpr float CullStartFraction = 0.85f;

	const FName ChunkCollisionProfile(TEXT("BlockAll"));

	// Comparing bits lets a NaN match itself, so it cannot force a rebuild on every flush. 0 and
	// -0 count as different, which costs only a spare rebuild.
	bool SameBits(float A, float B)
	{
		return std::bit_cast<uint32>(A) == std::bit_cast<uint32>(B);
	}
}

// The order matters: a new layout empties the Built arrays, chunks and scatter then compare
// against them, and only afterwards are they overwritten. Remembering earlier would make every
// change look already shown.
void AKestraneExampleTerrain::UpdatePresentation()
{
	EnsureChunkComponents();
	const int32 GridCells = GetGridCells();
	const int32 Block = ChunkLayoutCells;
	for (int32 ChunkY = 0; ChunkY < ChunkLayoutCount; ++ChunkY)
	{
		for (int32 ChunkX = 0; ChunkX < ChunkLayoutCount; ++ChunkX)
		{
			UProceduralMeshComponent* const Chunk = Chunks[ChunkY * ChunkLayoutCount + ChunkX];
			const int32 X0 = ChunkX * Block;
			// The last chunk may be narrower: 100 cells in blocks of 32 give chunks from 0, 32, 64
			// and 96, the last ending at 100.
			const int32 X1 = FMath::Min(X0 + Block, GridCells);
			const int32 Y0 = ChunkY * Block;
			const int32 Y1 = FMath::Min(Y0 + Block, GridCells);
			if (Chunk && !IsChunkUnchanged(X0, X1, Y0, Y1))
			{
				BuildChunk(*Chunk, X0, X1, Y0, Y1);
			}
		}
	}
	RebuildScatter();
	RememberShownState();
}

void AKestraneExampleTerrain::EnsureChunkComponents()
{
	const int32 GridCells = GetGridCells();
	const int32 Block = ChunkCells < MinChunkCells ? MinChunkCells : FMath::Min(ChunkCells, GridCells);
	// Rounds up, so 100 cells in blocks of 32 give (100 + 31) / 32 = 4 chunks per side. Without
	// cells Block can be 0, and the test avoids dividing by it.
	const int32 Count = GridCells > 0 ? (GridCells + Block - 1) / Block : 0;
	if (Chunks.Num() > 0 && Block == ChunkLayoutCells && Count == ChunkLayoutCount)
	{
		return;
	}
	// A new layout (first flush, or Cells or ChunkCells changed since the chunks were made)
	// replaces every chunk, so none is indexed past the list and no stale one stays drawn.
	DestroyChunkComponents();
	ChunkLayoutCells = Block;
	ChunkLayoutCount = Count;
	USceneComponent* const Root = GetRootComponent();
	for (int32 Index = 0; Index < Count * Count; ++Index)
	{
		UProceduralMeshComponent* const Chunk = NewObject<UProceduralMeshComponent>(this, NAME_None, RF_Transient);
		// Collision is cooked inside the section call, so it is ready when the flush ends.
		// RefreshAfterNewNetwork places cars and characters straight after flushing.
		Chunk->bUseAsyncCooking = false;
		if (Root)
		{
			Chunk->SetupAttachment(Root);
		}
		Chunk->SetCollisionProfileName(ChunkCollisionProfile);
		Chunk->RegisterComponent();
		Chunks.Add(Chunk);
	}
	// New chunks hold no mesh. Were the old snapshot kept, unchanged heights would pass
	// IsChunkUnchanged and leave them empty.
	BuiltHeights.Reset();
	BuiltPaint.Reset();
	BuiltCleared.Reset();
}

void AKestraneExampleTerrain::DestroyChunkComponents()
{
	// The list must be empty after this, because EnsureChunkComponents appends the new chunks and
	// UpdatePresentation finds them by position.
	KestraneDestroyComponents(Chunks);
	ChunkLayoutCells = 0;
	ChunkLayoutCount = 0;
}

bool AKestraneExampleTerrain::IsChunkUnchanged(int32 X0, int32 X1, int32 Y0, int32 Y1) const
{
	const int32 NumVertices = GridSize * GridSize;
	// After a reset or a change of grid size the snapshot's indices no longer match the grid, so
	// everything counts as changed.
	if (BuiltHeights.Num() != NumVertices || BuiltPaint.Num() != NumVertices)
	{
		return false;
	}
	// One vertex beyond the chunk on every side too: the chunk's edge normals read it.
	const int32 GridCells = GetGridCells();
	for (int32 Row = FMath::Max(0, Y0 - 1); Row <= FMath::Min(Y1 + 1, GridCells); ++Row)
	{
		for (int32 Column = FMath::Max(0, X0 - 1); Column <= FMath::Min(X1 + 1, GridCells); ++Column)
		{
			const int32 Index = Row * GridSize + Column;
			if (!SameBits(ShapedHeights[Index], BuiltHeights[Index]) || !SameBits(StampPaint[Index], BuiltPaint[Index]))
			{
				return false;
			}
		}
	}
	return true;
}

// Border vertices are repeated in both neighbouring chunks. Their normals read the whole grid's
// heights, not just the chunk's, so shading matches across the join.
void AKestraneExampleTerrain::BuildChunk(UProceduralMeshComponent& Chunk, int32 X0, int32 X1, int32 Y0, int32 Y1) const
{
	const int32 GridCells = GetGridCells();
	const int32 Width = X1 - X0;
	const int32 NumVertices = (Width + 1) * (Y1 - Y0 + 1);
	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	TArray<FLinearColor> Colours;
	TArray<int32> Triangles;
	Vertices.Reserve(NumVertices);
	Normals.Reserve(NumVertices);
	UV0.Reserve(NumVertices);
	Colours.Reserve(NumVertices);
	Triangles.Reserve(Width * (Y1 - Y0) * 6);

	// Slope is the height difference between the two neighbours over two cells. With 100 cm cells
	// and 100 cm more height on the +X side, DX is -100 * 0.005 = -0.5, leaning the normal away
	// from the rise.
	const float NormalScale = 0.5f / GridCellSize;
	const auto Height = [this](int32 Row, int32 Column) { return ShapedHeights[Row * GridSize + Column]; };
	for (int32 Row = Y0; Row <= Y1; ++Row)
	{
		for (int32 Column = X0; Column <= X1; ++Column)
		{
			const int32 Index = Row * GridSize + Column;
			const float X = static_cast<float>(Column) * GridCellSize;
			const float Y = static_cast<float>(Row) * GridCellSize;
			const float DX = (Height(Row, FMath::Max(Column - 1, 0)) - Height(Row, FMath::Min(Column + 1, GridCells))) * NormalScale;
			const float DY = (Height(FMath::Max(Row - 1, 0), Column) - Height(FMath::Min(Row + 1, GridCells), Column)) * NormalScale;
			const FVector Normal = FVector(DX, DY, 1.0f).GetSafeNormal();
			Vertices.Add(FVector(X, Y, ShapedHeights[Index]));
			Normals.Add(Normal);
			UV0.Add(FVector2D(X * TextureScale, Y * TextureScale));
			// Red is stamp paint, green the noise mask and blue the steepness: a normal Z of 0.80,
			// mid-band, gives 0.5.
			Colours.Add(FLinearColor(StampPaint[Index], NoiseMask[Index], 1.0f - FMath::SmoothStep(SteepNormalZ, FlatNormalZ, Normal.Z), 1.0f));
		}
	}
	// Indices count within this chunk, not the grid: at Width 32 a row has 33 vertices, so
	// Vertex(1, 0) is 33.
	const auto Vertex = [Width](int32 Row, int32 Column) { return Row * (Width + 1) + Column; };
	for (int32 Row = 0; Row < Y1 - Y0; ++Row)
	{
		for (int32 Column = 0; Column < Width; ++Column)
		{
			Triangles.Append({ Vertex(Row, Column), Vertex(Row + 1, Column), Vertex(Row, Column + 1) });
			Triangles.Append({ Vertex(Row, Column + 1), Vertex(Row + 1, Column), Vertex(Row + 1, Column + 1) });
		}
	}

	const TArray<FProcMeshTangent> NoTangents;
	// Creating section 0 again replaces the chunk's previous mesh; the final true also builds its
	// collision.
	Chunk.CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, UV0, Colours, NoTangents, true);
	if (Material)
	{
		Chunk.SetMaterial(0, Material);
	}
}

void AKestraneExampleTerrain::RebuildScatter()
{
	// The GridSize test keeps an empty grid from matching an empty snapshot.
	const bool bPreviousFlush = GridSize > 0 && BuiltHeights.Num() == GridSize * GridSize;
	if (bPreviousFlush && BuiltCleared == ScatterCleared && BuiltHeights.Num() == ShapedHeights.Num())
	{
		bool bHeightsChanged = false;
		for (int32 Index = 0; Index < ShapedHeights.Num() && !bHeightsChanged; ++Index)
		{
			bHeightsChanged = !SameBits(ShapedHeights[Index], BuiltHeights[Index]);
		}
		if (!bHeightsChanged)
		{
			return;
		}
	}

	EnsureScatterComponents();
	const int32 GridCells = GetGridCells();
	const float InvCell = GridSize > 0 ? 1.0f / GridCellSize : 0.0f;
	const int32 NumLayers = FMath::Min(Scatter.Num(), ScatterInstances.Num());
	for (int32 Layer = 0; Layer < NumLayers; ++Layer)
	{
		UHierarchicalInstancedStaticMeshComponent* const Component = ScatterComponents[Layer];
		if (!Component || !Scatter[Layer].Mesh)
		{
			continue;
		}
		TArray<FTransform> Transforms;
		for (const FKestraneScatterInstance& Instance : ScatterInstances[Layer])
		{
			// Only the nearest vertex decides: an instance partly over cleared ground stays.
			const int32 Column = FMath::Clamp(FMath::RoundToInt(Instance.X * InvCell), 0, GridCells);
			// Clamping keeps instances on or past the border on a valid vertex. With 100 cm cells,
			// Y = 249 rounds to row 2.
			const int32 Row = FMath::Clamp(FMath::RoundToInt(Instance.Y * InvCell), 0, GridCells);
			if (ScatterCleared[Row * GridSize + Column])
			{
				continue;
			}
			const FVector Location(Instance.X, Instance.Y, SampleHeight(ShapedHeights, Instance.X, Instance.Y) - ScatterSink);
			Transforms.Add(FTransform(FRotator(0.0f, Instance.Yaw, 0.0f).Quaternion(), Location, FVector(Instance.Scale)));
		}
		// Clearing comes before the count test, so a layer whose instances are all on cleared
		// ground ends up empty.
		Component->ClearInstances();
		if (Transforms.Num() > 0)
		{
			Component->AddInstances(Transforms, false, false);
		}
	}
}

void AKestraneExampleTerrain::EnsureScatterComponents()
{
	if (ScatterComponents.Num() == Scatter.Num())
	{
		return;
	}
	// The old components go with their list: left alive they would keep drawing and colliding.
	KestraneDestroyComponents(ScatterComponents);
	USceneComponent* const Root = GetRootComponent();
	// A layer without a mesh still gets a component, keeping list positions aligned with Scatter
	// for RebuildScatter.
	for (const FKestraneExampleScatter& Layer : Scatter)
	{
		UHierarchicalInstancedStaticMeshComponent* const Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(this, NAME_None, RF_Transient);
		Component->SetStaticMesh(Layer.Mesh);
		if (Root)
		{
			Component->SetupAttachment(Root);
		}
		Component->SetCollisionEnabled(Layer.bCollision ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
		Component->SetCastShadow(Layer.bCastShadow);
		if (Layer.CullDistance > 0)
		{
			// A cull distance of 10000 starts fading at 8500.
			Component->SetCullDistances(FMath::RoundToInt(static_cast<float>(Layer.CullDistance) * CullStartFraction), Layer.CullDistance);
		}
		Component->RegisterComponent();
		ScatterComponents.Add(Component);
	}
}

void AKestraneExampleTerrain::RememberShownState()
{
	// These are full copies, so later edits to the shaped heights, paint or clearing show up as
	// differences at the next flush.
	BuiltHeights = ShapedHeights;
	BuiltPaint = StampPaint;
	BuiltCleared = ScatterCleared;
}
