#include "Networks/KestraneRouteSearch.h"

#include "EngineTestFixture.h"
#include "KestraneTestFieldGround.h"
#include "Networks/KestraneHeightGrid.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1e-3f;

	/** A grid of NumX x NumY nodes CellSize apart from the origin; Height gives each node's height, or false for no ground. */
	FKestraneHeightGrid MakeGrid(int32 NumX, int32 NumY, float CellSize, TFunctionRef<bool(int32 X, int32 Y, float& OutHeight)> Height)
	{
		FKestraneHeightGrid Grid;
		Grid.CellSize = CellSize;
		Grid.NumX = NumX;
		Grid.NumY = NumY;
		for (int32 Y = 0; Y < NumY; ++Y)
		{
			for (int32 X = 0; X < NumX; ++X)
			{
				float Z = 0.0f;
				Grid.bValid.Add(Height(X, Y, Z));
				Grid.Heights.Add(Z);
			}
		}
		return Grid;
	}

	FKestraneHeightGrid MakeFlatGrid(int32 NumX, int32 NumY, float CellSize)
	{
		return MakeGrid(NumX, NumY, CellSize, [](int32, int32, float& OutHeight) { OutHeight = 0.0f; return true; });
	}

	float MaxOffsetFromRow(const FKestraneRoute& Route, float Y)
	{
		float Offset = 0.0f;
		for (const FVector& Point : Route.Points)
		{
			Offset = FMath::Max(Offset, FMath::Abs(Point.Y - Y));
		}
		return Offset;
	}
}

TEST(FindRouteOnGridTest, FlatGroundAlongARowIsTheStraightLine)
{
	const FKestraneHeightGrid Grid = MakeFlatGrid(30, 10, 100.0f);
	FKestraneRouteSettings Settings;
	FKestraneRoute Route;

	EXPECT_TRUE(FindRouteOnGrid(Grid, FVector2D(210.0f, 480.0f), FVector2D(2790.0f, 480.0f), Settings, 0.0f, Route));
	// The node line is simplified to its ends, then split into ceil(0.4 x 2580 / 100) = 11 steps.
	ASSERT_EQ(Route.Points.Num(), 12);
	EXPECT_EQ(Route.Points[0], FVector(210.0f, 480.0f, 0.0f)) << "the ends are the given points";
	EXPECT_EQ(Route.Points.Last(), FVector(2790.0f, 480.0f, 0.0f));
	EXPECT_NEAR(MaxOffsetFromRow(Route, 480.0f), 0.0f, Tolerance);
	EXPECT_NEAR(Route.Points[1].X, 210.0f + 2580.0f / 11.0f, Tolerance);
	EXPECT_NEAR(Route.Length, 2580.0f, Tolerance);
	EXPECT_EQ(Route.Switchbacks, 0);
	EXPECT_EQ(Route.SteepestGroundGradePercent, 0.0f);
	EXPECT_EQ(Route.SteepestGradePercent, 0.0f);
	EXPECT_EQ(Route.WaterLength, 0.0f);
}

TEST(FindRouteOnGridTest, EqualCostLinesAreDecidedByTheHeapsTieRule)
{
	// From node (0, 0) to node (1, 3) on flat ground, a straight step then a knight step costs
	// exactly what the knight step then the straight step costs. The heap's pops, with the right
	// child taken on equal priorities, close the state through (0, 1) first.
	const FKestraneHeightGrid Grid = MakeFlatGrid(8, 6, 100.0f);
	FKestraneRouteSettings Settings;
	Settings.Simplify = 0.001f;
	FKestraneRoute Route;

	ASSERT_TRUE(FindRouteOnGrid(Grid, FVector2D(0.0f, 0.0f), FVector2D(100.0f, 300.0f), Settings, 0.0f, Route));
	ASSERT_EQ(Route.Points.Num(), 3);
	EXPECT_EQ(FVector2D(Route.Points[1]), FVector2D(0.0f, 100.0f));
}

TEST(FindRouteOnGridTest, WithoutAPathTheRouteIsTheResampledStraightLine)
{
	const FKestraneHeightGrid Grid = MakeFlatGrid(30, 10, 100.0f);
	FKestraneRouteSettings Settings;
	struct FCase
	{
		const char* Name;
		FVector2D End;
		FIntPoint MaxCell;
		int32 ExpectedPoints;
	};
	const FCase Cases[] = {
		// Both ends round to node (2, 5): one step of ceil(0.4 x 40 / 100) = 1.
		{ "same node", FVector2D(240.0f, 520.0f), FIntPoint(29, 9), 2 },
		// The bounds keep every step short of the goal, so the heap runs empty: ceil(0.4 x 2600 / 100) = 11 steps.
		{ "goal out of bounds", FVector2D(2800.0f, 500.0f), FIntPoint(20, 9), 12 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneRoute Route;
		EXPECT_FALSE(FindRouteOnGrid(Grid, FVector2D(200.0f, 500.0f), Case.End, Settings, 0.0f, Route, FIntPoint(0, 0), Case.MaxCell));
		EXPECT_FALSE(Route.bFound);
		ASSERT_EQ(Route.Points.Num(), Case.ExpectedPoints);
		EXPECT_EQ(FVector2D(Route.Points[0]), FVector2D(200.0f, 500.0f));
		EXPECT_EQ(FVector2D(Route.Points.Last()), Case.End);
		EXPECT_NEAR(Route.Length, (Case.End - FVector2D(200.0f, 500.0f)).Size(), Tolerance);
	}
}

TEST(FindRouteOnGridTest, InconsistentGridsGiveNoPoints)
{
	FKestraneHeightGrid Narrow = MakeFlatGrid(1, 10, 100.0f);
	FKestraneHeightGrid Short = MakeFlatGrid(10, 10, 100.0f);
	Short.Heights.Pop();
	FKestraneRoute Route;
	Route.Points.Add(FVector::ZeroVector);
	Route.bFound = true;
	for (const FKestraneHeightGrid* Grid : { &Narrow, &Short })
	{
		EXPECT_FALSE(FindRouteOnGrid(*Grid, FVector2D(0.0f, 0.0f), FVector2D(0.0f, 900.0f), FKestraneRouteSettings(), 0.0f, Route));
		EXPECT_EQ(Route.Points.Num(), 0);
		EXPECT_FALSE(Route.bFound);
	}
}

TEST(FindRouteOnGridTest, WaterAndGroundlessNodesAreDetouredWhenTheyCostMore)
{
	// A 30 x 20 grid of 1 m cells, dry at 0; a patch of nodes x 10..20, y 0..12 is either a lake
	// bed at -10 under a water level of -5 or has no ground. The line from (200, 500) to
	// (2800, 500) would step onto 11 nodes of it; going round its north end costs about 9 m more.
	enum class EPatch { Lake, NoGround };
	struct FCase
	{
		const char* Name;
		EPatch Patch;
		bool bAvoidWater;
		float WaterCost;
		bool bExpectDetour;
		int32 ExpectedWaterPoints;
	};
	const FCase Cases[] = {
		{ "lake avoided", EPatch::Lake, true, 8.0f, true, 0 },
		// Without extra cost the straight line is shorter; its points 4 to 7 of 12 lie over water.
		{ "lake crossed when water is free", EPatch::Lake, true, 1.0f, false, 4 },
		{ "lake ignored", EPatch::Lake, false, 8.0f, false, 0 },
		{ "no ground is wet anyway", EPatch::NoGround, false, 8.0f, true, 0 },
	};
	constexpr float WaterLevel = -5.0f;
	constexpr float StepLength = 2600.0f / 11.0f;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FKestraneHeightGrid Grid = MakeGrid(30, 20, 100.0f, [&Case](int32 X, int32 Y, float& OutHeight)
		{
			const bool bInPatch = X >= 10 && X <= 20 && Y <= 12;
			OutHeight = bInPatch && Case.Patch == EPatch::Lake ? -10.0f : 0.0f;
			return !(bInPatch && Case.Patch == EPatch::NoGround);
		});
		FKestraneRouteSettings Settings;
		Settings.bAvoidWater = Case.bAvoidWater;
		Settings.WaterCost = Case.WaterCost;
		// Neither smoothing nor the grade limit moves the heights, so the raised water points show.
		Settings.HeightSmoothing = 0.0f;
		Settings.MaxGradePercent = 50.0f;
		FKestraneRoute Route;

		EXPECT_TRUE(FindRouteOnGrid(Grid, FVector2D(200.0f, 500.0f), FVector2D(2800.0f, 500.0f), Settings, WaterLevel, Route));
		if (Case.bExpectDetour)
		{
			EXPECT_GT(MaxOffsetFromRow(Route, 500.0f), 750.0f) << "round the patch, whose north edge is at y = 1200";
		}
		else
		{
			EXPECT_NEAR(MaxOffsetFromRow(Route, 500.0f), 0.0f, Tolerance);
		}
		EXPECT_NEAR(Route.WaterLength, Case.ExpectedWaterPoints * StepLength, 0.01f);
		if (Case.bAvoidWater)
		{
			int32 WaterPoints = 0;
			for (const FVector& Point : Route.Points)
			{
				WaterPoints += FMath::IsNearlyEqual(Point.Z, WaterLevel + 50.0f, Tolerance) ? 1 : 0;
				const bool bDry = Point.Z >= WaterLevel && Point.Z <= 0.0f;
				EXPECT_TRUE(bDry || FMath::IsNearlyEqual(Point.Z, WaterLevel + 50.0f, Tolerance)) << "on the ground, or 50 cm above the water";
			}
			EXPECT_EQ(WaterPoints, Case.ExpectedWaterPoints);
		}
	}
}

TEST(FindRouteOnGridTest, SlopesBeyondTheGradeLimitAreClimbedBySwitchbacks)
{
	// Ground rising 15 % northwards; the ends are 30 m apart and 4.5 m apart in height. Only the
	// knight steps across the slope (6.7 %) stay under a 10 % limit, and 60 cells of them do not
	// fit the 40 cell wide grid without turning back.
	const FKestraneHeightGrid Grid = MakeGrid(40, 40, 100.0f, [](int32, int32 Y, float& OutHeight) { OutHeight = 15.0f * Y; return true; });
	const FVector2D Start(2000.0f, 500.0f);
	const FVector2D End(2000.0f, 3500.0f);
	struct FCase
	{
		const char* Name;
		float MaxGradePercent;
		bool bExpectWinding;
	};
	const FCase Cases[] = {
		{ "steep limit goes straight up", 50.0f, false },
		{ "10 % limit winds", 10.0f, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneRouteSettings Settings;
		Settings.MaxGradePercent = Case.MaxGradePercent;
		FKestraneRoute Route;
		EXPECT_TRUE(FindRouteOnGrid(Grid, Start, End, Settings, -1e30f, Route));
		EXPECT_NEAR(Route.Points[0].Z, 75.0f, Tolerance);
		EXPECT_NEAR(Route.Points.Last().Z, 525.0f, Tolerance);
		if (Case.bExpectWinding)
		{
			EXPECT_GE(Route.Switchbacks, 1);
			EXPECT_GT(Route.Length, 6000.0f);
			EXPECT_LE(Route.SteepestGradePercent, 10.0f + 0.01f);
		}
		else
		{
			EXPECT_EQ(Route.Switchbacks, 0);
			EXPECT_NEAR(Route.Length, 3000.0f, Tolerance);
			EXPECT_NEAR(Route.SteepestGroundGradePercent, 15.0f, 0.01f);
		}
	}
}

TEST(FindRouteOnGridTest, GradeLimitsOfOnePercentOrLessSearchAtOnePercent)
{
	// A 0.5 % slope: within one percent, so the route is straight; a limit of 0 taken as it stands
	// would make every step infinitely dear and find nothing.
	const FKestraneHeightGrid Grid = MakeGrid(30, 10, 100.0f, [](int32 X, int32, float& OutHeight) { OutHeight = 0.5f * X; return true; });
	for (const float Limit : { 1.0f, 0.0f, -5.0f })
	{
		SCOPED_TRACE(Limit);
		FKestraneRouteSettings Settings;
		Settings.MaxGradePercent = Limit;
		FKestraneRoute Route;
		EXPECT_TRUE(FindRouteOnGrid(Grid, FVector2D(200.0f, 500.0f), FVector2D(2800.0f, 500.0f), Settings, -1e30f, Route));
		EXPECT_NEAR(MaxOffsetFromRow(Route, 500.0f), 0.0f, Tolerance);
		EXPECT_NEAR(Route.SteepestGradePercent, 0.5f, 0.01f);
	}
}

class FindTerrainRouteTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		Spawn<AKestraneTestFieldGround>();
	}
};

TEST_F(FindTerrainRouteTest, EndsNearTheGroundAreBlendedIntoTheGivenHeights)
{
	// Flat ground at 0; 100 m apart, resampled into 6 steps of 1666.7 cm. Raised ends are reached
	// over a quarter of the length (2500 cm), so the first and last steps climb 40 %.
	struct FCase
	{
		const char* Name;
		float EndHeight;
		float ExpectedEndZ;
		float ExpectedGradePercent;
	};
	const FCase Cases[] = {
		{ "10 m above", 1000.0f, 1000.0f, 40.0f },
		{ "50 m above is too far", 5000.0f, 0.0f, 0.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestraneRoute Route;
		EXPECT_TRUE(FindTerrainRoute(World, FVector(0.0f, 0.0f, Case.EndHeight), FVector(10000.0f, 0.0f, Case.EndHeight), FKestraneRouteSettings(), Route));
		ASSERT_EQ(Route.Points.Num(), 7);
		EXPECT_EQ(Route.Points[0].Z, Case.ExpectedEndZ);
		EXPECT_EQ(Route.Points.Last().Z, Case.ExpectedEndZ);
		EXPECT_NEAR(Route.Points[1].Z, Case.ExpectedEndZ / 3.0f, 0.01f);
		EXPECT_NEAR(Route.Points[3].Z, 0.0f, Tolerance);
		EXPECT_NEAR(Route.SteepestGradePercent, Case.ExpectedGradePercent, 0.01f) << "reported as laid, after the blend";
		EXPECT_EQ(Route.SteepestGroundGradePercent, 0.0f);
	}
}

TEST_F(FindTerrainRouteTest, WaterLevelComesFromTheSettingsWhenOverridden)
{
	// Without an outside terrain the ground chain reports no water; overridden at 1 m, all is water.
	struct FCase
	{
		bool bOverride;
		float ExpectedZ;
		float ExpectedWaterLength;
	};
	for (const FCase& Case : { FCase{ false, 0.0f, 0.0f }, FCase{ true, 150.0f, 10000.0f } })
	{
		SCOPED_TRACE(Case.bOverride);
		FKestraneRouteSettings Settings;
		Settings.bOverrideWaterLevel = Case.bOverride;
		Settings.WaterLevel = 100.0f;
		FKestraneRoute Route;
		EXPECT_TRUE(FindTerrainRoute(World, FVector(0.0f, 0.0f, Case.ExpectedZ), FVector(10000.0f, 0.0f, Case.ExpectedZ), Settings, Route));
		EXPECT_NEAR(Route.WaterLength, Case.ExpectedWaterLength, 0.01f);
		EXPECT_NEAR(Route.Points[3].Z, Case.ExpectedZ, Tolerance);
	}
}

TEST_F(FindTerrainRouteTest, WithoutAWorldTheRouteIsEmpty)
{
	FKestraneRoute Route;
	Route.Points.Add(FVector::ZeroVector);
	Route.Length = 5.0f;
	EXPECT_FALSE(FindTerrainRoute(nullptr, FVector::ZeroVector, FVector(10000.0f, 0.0f, 0.0f), FKestraneRouteSettings(), Route));
	EXPECT_EQ(Route.Points.Num(), 0);
	EXPECT_EQ(Route.Length, 0.0f);
}
