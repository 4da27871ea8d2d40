#include "GridBroadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
	/** The leaves a query hands over, by the index each was made with, sorted. */
	std::vector<intptr_t> Sorted(std::vector<intptr_t> Leaves)
	{
		std::sort(Leaves.begin(), Leaves.end());
		return Leaves;
	}

	struct FCollectAabb final : btBroadphaseAabbCallback
	{
		bool process(const btBroadphaseProxy* Proxy) override
		{
			Leaves.push_back(reinterpret_cast<intptr_t>(Proxy->m_clientObject));
			return true;
		}

		std::vector<intptr_t> Leaves;
	};

	/** As Bullet's world sets a ray up for the broadphase. */
	struct FCollectRay final : btBroadphaseRayCallback
	{
		FCollectRay(const btVector3& From, const btVector3& To)
		{
			btVector3 Direction = To - From;
			Direction.normalize();
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				m_rayDirectionInverse[Axis] = Direction[Axis] == 0.0 ? BT_LARGE_FLOAT : 1.0 / Direction[Axis];
				m_signs[Axis] = m_rayDirectionInverse[Axis] < 0.0;
			}
			m_lambda_max = Direction.dot(To - From);
		}

		bool process(const btBroadphaseProxy* Proxy) override
		{
			Leaves.push_back(reinterpret_cast<intptr_t>(Proxy->m_clientObject));
			return true;
		}

		std::vector<intptr_t> Leaves;
	};

	/** The grid and a plain tree holding the same leaves. */
	struct FBroadphases
	{
		btNullPairCache GridPairs;
		btNullPairCache TreePairs;
		FGridBroadphase Grid{&GridPairs};
		btDbvtBroadphase Tree{&TreePairs};
		std::vector<btBroadphaseProxy*> GridProxies;
		std::vector<btBroadphaseProxy*> TreeProxies;

		FBroadphases()
		{
			Grid.m_deferedcollide = true;
			Tree.m_deferedcollide = true;
		}

		~FBroadphases()
		{
			for (size_t Index = 0; Index < GridProxies.size(); ++Index)
			{
				Remove(Index);
			}
		}

		void Add(const btVector3& Min, const btVector3& Max)
		{
			void* const Id = reinterpret_cast<void*>(static_cast<intptr_t>(GridProxies.size()));
			GridProxies.push_back(Grid.createProxy(Min, Max, BOX_SHAPE_PROXYTYPE, Id, 1, -1, nullptr));
			TreeProxies.push_back(Tree.createProxy(Min, Max, BOX_SHAPE_PROXYTYPE, Id, 1, -1, nullptr));
		}

		void Move(size_t Index, const btVector3& Min, const btVector3& Max)
		{
			Grid.setAabb(GridProxies[Index], Min, Max, nullptr);
			Tree.setAabb(TreeProxies[Index], Min, Max, nullptr);
		}

		void Remove(size_t Index)
		{
			if (GridProxies[Index])
			{
				Grid.destroyProxy(GridProxies[Index], nullptr);
				Tree.destroyProxy(TreeProxies[Index], nullptr);
				GridProxies[Index] = nullptr;
				TreeProxies[Index] = nullptr;
			}
		}

		void ExpectSameRay(const btVector3& From, const btVector3& To, const btVector3& AabbMin, const btVector3& AabbMax, const char* What)
		{
			FCollectRay FromGrid(From, To);
			FCollectRay FromTree(From, To);
			Grid.rayTest(From, To, FromGrid, AabbMin, AabbMax);
			Tree.rayTest(From, To, FromTree, AabbMin, AabbMax);
			EXPECT_EQ(Sorted(FromGrid.Leaves), Sorted(FromTree.Leaves)) << What;
			// Each leaf once.
			EXPECT_EQ(FromGrid.Leaves.size(), FromTree.Leaves.size()) << What;
			Hits += FromTree.Leaves.size();
		}

		void ExpectSameBox(const btVector3& Min, const btVector3& Max, const char* What)
		{
			FCollectAabb FromGrid;
			FCollectAabb FromTree;
			Grid.aabbTest(Min, Max, FromGrid);
			Tree.aabbTest(Min, Max, FromTree);
			EXPECT_EQ(Sorted(FromGrid.Leaves), Sorted(FromTree.Leaves)) << What;
			EXPECT_EQ(FromGrid.Leaves.size(), FromTree.Leaves.size()) << What;
			Hits += FromTree.Leaves.size();
		}

		size_t Hits = 0;
	};
}

/**
 * The grid hands every query the leaves the tree does: over boxes from 1 cm to wider than the
 * coarsest cells, on cell edges and too far out to number, after moves small and large and
 * removals, for vertical and slanted rays, long rays the tree answers, sweeps and box tests.
 */
TEST(GridBroadphaseTest, FindsTheLeavesTheTreeFinds)
{
	FBroadphases Broadphases;
	std::mt19937 Random(20270101);
	std::uniform_real_distribution<double> Unit(0.0, 1.0);
	const auto Place = [&](double Spread) { return btVector3((Unit(Random) - 0.5) * Spread, (Unit(Random) - 0.5) * Spread, (Unit(Random) - 0.5) * 2000.0); };
	const auto Size = [&] { return std::pow(10.0, Unit(Random) * 9.0); };
	const auto AddAt = [&](const btVector3& Centre, double Width, double Depth)
	{
		const btVector3 Half(0.5 * Width, 0.5 * Depth, 0.5 * std::min(Width, 500.0));
		Broadphases.Add(Centre - Half, Centre + Half);
	};

	for (int32 Index = 0; Index < 600; ++Index)
	{
		AddAt(Place(4.0e6), Size(), Size());
	}
	// On the edges of the finest cells, as wide as one, and too far out for the grid to number.
	const double Cell = FGridBroadphase::FinestCellSize;
	AddAt(btVector3(Cell, Cell, 0.0), Cell, Cell);
	AddAt(btVector3(0.5 * Cell, -0.5 * Cell, 0.0), Cell, 10.0);
	AddAt(btVector3(3.0e12, -3.0e12, 0.0), 100.0, 100.0);
	const size_t NumMade = Broadphases.GridProxies.size();

	const auto QueryAll = [&](const char* Stage)
	{
		SCOPED_TRACE(Stage);
		for (int32 Query = 0; Query < 300; ++Query)
		{
			const btVector3 At = Place(4.0e6);
			const btVector3 Up(0.0, 0.0, 2.0e6);
			Broadphases.ExpectSameRay(At + Up, At - Up, btVector3(0, 0, 0), btVector3(0, 0, 0), "vertical ray");
			const btVector3 Step(Unit(Random) * 20000.0 - 10000.0, Unit(Random) * 20000.0 - 10000.0, -5000.0);
			Broadphases.ExpectSameRay(At, At + Step, btVector3(0, 0, 0), btVector3(0, 0, 0), "slanted ray");
			Broadphases.ExpectSameRay(At, Place(4.0e6), btVector3(0, 0, 0), btVector3(0, 0, 0), "long ray");
			const btVector3 Half(40.0, 40.0, 90.0);
			Broadphases.ExpectSameRay(At, At + Step, -Half, Half, "sweep");
			Broadphases.ExpectSameBox(At, At, "point");
			Broadphases.ExpectSameBox(At - btVector3(3000, 3000, 3000), At + btVector3(3000, 3000, 3000), "box");
		}
		// Straight down the cell edge at the origin, and onto the far-out box.
		Broadphases.ExpectSameRay(btVector3(Cell, Cell, 1.0e5), btVector3(Cell, Cell, -1.0e5), btVector3(0, 0, 0), btVector3(0, 0, 0), "on a cell edge");
		Broadphases.ExpectSameRay(btVector3(3.0e12, -3.0e12, 1.0e5), btVector3(3.0e12, -3.0e12, -1.0e5), btVector3(0, 0, 0), btVector3(0, 0, 0), "far out");
	};

	QueryAll("made");
	for (size_t Index = 0; Index < NumMade; Index += 3)
	{
		const btVector3 Nudge(Unit(Random) * 10.0, 0.0, 0.0);
		btVector3 Min, Max;
		Broadphases.Tree.getAabb(Broadphases.TreeProxies[Index], Min, Max);
		if (Index % 2 == 0)
		{
			Broadphases.Move(Index, Min + Nudge, Max + Nudge);
		}
		else
		{
			const btVector3 Centre = Place(4.0e6);
			const btVector3 Half = 0.5 * btVector3(Size(), Size(), 200.0);
			Broadphases.Move(Index, Centre - Half, Centre + Half);
		}
	}
	QueryAll("moved");
	for (size_t Index = 1; Index < NumMade; Index += 4)
	{
		Broadphases.Remove(Index);
	}
	QueryAll("removed");
	// The queries met leaves, not just empty space.
	EXPECT_GT(Broadphases.Hits, 5000u);
}
