#pragma once

// The collision world's broadphase: Bullet's tree, with a grid of the same leaves for queries.

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <btBulletCollisionCommon.h>

#include <unordered_map>

/**
 * Bullet's tree broadphase, with its leaves also filed in a grid that ray, sweep and box queries
 * use. A query through the tree tests every node whose box it meets; with thousands of bodies
 * spread over a world that is over a hundred nodes even for one short vertical trace, and the
 * count grows with the bodies. The grid finds the few leaves near a query in a time that does not.
 *
 * The answers are the tree's: every leaf the grid finds is put to the same test, against the same
 * leaf box, as the tree puts it to before handing a leaf to the callback, and a leaf that passes
 * it is one the tree reaches too (a node's box holds its leaves' boxes). So the callback gets the
 * same leaves, only in another order, which the world's callbacks do not depend on (their tie
 * rules pick the same hit from any order).
 *
 * Leaves are filed by their box's X and Y: each on the finest of several levels of square cells
 * whose cells are at least as wide as the box (so in at most 2 x 2 cells). Boxes wider than the
 * coarsest cells, or too far out to number their cells, are kept in a list every query tests. A
 * query that would cover more than a few cells of some level, or any query while the tree is
 * small, goes to the tree instead. Bullet's pair search (collide) would move leaves between its
 * two trees and is never run: nothing here simulates.
 */
class FGridBroadphase final : public btDbvtBroadphase
{
public:
	explicit FGridBroadphase(btOverlappingPairCache* PairCache);

	btBroadphaseProxy* createProxy(const btVector3& AabbMin, const btVector3& AabbMax, int ShapeType, void* UserPtr, int CollisionFilterGroup, int CollisionFilterMask, btDispatcher* Dispatcher) override;
	void destroyProxy(btBroadphaseProxy* Proxy, btDispatcher* Dispatcher) override;
	void setAabb(btBroadphaseProxy* Proxy, const btVector3& AabbMin, const btVector3& AabbMax, btDispatcher* Dispatcher) override;
	void rayTest(const btVector3& RayFrom, const btVector3& RayTo, btBroadphaseRayCallback& RayCallback, const btVector3& AabbMin = btVector3(0, 0, 0), const btVector3& AabbMax = btVector3(0, 0, 0)) override;
	void aabbTest(const btVector3& AabbMin, const btVector3& AabbMax, btBroadphaseAabbCallback& Callback) override;

	/** cm: the width of a cell on the finest level; each level's cells are 4 times as wide as the last's. */
	static constexpr double FinestCellSize = 6400.0;
	static constexpr int32 NumLevels = 8;
	/** A query covering more cells than this on a level goes to the tree. */
	static constexpr int32 MaxQueryCellsPerLevel = 64;
	/** With this many leaves or fewer, the tree answers: a walk through a tree this small costs less than the cell lookups. */
	static constexpr int32 MaxTreeOnlyLeaves = 128;

private:
	/**
	 * Where a leaf is filed: its level and cell range, or Level INDEX_NONE for the wide list. It
	 * follows from the leaf's box alone, and the leaf is filed again whenever that changes it, so
	 * it is worked out again rather than stored.
	 */
	struct FPlacement
	{
		int32 Level = INDEX_NONE;
		int32 X0 = 0;
		int32 Y0 = 0;
		int32 X1 = 0;
		int32 Y1 = 0;

		bool operator==(const FPlacement& Other) const = default;
	};

	/** A leaf in one of its cells, with the first cell of its range (so a query that meets several of its cells takes it once). */
	struct FCellEntry
	{
		btDbvtProxy* Proxy = nullptr;
		int32 X0 = 0;
		int32 Y0 = 0;
	};

	/** The cells of a level that a query's X-Y rectangle covers. */
	struct FCellRange
	{
		int32 X0 = 0;
		int32 Y0 = 0;
		int32 X1 = 0;
		int32 Y1 = 0;
	};

	/** Files the proxy by its leaf's current box. */
	void Place(btDbvtProxy* Proxy, const FPlacement& Placement);
	void Unplace(btDbvtProxy* Proxy, const FPlacement& Placement);
	static FPlacement PlacementOf(const btDbvtProxy* Proxy);

	/**
	 * The cells of every used level that the rectangle Min-Max covers, widened by a rounding
	 * margin; false when that is too many on some level (or the rectangle is not finite), so the
	 * tree must answer.
	 */
	bool FindCellRanges(const btVector3& Min, const btVector3& Max, FCellRange (&OutRanges)[NumLevels]) const;

	/** Whether the grid answers a query over Min-Max, finding its cells if so; false for the tree. */
	bool UsesGrid(const btVector3& Min, const btVector3& Max, FCellRange (&OutRanges)[NumLevels]) const;

	/** Calls Visit for every filed leaf in the ranges (once each) and for every wide one. */
	template <typename VisitType>
	void ForEachCandidate(const FCellRange (&Ranges)[NumLevels], VisitType&& Visit) const;

	static uint64 CellKey(int32 Level, int32 X, int32 Y);

	/** Keyed lookups only, never iterated, so the hash order is not observable. */
	std::unordered_map<uint64, TArray<FCellEntry>> Cells;
	/** Leaves too wide (or too far out) for any level; few, in no order that matters. */
	TArray<btDbvtProxy*> WideLeaves;
	int32 LeavesPerLevel[NumLevels] = {};
};
