#include "GridBroadphase.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
	/** Cell numbers stay within +-2^28, so two of them and a level pack into one key. */
	constexpr double MaxCellIndex = double(1 << 28);

	constexpr double CellSizeOf(int32 Level)
	{
		return FGridBroadphase::FinestCellSize * double(int64(1) << (2 * Level));
	}

	/** 1 / cell size per level: filing and queries both multiply by these, so they agree on every cell. */
	constexpr auto MakeInverseCellSizes()
	{
		std::array<double, FGridBroadphase::NumLevels> Inverse{};
		for (int32 Level = 0; Level < FGridBroadphase::NumLevels; ++Level)
		{
			Inverse[Level] = 1.0 / CellSizeOf(Level);
		}
		return Inverse;
	}

	constexpr std::array<double, FGridBroadphase::NumLevels> InverseCellSizes = MakeInverseCellSizes();

	/** The cell holding Coordinate on a level; false when it cannot be numbered. */
	bool CellOf(double Coordinate, int32 Level, int32& OutCell)
	{
		const double Cell = std::floor(Coordinate * InverseCellSizes[Level]);
		if (!(std::abs(Cell) < MaxCellIndex))
		{
			return false;
		}
		OutCell = static_cast<int32>(Cell);
		return true;
	}
}

FGridBroadphase::FGridBroadphase(btOverlappingPairCache* PairCache)
	: btDbvtBroadphase(PairCache)
{
}

uint64 FGridBroadphase::CellKey(int32 Level, int32 X, int32 Y)
{
	const uint64 Bias = uint64(1) << 28;
	return (uint64(Level) << 58) | ((uint64(int64(X) + int64(Bias)) & ((uint64(1) << 29) - 1)) << 29) | (uint64(int64(Y) + int64(Bias)) & ((uint64(1) << 29) - 1));
}

FGridBroadphase::FPlacement FGridBroadphase::PlacementOf(const btDbvtProxy* Proxy)
{
	const btDbvtVolume& Volume = Proxy->leaf->volume;
	const btVector3& Min = Volume.Mins();
	const btVector3& Max = Volume.Maxs();
	const double Extent = std::max(double(Max.x() - Min.x()), double(Max.y() - Min.y()));
	FPlacement Placement;
	for (int32 Level = 0; Level < NumLevels; ++Level)
	{
		if (!(Extent <= CellSizeOf(Level)))
		{
			continue;
		}
		if (CellOf(Min.x(), Level, Placement.X0) && CellOf(Min.y(), Level, Placement.Y0) && CellOf(Max.x(), Level, Placement.X1) && CellOf(Max.y(), Level, Placement.Y1))
		{
			Placement.Level = Level;
		}
		break;
	}
	if (Placement.Level == INDEX_NONE)
	{
		Placement = FPlacement();
	}
	return Placement;
}

void FGridBroadphase::Place(btDbvtProxy* Proxy, const FPlacement& Placement)
{
	if (Placement.Level == INDEX_NONE)
	{
		WideLeaves.Add(Proxy);
		return;
	}
	++LeavesPerLevel[Placement.Level];
	for (int32 Y = Placement.Y0; Y <= Placement.Y1; ++Y)
	{
		for (int32 X = Placement.X0; X <= Placement.X1; ++X)
		{
			Cells[CellKey(Placement.Level, X, Y)].Add(FCellEntry{Proxy, Placement.X0, Placement.Y0});
		}
	}
}

void FGridBroadphase::Unplace(btDbvtProxy* Proxy, const FPlacement& Placement)
{
	// Neither a cell's order nor the wide list's matters (see the class comment).
	const auto RemoveFrom = [Proxy](auto& Entries, auto ProxyOf)
	{
		for (int32 Index = 0; Index < Entries.Num(); ++Index)
		{
			if (ProxyOf(Entries[Index]) == Proxy)
			{
				Entries[Index] = Entries.Last();
				Entries.Pop();
				return;
			}
		}
	};
	if (Placement.Level == INDEX_NONE)
	{
		RemoveFrom(WideLeaves, [](btDbvtProxy* Entry) { return Entry; });
		return;
	}
	--LeavesPerLevel[Placement.Level];
	for (int32 Y = Placement.Y0; Y <= Placement.Y1; ++Y)
	{
		for (int32 X = Placement.X0; X <= Placement.X1; ++X)
		{
			const auto Cell = Cells.find(CellKey(Placement.Level, X, Y));
			RemoveFrom(Cell->second, [](const FCellEntry& Entry) { return Entry.Proxy; });
			if (Cell->second.IsEmpty())
			{
				Cells.erase(Cell);
			}
		}
	}
}

btBroadphaseProxy* FGridBroadphase::createProxy(const btVector3& AabbMin, const btVector3& AabbMax, int ShapeType, void* UserPtr, int CollisionFilterGroup, int CollisionFilterMask, btDispatcher* Dispatcher)
{
	btDbvtProxy* const Proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(AabbMin, AabbMax, ShapeType, UserPtr, CollisionFilterGroup, CollisionFilterMask, Dispatcher));
	Place(Proxy, PlacementOf(Proxy));
	return Proxy;
}

void FGridBroadphase::destroyProxy(btBroadphaseProxy* Proxy, btDispatcher* Dispatcher)
{
	btDbvtProxy* const DbvtProxy = static_cast<btDbvtProxy*>(Proxy);
	Unplace(DbvtProxy, PlacementOf(DbvtProxy));
	btDbvtBroadphase::destroyProxy(Proxy, Dispatcher);
}

void FGridBroadphase::setAabb(btBroadphaseProxy* Proxy, const btVector3& AabbMin, const btVector3& AabbMax, btDispatcher* Dispatcher)
{
	btDbvtProxy* const DbvtProxy = static_cast<btDbvtProxy*>(Proxy);
	const FPlacement Was = PlacementOf(DbvtProxy);
	btDbvtBroadphase::setAabb(Proxy, AabbMin, AabbMax, Dispatcher);
	// The tree may have widened the leaf's box, or kept it; the grid files whatever box it has now.
	const FPlacement Now = PlacementOf(DbvtProxy);
	if (!(Now == Was))
	{
		Unplace(DbvtProxy, Was);
		Place(DbvtProxy, Now);
	}
}

bool FGridBroadphase::FindCellRanges(const btVector3& Min, const btVector3& Max, FCellRange (&OutRanges)[NumLevels]) const
{
	// The tree's tests round (a slanted ray's slab test by a few ulps of the numbers in it), so
	// the rectangle is widened by far more than that: a leaf the tree would pass is always met.
	const double Magnitude = std::max({std::abs(double(Min.x())), std::abs(double(Min.y())), std::abs(double(Max.x())), std::abs(double(Max.y()))});
	const double Margin = 1.0 + 1e-6 * Magnitude;
	for (int32 Level = 0; Level < NumLevels; ++Level)
	{
		FCellRange& Range = OutRanges[Level];
		if (LeavesPerLevel[Level] == 0)
		{
			Range = FCellRange{0, 0, -1, -1};
			continue;
		}
		if (!CellOf(Min.x() - Margin, Level, Range.X0) || !CellOf(Min.y() - Margin, Level, Range.Y0) || !CellOf(Max.x() + Margin, Level, Range.X1) || !CellOf(Max.y() + Margin, Level, Range.Y1))
		{
			return false;
		}
		if ((int64(Range.X1) - Range.X0 + 1) * (int64(Range.Y1) - Range.Y0 + 1) > MaxQueryCellsPerLevel)
		{
			return false;
		}
	}
	return true;
}

bool FGridBroadphase::UsesGrid(const btVector3& Min, const btVector3& Max, FCellRange (&OutRanges)[NumLevels]) const
{
	return m_sets[0].m_leaves + m_sets[1].m_leaves > MaxTreeOnlyLeaves && FindCellRanges(Min, Max, OutRanges);
}

template <typename VisitType>
void FGridBroadphase::ForEachCandidate(const FCellRange (&Ranges)[NumLevels], VisitType&& Visit) const
{
	for (int32 Level = 0; Level < NumLevels; ++Level)
	{
		const FCellRange& Range = Ranges[Level];
		for (int32 Y = Range.Y0; Y <= Range.Y1; ++Y)
		{
			for (int32 X = Range.X0; X <= Range.X1; ++X)
			{
				const auto Cell = Cells.find(CellKey(Level, X, Y));
				if (Cell == Cells.end())
				{
					continue;
				}
				for (const FCellEntry& Entry : Cell->second)
				{
					// A leaf in several of the covered cells is taken in the first of them.
					if (X == std::max(Entry.X0, Range.X0) && Y == std::max(Entry.Y0, Range.Y0))
					{
						Visit(Entry.Proxy);
					}
				}
			}
		}
	}
	for (btDbvtProxy* const Proxy : WideLeaves)
	{
		Visit(Proxy);
	}
}

void FGridBroadphase::rayTest(const btVector3& RayFrom, const btVector3& RayTo, btBroadphaseRayCallback& RayCallback, const btVector3& AabbMin, const btVector3& AabbMax)
{
	// The leaves whose boxes, widened by the swept box AabbMin-AabbMax, the ray meets: those lie
	// in the rectangle the box sweeps.
	const btVector3 Min = btVector3(std::min(RayFrom.x(), RayTo.x()), std::min(RayFrom.y(), RayTo.y()), 0.0) + AabbMin;
	const btVector3 Max = btVector3(std::max(RayFrom.x(), RayTo.x()), std::max(RayFrom.y(), RayTo.y()), 0.0) + AabbMax;
	FCellRange Ranges[NumLevels];
	if (!UsesGrid(Min, Max, Ranges))
	{
		btDbvtBroadphase::rayTest(RayFrom, RayTo, RayCallback, AabbMin, AabbMax);
		return;
	}
	ForEachCandidate(Ranges, [&](btDbvtProxy* Proxy)
	{
		// The tree's own test of a node (btDbvt::rayTestInternal), on the leaf.
		const btDbvtVolume& Volume = Proxy->leaf->volume;
		const btVector3 Bounds[2] = {Volume.Mins() - AabbMax, Volume.Maxs() - AabbMin};
		btScalar TMin = 1.0;
		if (btRayAabb2(RayFrom, RayCallback.m_rayDirectionInverse, RayCallback.m_signs, Bounds, TMin, 0.0, RayCallback.m_lambda_max))
		{
			RayCallback.process(Proxy);
		}
	});
}

void FGridBroadphase::aabbTest(const btVector3& AabbMin, const btVector3& AabbMax, btBroadphaseAabbCallback& Callback)
{
	FCellRange Ranges[NumLevels];
	if (!UsesGrid(AabbMin, AabbMax, Ranges))
	{
		btDbvtBroadphase::aabbTest(AabbMin, AabbMax, Callback);
		return;
	}
	const btDbvtVolume Bounds = btDbvtVolume::FromMM(AabbMin, AabbMax);
	ForEachCandidate(Ranges, [&](btDbvtProxy* Proxy)
	{
		// The tree's own test of a node (btDbvt::collideTV), on the leaf.
		if (Intersect(Proxy->leaf->volume, Bounds))
		{
			Callback.process(Proxy);
		}
	});
}
