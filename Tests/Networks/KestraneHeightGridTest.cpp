/*
 * Builds height grids over a scripted ground and checks their spacing, node contents and lookups.
 * The ground actor lives in the fixture's world, and Build reaches it through that world, so a
 * test spawns it before building. Lookups then read the finished grid, and rejected boxes must
 * leave it empty yet still queryable.
 */
#include "Networks/KestraneHeightGrid.h"

#include "EngineTestFixture.h"
#include "KestraneTestFieldGround.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

class KestraneHeightGridTest : public FGameWorldTest
{
protected:
	// Field writes a height for X and Y and returns whether ground exists there.
	AKestraneTestFieldGround* SpawnGround(TFunction<bool(float, float, float&)> Field)
	{
		AKestraneTestFieldGround* Ground = Spawn<AKestraneTestFieldGround>();
		Ground->Field = MoveTemp(Field);
		return Ground;
	}
};

TEST_F(KestraneHeightGridTest, CellSizeIsRaisedToTheMinimumAndCoarsenedToFitTheCellLimit)
{
	// Nodes per axis are the cells rounded up, plus one: 1000 / 300 gives 4 cells and so 5 nodes.
	struct FCase
	{
		const char* Name;
		float Extent;
		float RequestedCell;
		float ExpectedCell;
		int32 ExpectedNodes;
	};
	const FCase Cases[] = {
		{ "below the minimum", 1000.0f, 10.0f, 50.0f, 21 },
		{ "fits as asked", 1000.0f, 300.0f, 300.0f, 5 },
		// 100 x 1.25^7: at 1.25^6 (381.47 cm) the box still spans 262 cells.
		{ "coarsened", 100000.0f, 100.0f, 476.837158f, 211 },
		{ "tiny box keeps two nodes", 10.0f, 700.0f, 700.0f, 2 },
	};
	AKestraneTestFieldGround* Ground = SpawnGround(nullptr);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// One ground serves all cases, so without this reset the first case's 441 queries would
		// count towards the second's 25.
		Ground->HeightCalls = 0;
		FKestraneHeightGrid Grid;
		Grid.Build(World, FVector2D(-500.0f, 0.0f), FVector2D(-500.0f + Case.Extent, Case.Extent), Case.RequestedCell, 255);
		EXPECT_NEAR(Grid.CellSize, Case.ExpectedCell, 1e-3f);
		EXPECT_EQ(Grid.NumX, Case.ExpectedNodes);
		EXPECT_EQ(Grid.NumY, Case.ExpectedNodes);
		EXPECT_TRUE(Grid.IsConsistent());
		EXPECT_EQ(Ground->HeightCalls, Grid.NumX * Grid.NumY) << "one ground query per node";
	}
}

TEST_F(KestraneHeightGridTest, NodesTakeTheGroundChainsHeightsAndFlagsAndInterpolateBilinearly)
{
	// A plane z = X / 10 + Y / 20 with no ground east of X = 250.
	SpawnGround([](float X, float Y, float& OutHeight)
	{
		OutHeight = X * 0.1f + Y * 0.05f;
		return X <= 250.0f;
	});
	FKestraneHeightGrid Grid;
	Grid.Build(World, FVector2D(0.0f, 0.0f), FVector2D(300.0f, 200.0f), 100.0f, 255);
	ASSERT_EQ(Grid.NumX, 4);
	ASSERT_EQ(Grid.NumY, 3);
	// Node (2, 1) lies at (200, 100): 20 + 5 = 25.
	EXPECT_NEAR(Grid.Heights[Grid.NodeIndex(2, 1)], 25.0f, 1e-4f);
	EXPECT_TRUE(Grid.bValid[Grid.NodeIndex(2, 1)]);
	EXPECT_FALSE(Grid.bValid[Grid.NodeIndex(3, 1)]) << "X = 300 has no ground";

	// Midway between four nodes, this averages 10, 20, 15 and 25.
	EXPECT_NEAR(Grid.HeightAt(FVector2D(150.0f, 50.0f)), 17.5f, 1e-4f);
	EXPECT_NEAR(Grid.HeightAt(FVector2D(-1000.0f, -1000.0f)), 0.0f, 1e-4f) << "clamped to node (0, 0)";
	EXPECT_NEAR(Grid.HeightAt(FVector2D(200.0f, 5000.0f)), 30.0f, 1e-4f) << "clamped to the last row";
	// In cells the point is (1.4999, 0.5), so X rounds down and Y up.
	EXPECT_EQ(Grid.NearestNode(FVector2D(149.99f, 50.0f)), FIntPoint(1, 1)) << "halves round up";
	// These coordinates exceed the int32 range, yet must still land on a corner node.
	EXPECT_EQ(Grid.NearestNode(FVector2D(1e30f, -1e30f)), FIntPoint(3, 0));
}

TEST_F(KestraneHeightGridTest, UnusableBoxesLeaveTheGridEmpty)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	struct FCase
	{
		const char* Name;
		FVector2D Min;
		FVector2D Max;
		float Cell;
		int32 MaxCells;
	};
	// In the overflow case both corners are finite, but their 6e38 difference exceeds the float
	// range.
	const FCase Cases[] = {
		{ "not a number", FVector2D(NaN, 0.0f), FVector2D(100.0f, 100.0f), 100.0f, 255 },
		{ "infinite corner", FVector2D(0.0f, 0.0f), FVector2D(Inf, 100.0f), 100.0f, 255 },
		{ "extent overflows", FVector2D(-3e38f, 0.0f), FVector2D(3e38f, 100.0f), 100.0f, 255 },
		{ "infinite cell", FVector2D(0.0f, 0.0f), FVector2D(100.0f, 100.0f), Inf, 255 },
		{ "no cells allowed", FVector2D(0.0f, 0.0f), FVector2D(100.0f, 100.0f), 100.0f, 0 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneHeightGrid Grid;
		Grid.Build(World, Case.Min, Case.Max, Case.Cell, Case.MaxCells);
		EXPECT_FALSE(Grid.IsConsistent());
		EXPECT_EQ(Grid.Heights.Num(), 0);
		// With no heights stored, a lookup must return zero instead of indexing the empty array.
		EXPECT_EQ(Grid.HeightAt(FVector2D(0.0f, 0.0f)), 0.0f);
	}
}
