#include "Road/KestraneRoad.h"

#include "Editor/KestraneEditorHooks.h"
#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"

namespace
{
	/** Side of a ground cache cell, cm. */
	constexpr float GroundCacheCellSize = 100.0f;

	/** The cache cell of a point: its X and Y rounded to the nearest whole metre. */
	FIntPoint GetGroundCacheCell(const FVector2D& Point)
	{
		return FIntPoint(FMath::FloorToInt(Point.X / GroundCacheCellSize + 0.5f), FMath::FloorToInt(Point.Y / GroundCacheCellSize + 0.5f));
	}
}

void AKestraneRoad::QueryGround(const TArray<FVector2D>& Points, TArray<float>& OutHeights, TArray<bool>& OutFound)
{
	OutHeights.SetNumZeroed(Points.Num());
	OutFound.SetNumZeroed(Points.Num());
	UWorld* const World = GetWorld();
	if (!World)
	{
		return;
	}
	const bool bEditorWorld = !World->IsGameWorld();

	// Points the editor hook answers are final: the cache neither gives nor keeps their heights.
	if (bEditorWorld && FKestraneEditorHooks::GroundHeightHook)
	{
		FKestraneEditorHooks::GroundHeightHook(World, Points, OutHeights, OutFound);
		OutHeights.SetNumZeroed(Points.Num());
		OutFound.SetNumZeroed(Points.Num());
	}

	// In editor worlds the cache becomes exactly the cells this call read or measured, so it
	// follows the road instead of keeping every place the road ever covered.
	TMap<FIntPoint, float> NewCache;
	TArray<FVector2D> MissedPoints;
	TArray<int32> MissedIndices;
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		if (OutFound[Index])
		{
			continue;
		}
		const FIntPoint Cell = GetGroundCacheCell(Points[Index]);
		if (const float* Cached = GroundCache.Find(Cell))
		{
			OutHeights[Index] = *Cached;
			OutFound[Index] = true;
			NewCache.Add(Cell, *Cached);
		}
		else
		{
			MissedPoints.Add(Points[Index]);
			MissedIndices.Add(Index);
		}
	}

	if (MissedPoints.Num() > 0)
	{
		TArray<float> MissedHeights;
		TArray<bool> MissedFound;
		QueryGroundHeights(World, MissedPoints, MissedHeights, MissedFound);
		for (int32 Miss = 0; Miss < MissedPoints.Num(); ++Miss)
		{
			if (!MissedFound[Miss])
			{
				continue;
			}
			const int32 Index = MissedIndices[Miss];
			OutHeights[Index] = MissedHeights[Miss];
			OutFound[Index] = true;
			NewCache.Add(GetGroundCacheCell(MissedPoints[Miss]), MissedHeights[Miss]);
		}
	}
	if (bEditorWorld)
	{
		GroundCache = MoveTemp(NewCache);
	}
}
