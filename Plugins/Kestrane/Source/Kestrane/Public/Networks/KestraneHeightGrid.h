#pragma once

#include "CoreMinimal.h"

class UWorld;

/**
 * Ground heights sampled on a regular square grid, as the route search and the network planner
 * read them. Node (x, y) is element x + y * NumX and lies at Origin + (x, y) * CellSize. Plain
 * working data, never saved.
 */
struct KESTRANE_API FKestraneHeightGrid
{
	/** World X and Y of node (0, 0), cm. */
	FVector2D Origin = FVector2D::ZeroVector;
	/** Distance between neighbouring nodes, cm. */
	float CellSize = 0.0f;
	/** Node counts per axis: at least 2 each once built, 0 when the box could not be sampled. */
	int32 NumX = 0;
	int32 NumY = 0;
	/** Ground height of every node, row by row, cm. */
	TArray<float> Heights;
	/** The ground chain answered for the node. */
	TArray<bool> bValid;

	/** Smallest cell a grid is built with, cm. */
	static constexpr float MinCellSize = 50.0f;
	/** Each coarsening step multiplies the cell by this until the box fits MaxCells per axis. */
	static constexpr float CellGrowth = 1.25f;

	/**
	 * Samples the box from Min to Max (X, Y, cm) with a cell of max(RequestedCellSize, 50) cm,
	 * coarsened by 1.25 while more than MaxCells cells span an axis, through one batch of
	 * QueryGroundHeights. A box or cell that is not finite, or MaxCells below 1, leaves the grid
	 * empty (NumX = NumY = 0).
	 */
	void Build(UWorld* World, const FVector2D& Min, const FVector2D& Max, float RequestedCellSize, int32 MaxCells);

	/** Bilinear height at a 2D point, clamped to the grid; the valid flags are not read. 0 for an empty grid. */
	float HeightAt(const FVector2D& Point) const;

	/** NumX and NumY are at least 2 and Heights and bValid hold one entry per node. */
	bool IsConsistent() const;

	/** The node nearest a 2D point (rounded half up per axis), clamped to the grid. */
	FIntPoint NearestNode(const FVector2D& Point) const;

	/** World X and Y of a node. */
	FVector2D NodePosition(int32 X, int32 Y) const { return Origin + FVector2D(X * CellSize, Y * CellSize); }

	int32 NodeIndex(int32 X, int32 Y) const { return X + Y * NumX; }
};
