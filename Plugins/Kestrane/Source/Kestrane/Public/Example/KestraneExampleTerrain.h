#pragma once

#include "CoreMinimal.h"
#include "Example/KestraneExampleScatter.h"
#include "Example/KestraneScatterInstance.h"
#include "Example/KestraneShaperStamps.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "KestraneExampleTerrain.generated.h"

class UHierarchicalInstancedStaticMeshComponent;
class UMaterialInterface;
class UProceduralMeshComponent;

/**
 * The example maps' procedural ground: a square height field of seeded fractal hills with a raised
 * rim, drawn as a grid of procedural mesh chunks with collision and strewn with instanced scatter.
 * As a ground target it flattens its shaped heights towards the stamps it is handed, paints and
 * clears scatter under them and rebuilds only the chunks that changed, one tick later; it answers
 * height queries from its unshaped heights, so a road's stamps never feed back into its own
 * heights. Shapes on network clients too.
 *
 * Everything is in the actor's local XY frame: the grid's corner vertex sits at the actor location,
 * X grows with the column and Y with the row. Heights, stamps and queries use only the actor's
 * translation; the components follow its full transform. The grid (vertex count and cell size)
 * is fixed when the heights are built, at construction and BeginPlay; later edits of Cells or
 * CellSize take effect at the next construction. Never ticks.
 */
UCLASS()
class KESTRANE_API AKestraneExampleTerrain : public AActor, public IKestraneGroundTarget
{
	GENERATED_BODY()

public:
	AKestraneExampleTerrain();

	/** Seed of all noise and scatter. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	int32 TerrainSeed = 1;

	/** Cells per side; the grid has Cells + 1 vertices per side. Below 1 there is no ground. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	int32 Cells = 256;

	/** Side of one cell, cm. 0 or less: no ground. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	float CellSize = 300.0f;

	/** Cells per side of one mesh chunk; below 8 acts as 8, above Cells as Cells. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	int32 ChunkCells = 64;

	/** Amplitude of the noise hills, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	float HillHeight = 1500.0f;

	/** Horizontal scale of the noise hills, cm; 0 gives no hills. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	float HillSize = 16000.0f;

	/** Height of the raised rim, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	float RimHeight = 3500.0f;

	/** How far below a stamp's height the ground is flattened, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	float GroundClearance = 60.0f;

	/** Material of every chunk; none keeps the default. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	UMaterialInterface* Material = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Terrain")
	TArray<FKestraneExampleScatter> Scatter;

	/** The chunk components, row-major by chunk. */
	UPROPERTY(Transient)
	TArray<UProceduralMeshComponent*> Chunks;

	/** One per scatter layer. */
	UPROPERTY(Transient)
	TArray<UHierarchicalInstancedStaticMeshComponent*> ScatterComponents;

	/** Applies pending shape changes now: recomputes the shaped ground, rebuilds the chunks that changed and the scatter. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void FlushShape();

	/** CRC-32 of the shaped heights (each rounded to an int32) after a flush; 0 without ground. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	int32 GetHeightHash();

	/** The shaped ground height at a world XY; outside the square the edge heights continue. The actor's Z before the heights exist. */
	UFUNCTION(BlueprintPure, Category = "Kestrane|Example")
	float GetShapedHeightAt(FVector WorldLocation) const;

	/** Stamps held, summed over all shapers (destroyed ones included until a removal prunes them). */
	UFUNCTION(BlueprintPure, Category = "Kestrane|Example")
	int32 GetStampCount() const;

	/** See AActor::BeginPlay. Then builds the heights and flushes: a game world's chunks and scatter appear here. */
	virtual void BeginPlay() override;

	/** See AActor::OnConstruction. Rebuilds the unshaped data from the properties (stamps survive) and, outside game worlds, flushes. */
	virtual void OnConstruction(const FTransform& Transform) override;

	/** True: the terrain shapes on network clients too. */
	virtual bool ShouldShapeKestraneGroundOnClients_Implementation() override;
	/** Removes Shaper's entry and every entry whose shaper no longer exists; a flush follows next tick when any went. */
	virtual void RemoveKestraneStamps_Implementation(UObject* Shaper) override;
	/** Replaces Shaper's list (or appends one, in order of first application); a flush follows next tick. */
	virtual void ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps) override;
	/** The unshaped height within the square (its edges included); false outside it. */
	virtual bool GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight) override;

	// Working data, not saved. Per-vertex arrays are row-major: index = row * GridSize + column.

	/** The base heights, noise mask and scatter lists exist. */
	bool bHeightsBuilt = false;
	/** The shaped ground must be recomputed at the next flush. */
	bool bShapeDirty = true;
	/** A next-tick flush is already scheduled. */
	bool bFlushQueued = false;
	/** Vertices per side, Cells + 1 when the heights were built; 0 when there is no ground. */
	int32 GridSize = 0;
	/** CellSize when the heights were built, cm. */
	float GridCellSize = 0.0f;
	/** Unshaped local heights, cm. */
	TArray<float> BaseHeights;
	/** Heights after the stamps, cm. */
	TArray<float> ShapedHeights;
	/** ShapedHeights as the chunks show them (last flush). */
	TArray<float> BuiltHeights;
	/** Flush scratch: the smallest distance / radius of a stamp seen per vertex. */
	TArray<float> StampNearest;
	/** Paint weight 0 to 0.7 under and around stamps. */
	TArray<float> StampPaint;
	/** StampPaint as the chunks show it. */
	TArray<float> BuiltPaint;
	/** 1 where a stamp clears scatter. */
	TArray<uint8> ScatterCleared;
	/** ScatterCleared as the scatter shows it. */
	TArray<uint8> BuiltCleared;
	/** 0 to 1 noise on a 70 m scale, shown as the green vertex colour. */
	TArray<float> NoiseMask;
	/** Per shaper that applied stamps, in order of first application. */
	TArray<FKestraneShaperStamps> ShaperStamps;
	/** Candidate instances, one list per Scatter layer. */
	TArray<TArray<FKestraneScatterInstance>> ScatterInstances;

	/** Bilinear sample of one per-vertex height array at local (X, Y), clamped into the square; 0 without ground or for an array of the wrong size. */
	float SampleHeight(const TArray<float>& Heights, float X, float Y) const;

private:
	/** Builds the unshaped data once, until the next construction. */
	void EnsureHeights();
	void BuildBaseHeights();
	void BuildScatterInstances();

	/** Flags the shape and schedules one flush for the next tick. */
	void MarkShapeDirty();
	void OnFlushTimer();

	/** Shaped data back to the base, then every stamp in order. */
	void ResetShapedData();
	void ApplyStampPass();
	void ApplyStamp(const FKestraneGroundStamp& Stamp, const FVector& Origin);

	// Presentation (KestraneExampleTerrainChunks.cpp).
	void UpdatePresentation();
	void EnsureChunkComponents();
	void DestroyChunkComponents();
	bool IsChunkUnchanged(int32 X0, int32 X1, int32 Y0, int32 Y1) const;
	void BuildChunk(UProceduralMeshComponent& Chunk, int32 X0, int32 X1, int32 Y0, int32 Y1) const;
	void RebuildScatter();
	void EnsureScatterComponents();
	void RememberShownState();

	/** Cells per side of the built grid. */
	int32 GetGridCells() const { return GridSize - 1; }
	/** Actor location, zero without a root. */
	FVector GetOrigin() const;

	/** Chunk layout the chunk components were made for: cells per chunk and chunks per side. */
	int32 ChunkLayoutCells = 0;
	int32 ChunkLayoutCount = 0;
};
