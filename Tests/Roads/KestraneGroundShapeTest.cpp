/*
 * Checks how a road's segments and polygons reshape the ground around them. A shape is filled with
 * settings, segments and polygons, then Finalize derives its reach, bounds and lookup grid, and
 * after that Evaluate gives the pull and target height at a point. MakeStamps turns the same shape
 * into round stamps and GetHash sums up what affects the ground. The last tests start one step
 * earlier, with BuildGroundShape filling the shape from a road's path samples. Changes to modes,
 * layers or geometry need a new Finalize before Evaluate can be relied on, as the derived values
 * depend on them.
 */
#include "Ground/KestraneGroundShape.h"

#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace
{
	constexpr float Tolerance = 1.e-3f;

	/** Falloff width over a 1000 cm drop with the default 35 degree side slope. */
	const float FalloffOver1000 = 1500.0f / std::tan(35.0f * 3.14159265f / 180.0f);

	// A level segment of even width; the banks keep their defaults, and tests that need a tilt set
	// them afterwards.
	FKestraneShapeSegment MakeSegment(FVector2D Start, FVector2D End, float Z, float FlatHalfWidth, float CarriagewayHalfWidth = 0.0f, bool bBridge = false)
	{
		FKestraneShapeSegment Segment;
		Segment.StartPoint = Start;
		Segment.EndPoint = End;
		Segment.StartZ = Z;
		Segment.EndZ = Z;
		Segment.StartFlatHalfWidth = FlatHalfWidth;
		Segment.EndFlatHalfWidth = FlatHalfWidth;
		Segment.StartCarriagewayHalfWidth = CarriagewayHalfWidth;
		Segment.EndCarriagewayHalfWidth = CarriagewayHalfWidth;
		Segment.bBridge = bBridge ? 1 : 0;
		return Segment;
	}

	// The corners run round the square from Min. Without Heights the outline has none of its own
	// and its points count as lying at BaseHeight.
	FKestraneShapePolygon MakeSquare(FVector2D Min, float Side, float BaseHeight, float Margin, std::initializer_list<float> Heights = {})
	{
		FKestraneShapePolygon Polygon;
		Polygon.Outline = { Min, FVector2D(Min.X + Side, Min.Y), FVector2D(Min.X + Side, Min.Y + Side), FVector2D(Min.X, Min.Y + Side) };
		Polygon.OutlineHeights = Heights;
		Polygon.BaseHeight = BaseHeight;
		Polygon.Margin = Margin;
		return Polygon;
	}

	/** A finalized shape of the given segments and polygons, with default settings unless changed. */
	FKestraneGroundShape MakeShape(std::initializer_list<FKestraneShapeSegment> Segments, std::initializer_list<FKestraneShapePolygon> Polygons = {}, EKestraneGroundMode Mode = EKestraneGroundMode::Flatten)
	{
		FKestraneGroundShape Shape;
		// The mode has to be set before Finalize, because the reach, and with it the bounds and
		// the grid, depends on it.
		Shape.Settings.Mode = Mode;
		Shape.Segments = Segments;
		Shape.Polygons = Polygons;
		Shape.Finalize();
		return Shape;
	}

	// The point's own Z is left at 0; the existing ground height goes in separately through
	// Ground. Whether Evaluate found anything is read from the result, not from its return value.
	FKestraneGroundEval EvaluateAt(const FKestraneGroundShape& Shape, float X, float Y, float Ground)
	{
		FKestraneGroundEval Result;
		Shape.Evaluate(FVector(X, Y, 0.0f), Ground, Result);
		return Result;
	}

	void ExpectNothing(const FKestraneGroundEval& Result, const char* Name)
	{
		EXPECT_EQ(Result.Weight, 0.0f) << Name;
		EXPECT_EQ(Result.TargetHeight, 0.0f) << Name;
		EXPECT_EQ(Result.CentreDistance, 0.0f) << Name;
		EXPECT_EQ(Result.EdgeDistance, 0.0f) << Name;
		EXPECT_FALSE(Result.bClearFoliageHere) << Name;
		EXPECT_FALSE(Result.bInfluenced) << Name;
		EXPECT_EQ(Result.UnderBridgeWeight, 0.0f) << Name;
		EXPECT_EQ(Result.UnderBridgeMaxHeight, 0.0f) << Name;
	}
}

// The reach is the widest of the effects in force plus 50 cm. Shaping counts with its largest
// falloff, 4000 + 50 = 4050, which can't drop below FalloffWidth: a maximum of 300 still gives 600
// + 50 = 650. Without shaping, foliage gives 200 + 50 and the paint layer 610 + 50.
TEST(KestraneGroundShapeTest, FinalizeSetsReachFromModeLayersAndFoliage)
{
	struct FCase
	{
		const char* Name;
		EKestraneGroundMode Mode;
		float MaxFalloffWidth;
		bool bClearFoliage;
		bool bPaintLayer;
		float Reach;
	};
	// The paint layer reaches 400 + 150 + 60 = 610 cm; foliage is cleared 200 cm out.
	const FCase Cases[] = {
		{ "flatten", EKestraneGroundMode::Flatten, 4000.0f, true, false, 4050.0f },
		{ "falloff wider than its maximum", EKestraneGroundMode::Flatten, 300.0f, true, false, 650.0f },
		{ "no shaping, foliage", EKestraneGroundMode::None, 4000.0f, true, false, 250.0f },
		{ "no shaping, nothing", EKestraneGroundMode::None, 4000.0f, false, false, 50.0f },
		{ "no shaping, paint layer", EKestraneGroundMode::None, 4000.0f, true, true, 660.0f },
	};
	for (const FCase& Case : Cases)
	{
		FKestraneGroundShape Shape;
		Shape.Settings.Mode = Case.Mode;
		Shape.Settings.MaxFalloffWidth = Case.MaxFalloffWidth;
		Shape.Settings.bClearFoliage = Case.bClearFoliage;
		if (Case.bPaintLayer)
		{
			// A layer with default widths is enough to widen the reach.
			Shape.PaintLayers.AddDefaulted();
		}
		Shape.Finalize();
		EXPECT_FLOAT_EQ(Shape.Reach, Case.Reach) << Case.Name;
	}
}

TEST(KestraneGroundShapeTest, FinalizeGrowsBoundsAndListsSegmentsInTheirCells)
{
	// Grown by carriageway 400 + flat 500 + reach 4050 = 4950; cells of 500 + 4050 = 4550 cm.
	const FKestraneGroundShape Shape = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 0.0f, 500.0f, 400.0f) });
	EXPECT_TRUE(Shape.Bounds.bIsValid);
	EXPECT_FLOAT_EQ(Shape.Bounds.Min.X, -4950.0f);
	EXPECT_FLOAT_EQ(Shape.Bounds.Min.Y, -4950.0f);
	EXPECT_FLOAT_EQ(Shape.Bounds.Max.X, 5950.0f);
	EXPECT_FLOAT_EQ(Shape.Bounds.Max.Y, 4950.0f);
	EXPECT_FLOAT_EQ(Shape.GridCellSize, 4550.0f);
	EXPECT_EQ(Shape.GridOrigin, Shape.Bounds.Min);
	// The bounds are 10900 by 9900 cm, which makes 2.4 by 2.2 cells, rounded up to 3 by 3.
	EXPECT_EQ(Shape.GridCellsX, 3);
	EXPECT_EQ(Shape.GridCellsY, 3);
	ASSERT_EQ(Shape.GridCells.Num(), 9);
	// The segment grown by its widths and the reach covers the whole bounds, so every cell has to
	// list it. A cell that left it out would lose its influence there.
	for (const TArray<int32>& Cell : Shape.GridCells)
	{
		EXPECT_EQ(Cell, TArray<int32>({ 0 }));
	}

	// Two segments far apart along X share no cell; a cell holding both lists them in order.
	const FKestraneGroundShape Apart = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(100, 0), 0.0f, 0.0f), MakeSegment(FVector2D(100000, 0), FVector2D(100100, 0), 0.0f, 0.0f) });
	EXPECT_EQ(Apart.GridCells[0], TArray<int32>({ 0 }));
	EXPECT_EQ(Apart.GridCells.Last(), TArray<int32>({ 1 }));
	const FKestraneGroundShape Together = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(100, 0), 0.0f, 0.0f), MakeSegment(FVector2D(100, 0), FVector2D(200, 0), 0.0f, 0.0f) });
	// The order inside a cell matters: at equal distance the earlier segment wins, so a cell must
	// not shuffle its indices.
	EXPECT_EQ(Together.GridCells[0], TArray<int32>({ 0, 1 }));
}

TEST(KestraneGroundShapeTest, ALongRoadGetsLargerCellsNotMore)
{
	// 10 km with a reach of 50: 1000 cm cells would need 1001 columns, so they double once.
	FKestraneGroundShape Shape;
	Shape.Settings.Mode = EKestraneGroundMode::None;
	Shape.Settings.bClearFoliage = false;
	Shape.Segments.Add(MakeSegment(FVector2D(0, 0), FVector2D(1000000, 0), 0.0f, 0.0f));
	Shape.Finalize();
	// The bounds are 1000100 cm long with the 50 cm added at each end. That is 1000.1 cells of
	// 1000 cm, rounded up to 1001, but 500.05 cells of 2000 cm, rounded up to 501.
	EXPECT_FLOAT_EQ(Shape.GridCellSize, 2000.0f);
	EXPECT_EQ(Shape.GridCellsX, 501);
	EXPECT_EQ(Shape.GridCellsY, 1);
}

TEST(KestraneGroundShapeTest, APolygonOnlyShapeHasNoGridAndThePolygonDecides)
{
	FKestraneGroundShape Shape;
	// An odd value put in beforehand, to show that Finalize leaves the cell size alone when there
	// are no segments to lay a grid for.
	Shape.GridCellSize = 777.0f;
	Shape.Polygons.Add(MakeSquare(FVector2D(0, 0), 2000.0f, 0.0f, 100.0f, { 100, 100, 100, 100 }));
	Shape.Finalize();
	EXPECT_EQ(Shape.GridCellsX, 0);
	EXPECT_EQ(Shape.GridCells.Num(), 0);
	EXPECT_FLOAT_EQ(Shape.GridCellSize, 777.0f);

	FKestraneGroundEval Result;
	float Distance = 0.0f;
	// The point lies in the middle of the square, yet the segment search finds nothing: polygons
	// are handled apart from it and need no grid.
	EXPECT_FALSE(Shape.EvaluateSegments(FVector(1000, 1000, 0), 0.0f, Result, Distance));

	struct FCase
	{
		const char* Name;
		float X;
		float Target;
		float EdgeDistance;
		// Works out as EdgeDistance plus 400, held at 0 or above: -1000 gives 0, -200 gives 200
		// and 400 gives 800.
		float CentreDistance;
		float Weight;
	};
	// Inside, the target runs from the outline's 100 to BaseHeight 0 over 400 cm; outside, the
	// falloff starts beyond the 100 cm margin.
	const FCase Cases[] = {
		{ "centre", 1000.0f, 0.0f, -1000.0f, 0.0f, 1.0f },
		{ "200 inside", 200.0f, 50.0f, -200.0f, 200.0f, 1.0f },
		{ "on the margin", -100.0f, 100.0f, 100.0f, 500.0f, 1.0f },
		{ "half the falloff out", -400.0f, 100.0f, 400.0f, 800.0f, 0.5f },
	};
	for (const FCase& Case : Cases)
	{
		// The ground is as high as the outline, so outside the square there is no drop and the
		// falloff keeps its 600 cm. At X -400 the point is 400 out, 300 past the margin, which is
		// half of it.
		const FKestraneGroundEval Eval = EvaluateAt(Shape, Case.X, 1000.0f, 100.0f);
		EXPECT_NEAR(Eval.TargetHeight, Case.Target, Tolerance) << Case.Name;
		EXPECT_NEAR(Eval.EdgeDistance, Case.EdgeDistance, Tolerance) << Case.Name;
		EXPECT_NEAR(Eval.CentreDistance, Case.CentreDistance, Tolerance) << Case.Name;
		EXPECT_NEAR(Eval.Weight, Case.Weight, Tolerance) << Case.Name;
		EXPECT_TRUE(Eval.bInfluenced) << Case.Name;
	}
}

TEST(KestraneGroundShapeTest, EvaluateAnswersNothingOutsideOrOnTheBounds)
{
	const FKestraneGroundShape Shape = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 50.0f, 500.0f, 400.0f) });
	FKestraneGroundEval Result;
	// A point exactly on the border counts as outside, so Evaluate returns false there just as it
	// does beyond.
	EXPECT_FALSE(Shape.Evaluate(FVector(Shape.Bounds.Max.X, 0, 0), 0.0f, Result));
	ExpectNothing(Result, "on the border");
	EXPECT_FALSE(Shape.Evaluate(FVector(0, Shape.Bounds.Min.Y - 1.0f, 0), 0.0f, Result));
	ExpectNothing(Result, "outside");
	// A shape that was never filled or finalized has no valid bounds and must answer like a point
	// outside.
	EXPECT_FALSE(FKestraneGroundShape().Evaluate(FVector::ZeroVector, 0.0f, Result));
	ExpectNothing(Result, "empty shape");
}

TEST(KestraneGroundShapeTest, FlattenPullsTheFlatPartFullyAndFallsOffBeyond)
{
	// Flat half 500, carriageway 400, centre at 50, ground at 50 (falloff over FalloffWidth 600).
	const FKestraneGroundShape Shape = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 50.0f, 500.0f, 400.0f) });
	struct FCase
	{
		const char* Name;
		float Y;
		float Weight;
		// Measured from the carriageway's edge at 400, while the weight is measured from the flat
		// part's edge at 500. At 500 that makes an edge distance of 100 with the weight still 1.
		float EdgeDistance;
		bool bClearFoliage;
	};
	const FCase Cases[] = {
		{ "centre line", 0.0f, 1.0f, -400.0f, true },
		{ "flat edge", -500.0f, 1.0f, 100.0f, true },
		{ "half the falloff", 800.0f, 0.5f, 400.0f, false },
		{ "past the falloff", 1200.0f, 0.0f, 800.0f, false },
	};
	for (const FCase& Case : Cases)
	{
		// The ground is level with the road on purpose: a height difference would widen the
		// falloff and move the half-way point. At 800 the point is 300 past the flat part, half of
		// 600.
		const FKestraneGroundEval Result = EvaluateAt(Shape, 500.0f, Case.Y, 50.0f);
		EXPECT_NEAR(Result.Weight, Case.Weight, Tolerance) << Case.Name;
		EXPECT_NEAR(Result.TargetHeight, 50.0f, Tolerance) << Case.Name;
		EXPECT_NEAR(Result.CentreDistance, FMath::Abs(Case.Y), Tolerance) << Case.Name;
		EXPECT_NEAR(Result.EdgeDistance, Case.EdgeDistance, Tolerance) << Case.Name;
		// Foliage is cleared up to 200 cm past the carriageway edge, so 100 is cleared and 400
		// isn't.
		EXPECT_EQ(Result.bClearFoliageHere, Case.bClearFoliage) << Case.Name;
		// Within the reach of 4050 every point counts as influenced, even at weight 0.
		EXPECT_TRUE(Result.bInfluenced) << Case.Name;
	}
}

TEST(KestraneGroundShapeTest, BanksTiltTheFlatPartAndDegenerateSegmentsPointAlongX)
{
	FKestraneShapeSegment Banked = MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 100.0f, 300.0f);
	// A bank is the rise per centimetre to the right: 100 cm to the right at 0.02 adds 2 cm.
	// Beyond the flat half width of 300 it stops growing, so 400 cm out still gives 300 x 0.02 =
	// 6.
	Banked.StartBank = 0.02f;
	Banked.EndBank = 0.02f;
	// Start and end are the same point, so the segment has no direction of its own, yet left and
	// right still need one for the bank.
	FKestraneShapeSegment Point = MakeSegment(FVector2D(5000, 0), FVector2D(5000, 0), 100.0f, 300.0f);
	Point.StartBank = 0.01f;
	Point.EndBank = 0.01f;
	const FKestraneGroundShape Shape = MakeShape({ Banked, Point });

	struct FCase
	{
		const char* Name;
		float X;
		float Y;
		float Target;
	};
	const FCase Cases[] = {
		{ "right of the road", 500.0f, 100.0f, 102.0f },
		{ "left of the road", 500.0f, -100.0f, 98.0f },
		{ "held level beyond the flat part", 500.0f, 400.0f, 106.0f },
		// Along +X, +Y is to the right.
		{ "right of a point", 5000.0f, 100.0f, 101.0f },
		{ "left of a point", 5000.0f, -100.0f, 99.0f },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(EvaluateAt(Shape, Case.X, Case.Y, 100.0f).TargetHeight, Case.Target, Tolerance) << Case.Name;
	}
}

TEST(KestraneGroundShapeTest, TiesGoToTheEarlierSegmentAndToSegmentsOverPolygons)
{
	const FKestraneShapeSegment Low = MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 10.0f, 100.0f);
	const FKestraneShapeSegment High = MakeSegment(FVector2D(0, 200), FVector2D(1000, 200), 20.0f, 100.0f);
	// At Y 100 the point is on the edge of both flat parts, at distance 0 from each. Swapping the
	// list order swaps the winner, which shows that the order decides and not the height.
	EXPECT_NEAR(EvaluateAt(MakeShape({ Low, High }), 500.0f, 100.0f, 0.0f).TargetHeight, 10.0f, Tolerance);
	EXPECT_NEAR(EvaluateAt(MakeShape({ High, Low }), 500.0f, 100.0f, 0.0f).TargetHeight, 20.0f, Tolerance);

	// From (500, 300): 200 beyond the segment's flat part, and 200 beyond the square's margin when
	// it starts at y 600, 100 when it starts at y 500.
	EXPECT_NEAR(EvaluateAt(MakeShape({ Low }, { MakeSquare(FVector2D(0, 600), 1000.0f, 70.0f, 100.0f) }), 500.0f, 300.0f, 0.0f).TargetHeight, 10.0f, Tolerance);
	// The polygon takes over here because it is strictly nearer, 100 against 200. Its outline has
	// no heights, so the target is its base height of 70.
	EXPECT_NEAR(EvaluateAt(MakeShape({ Low }, { MakeSquare(FVector2D(0, 500), 1000.0f, 70.0f, 100.0f) }), 500.0f, 300.0f, 0.0f).TargetHeight, 70.0f, Tolerance);
}

TEST(KestraneGroundShapeTest, ChannelsCutABedAndNoneOnlyInfluences)
{
	FKestraneGroundShape Channel;
	Channel.Settings.Mode = EKestraneGroundMode::Channel;
	// Set by hand, since Finalize doesn't work it out; for a road BuildGroundShape fills it from
	// the samples.
	Channel.ChannelHalfWidth = 300.0f;
	Channel.Segments.Add(MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 100.0f, 500.0f));
	Channel.Finalize();

	// Bank edge at 300 + 200 = 500 cm; a bed 250 deep in the middle; beyond, 40 above the centre.
	struct FCase
	{
		const char* Name;
		float Y;
		float Target;
		float Weight;
	};
	const FCase Cases[] = {
		{ "bed", 0.0f, -150.0f, 1.0f },
		{ "half way out", 250.0f, 100.0f - 0.75f * 250.0f, 1.0f },
		{ "bank edge", 500.0f, 100.0f, 1.0f },
		{ "half the falloff", 800.0f, 140.0f, 0.5f },
	};
	for (const FCase& Case : Cases)
	{
		// The ground of 140 equals the target beyond the bank, so there is no drop and the falloff
		// keeps its 600 cm: 300 past the bank edge is weight 0.5. Half way out the bed still has
		// three quarters of its depth, 100 - 187.5 = -87.5.
		const FKestraneGroundEval Result = EvaluateAt(Channel, 500.0f, Case.Y, 140.0f);
		EXPECT_NEAR(Result.TargetHeight, Case.Target, Tolerance) << Case.Name;
		EXPECT_NEAR(Result.Weight, Case.Weight, Tolerance) << Case.Name;
	}

	// Without shaping the target height is still worked out and the point still counts as
	// influenced; just the weight stays 0, so nothing is pulled.
	const FKestraneGroundShape None = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 100.0f, 500.0f) }, {}, EKestraneGroundMode::None);
	const FKestraneGroundEval Near = EvaluateAt(None, 500.0f, 0.0f, 0.0f);
	EXPECT_EQ(Near.Weight, 0.0f);
	EXPECT_NEAR(Near.TargetHeight, 100.0f, Tolerance);
	EXPECT_TRUE(Near.bInfluenced);
	// Reach 250 (foliage only): beyond it nothing is influenced.
	EXPECT_FALSE(EvaluateAt(None, 500.0f, 800.0f, 0.0f).bInfluenced);
}

TEST(KestraneGroundShapeTest, FoliageIsClearedOnlyWhenAskedAndNearTheEdge)
{
	FKestraneShapeSegment Segment = MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 0.0f, 500.0f);
	FKestraneGroundShape Shape = MakeShape({ Segment });
	// 500 flat - 100 extra = 400 is the road's edge; foliage goes out to 200 beyond it.
	EXPECT_TRUE(EvaluateAt(Shape, 500.0f, 600.0f, 0.0f).bClearFoliageHere);
	// The limit itself is still cleared: at 600 the distance from the edge is exactly 200, at 601
	// it is 201.
	EXPECT_FALSE(EvaluateAt(Shape, 500.0f, 601.0f, 0.0f).bClearFoliageHere);
	Shape.Settings.bClearFoliage = false;
	// Finalized again because clearing foliage is one of the inputs to the reach.
	Shape.Finalize();
	EXPECT_FALSE(EvaluateAt(Shape, 500.0f, 0.0f, 0.0f).bClearFoliageHere);
}

TEST(KestraneGroundShapeTest, BridgesLeaveTheGroundButKeepItBelowTheDeck)
{
	// Ground segment to x 1000, bridge beyond, both 1000 high with flat halves of 300; the ground
	// lies 1000 below. Along the road the abutment's falloff shortens from 2142 to the 1000 drop.
	FKestraneGroundShape Shape;
	// With the deck at 1000 this caps the ground beneath it at 1000 - 130 = 870, the value
	// expected below.
	Shape.BridgeClearance = 130.0f;
	Shape.Segments.Add(MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 1000.0f, 300.0f));
	Shape.Segments.Add(MakeSegment(FVector2D(1000, 0), FVector2D(4000, 0), 1000.0f, 300.0f, 0.0f, true));
	Shape.Finalize();

	const FKestraneGroundEval NearAbutment = EvaluateAt(Shape, 1500.0f, 0.0f, 0.0f);
	// X 1500 is 500 past the abutment and 200 past its flat part of 300. The smooth step of 0.2 is
	// 0.104, so the pull is 0.896.
	const float Abutment = 1.0f - SmoothStep01(200.0f / 1000.0f);
	EXPECT_NEAR(NearAbutment.Weight, Abutment, Tolerance);
	EXPECT_NEAR(NearAbutment.TargetHeight, 1000.0f, Tolerance);
	EXPECT_NEAR(NearAbutment.UnderBridgeMaxHeight, 870.0f, Tolerance);
	// The cap takes what the abutment leaves, 0.104 here, so the two weights add up to 1 and blend
	// into each other along the road.
	EXPECT_NEAR(NearAbutment.UnderBridgeWeight, 1.0f - Abutment, Tolerance);
	EXPECT_TRUE(NearAbutment.bInfluenced);

	// 1200 beyond the abutment's flat part: past the shortened falloff, though within the full one.
	ASSERT_LT(1200.0f, FalloffOver1000);
	const FKestraneGroundEval UnderDeck = EvaluateAt(Shape, 2500.0f, 0.0f, 0.0f);
	EXPECT_EQ(UnderDeck.Weight, 0.0f);
	// With no pull the target is the ground height that was passed in, here 0. The Channel check
	// at the end passes 321 to tell this apart from a plain zero.
	EXPECT_NEAR(UnderDeck.TargetHeight, 0.0f, Tolerance);
	EXPECT_NEAR(UnderDeck.UnderBridgeMaxHeight, 870.0f, Tolerance);
	EXPECT_NEAR(UnderDeck.UnderBridgeWeight, 1.0f, Tolerance);

	// Beside the deck the cap fades over FalloffWidth beyond its flat part.
	EXPECT_NEAR(EvaluateAt(Shape, 2500.0f, 600.0f, 0.0f).UnderBridgeWeight, 0.5f, Tolerance);

	// Other modes leave the ground under a bridge alone.
	Shape.Settings.Mode = EKestraneGroundMode::Channel;
	// The reach and grid were made for Flatten, so the changed mode needs another Finalize.
	Shape.Finalize();
	const FKestraneGroundEval Channel = EvaluateAt(Shape, 2500.0f, 0.0f, 321.0f);
	EXPECT_EQ(Channel.Weight, 0.0f);
	EXPECT_NEAR(Channel.TargetHeight, 321.0f, Tolerance);
	EXPECT_EQ(Channel.UnderBridgeWeight, 0.0f);
}

TEST(KestraneGroundShapeTest, FalloffWidensWithTheDropBetweenItsLimits)
{
	// Never finalized: the two falloff functions work from the settings and their arguments alone,
	// without bounds or grid.
	FKestraneGroundShape Shape;
	struct FCase
	{
		const char* Name;
		float MaxSideSlope;
		float MaxFalloffWidth;
		float Drop;
		float Width;
	};
	// The width is 1.5 x drop / tan(slope), held between FalloffWidth and the maximum. A 10000 cm
	// drop would need about 21420 cm and is cut to 4000. At 89 degrees the slope is taken as 85,
	// which gives about 1312. If the maximum lies below FalloffWidth, or the drop is not a number,
	// FalloffWidth wins.
	const FCase Cases[] = {
		{ "no drop", 35.0f, 4000.0f, 0.0f, 600.0f },
		{ "1000 cm drop", 35.0f, 4000.0f, 1000.0f, FalloffOver1000 },
		{ "capped", 35.0f, 4000.0f, 10000.0f, 4000.0f },
		{ "slope held at 85 degrees", 89.0f, 4000.0f, 10000.0f, 15000.0f / std::tan(85.0f * 3.14159265f / 180.0f) },
		{ "maximum below the minimum", 35.0f, 100.0f, 1000.0f, 600.0f },
		{ "not a number", 35.0f, 4000.0f, std::nanf(""), 600.0f },
	};
	for (const FCase& Case : Cases)
	{
		Shape.Settings.MaxSideSlope = Case.MaxSideSlope;
		Shape.Settings.MaxFalloffWidth = Case.MaxFalloffWidth;
		EXPECT_NEAR(Shape.FalloffWidthForDrop(0.0f, Case.Drop), Case.Width, 0.01f) << Case.Name;
	}

	// Back to the defaults, so that the weights below don't depend on the last case of the table.
	Shape.Settings = FKestraneGroundSettings();
	// A distance below 0 lies inside the flat part and gets the full pull. One that isn't a number
	// is treated the same way, so no NaN gets into the heights.
	EXPECT_EQ(Shape.FalloffWeight(-5.0f, 0.0f, 0.0f), 1.0f);
	EXPECT_EQ(Shape.FalloffWeight(std::nanf(""), 0.0f, 0.0f), 1.0f);
	EXPECT_NEAR(Shape.FalloffWeight(300.0f, 0.0f, 0.0f), 0.5f, Tolerance);
	// The pull is exactly 0 at the end of the falloff, so there is no step in the ground where it
	// stops.
	EXPECT_EQ(Shape.FalloffWeight(600.0f, 0.0f, 0.0f), 0.0f);
}

TEST(KestraneGroundShapeTest, HashFollowsWhatChangesTheGround)
{
	FKestraneGroundShape Base;
	Base.Segments.Add(MakeSegment(FVector2D(0, 0), FVector2D(1000, 0), 50.0f, 500.0f, 400.0f));
	Base.Polygons.Add(MakeSquare(FVector2D(2000, 0), 500.0f, 10.0f, 100.0f));
	Base.Finalize();
	const uint32 BaseHash = Base.GetHash();

	// Each row makes one change to a copy of the same shape. Rows with false pin what the hash
	// ignores: the seed, the end widths, the end bank and height changes lost in rounding. A
	// single outline height of 10 is ignored too, since it equals the base height the point had
	// already.
	struct FCase
	{
		const char* Name;
		void (*Change)(FKestraneGroundShape&);
		bool bChangesHash;
	};
	const FCase Cases[] = {
		{ "mode", [](FKestraneGroundShape& S) { S.Settings.Mode = EKestraneGroundMode::None; }, true },
		{ "height offset by 0.1", [](FKestraneGroundShape& S) { S.Settings.HeightOffset += 0.1f; }, true },
		{ "height offset by 0.04", [](FKestraneGroundShape& S) { S.Settings.HeightOffset += 0.04f; }, false },
		{ "priority", [](FKestraneGroundShape& S) { S.GroundPriority = 1; }, true },
		{ "paint layer", [](FKestraneGroundShape& S) { S.PaintLayers.AddDefaulted(); }, true },
		{ "segment start height", [](FKestraneGroundShape& S) { S.Segments[0].StartZ += 1.0f; }, true },
		{ "start bank", [](FKestraneGroundShape& S) { S.Segments[0].StartBank = 0.001f; }, true },
		{ "last end point", [](FKestraneGroundShape& S) { S.Segments[0].EndPoint.X += 1.0f; }, true },
		{ "bridge flag", [](FKestraneGroundShape& S) { S.Segments[0].bBridge = 1; }, true },
		{ "bridge clearance", [](FKestraneGroundShape& S) { S.BridgeClearance = 130.0f; }, true },
		{ "polygon point", [](FKestraneGroundShape& S) { S.Polygons[0].Outline[2].Y += 1.0f; }, true },
		{ "polygon point given its base height", [](FKestraneGroundShape& S) { S.Polygons[0].OutlineHeights = { 10.0f }; }, false },
		{ "two-point polygon", [](FKestraneGroundShape& S) { S.Polygons.Add(FKestraneShapePolygon{ { FVector2D(0, 0), FVector2D(1, 0) }, {}, 0.0f, 0.0f }); }, true },
		{ "seed", [](FKestraneGroundShape& S) { S.ShapeSeed = 99; }, false },
		{ "end widths", [](FKestraneGroundShape& S) { S.Segments[0].EndFlatHalfWidth = 1.0f; S.Segments[0].EndCarriagewayHalfWidth = 1.0f; }, false },
		{ "end bank", [](FKestraneGroundShape& S) { S.Segments[0].EndBank = 0.5f; }, false },
	};
	for (const FCase& Case : Cases)
	{
		// A new copy for each case, so that changes don't add up and each row is compared with the
		// untouched base.
		FKestraneGroundShape Shape = Base;
		Case.Change(Shape);
		Shape.Finalize();
		EXPECT_EQ(Shape.GetHash() != BaseHash, Case.bChangesHash) << Case.Name;
	}

	// Not clearing foliage hashes -1 in place of the clearance, whatever the clearance is.
	FKestraneGroundShape Off = Base;
	// GetHash reads the settings as they stand, so no Finalize is needed between this change and
	// the comparison.
	Off.Settings.bClearFoliage = false;
	FKestraneGroundShape OffOther = Off;
	OffOther.Settings.FoliageClearance = 5000.0f;
	EXPECT_EQ(Off.GetHash(), OffOther.GetHash());
	EXPECT_NE(Off.GetHash(), BaseHash);
}

TEST(KestraneGroundShapeTest, MakeStampsSpacesStampsAlongTheRoadAcrossJoins)
{
	// Flat half 200, falloff 600: radius max(300 + 200, 1.754386 x 200) = 500.
	struct FCase
	{
		const char* Name;
		float Factor;
		// The spacing is the radius times the factor, with the factor held between 0.1 and 1. A
		// spacing of 500 puts the third stamp at 1000, 300 into the second segment, and a fourth
		// at 1500 would be past the end at 1400. At 0.1 the spacing is 50, which makes 29 stamps
		// from 0 to 1400.
		TArray<float> Xs;
	};
	const FCase Cases[] = {
		{ "full spacing runs on across the join at 700", 1.0f, { 0, 500, 1000 } },
		{ "factor above 1 acts as 1", 2.0f, { 0, 500, 1000 } },
		{ "factor below 0.1 acts as 0.1", 0.05f, { 0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400 } },
	};
	const FKestraneGroundShape Shape = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(700, 0), 20.0f, 200.0f), MakeSegment(FVector2D(700, 0), FVector2D(1400, 0), 20.0f, 200.0f) });
	for (const FCase& Case : Cases)
	{
		TArray<FKestraneGroundStamp> Stamps;
		Shape.MakeStamps(Case.Factor, Stamps);
		// Stops the test before a differing count could make the loop read past the end of Xs.
		ASSERT_EQ(Stamps.Num(), Case.Xs.Num()) << Case.Name;
		for (int32 Index = 0; Index < Stamps.Num(); ++Index)
		{
			EXPECT_NEAR(Stamps[Index].Location.X, Case.Xs[Index], Tolerance) << Case.Name << " stamp " << Index;
		}
	}

	TArray<FKestraneGroundStamp> Stamps;
	Shape.MakeStamps(1.0f, Stamps);
	const FKestraneGroundStamp& Stamp = Stamps[0];
	EXPECT_NEAR(Stamp.Location.Z, 20.0f, Tolerance);
	EXPECT_NEAR(Stamp.Radius, 500.0f, Tolerance);
	// The flat part is the radius divided by 1.754386: 500 / 1.754386 = 285.
	EXPECT_NEAR(Stamp.FlatRadius, 285.0f, Tolerance);
	EXPECT_EQ(Stamp.Strength, 1.0f);
	EXPECT_TRUE(Stamp.bClearScatter);
	EXPECT_EQ(Stamp.Mode, EKestraneGroundMode::Flatten);
}

TEST(KestraneGroundShapeTest, MakeStampsSkipsBridgesAndFollowsTheMode)
{
	// The bridge restarts the spacing: the next ground segment gets a stamp at its very start.
	FKestraneGroundShape Shape = MakeShape({
		MakeSegment(FVector2D(0, 0), FVector2D(700, 0), 20.0f, 200.0f),
		MakeSegment(FVector2D(700, 0), FVector2D(1400, 0), 20.0f, 200.0f, 0.0f, true),
		MakeSegment(FVector2D(1400, 0), FVector2D(1600, 0), 20.0f, 200.0f) });
	TArray<FKestraneGroundStamp> Stamps;
	Shape.MakeStamps(1.0f, Stamps);
	// The stamps stand at 0 and 500 on the first segment and at 1400 behind the bridge. Spacing
	// carried on across the bridge would have put the last one at 1500.
	ASSERT_EQ(Stamps.Num(), 3);
	EXPECT_NEAR(Stamps[2].Location.X, 1400.0f, Tolerance);

	// A narrow road without falloff still spaces its stamps 50 cm apart.
	FKestraneGroundShape Narrow = MakeShape({ MakeSegment(FVector2D(0, 0), FVector2D(100, 0), 0.0f, 0.0f) });
	// Changed after Finalize on purpose of the test setup: MakeStamps reads the falloff straight
	// from the settings. The radius would be 0 here, and a spacing of 0 would never move on; at 50
	// cm the road of 100 gets stamps at 0, 50 and 100.
	Narrow.Settings.FalloffWidth = 0.0f;
	Narrow.MakeStamps(1.0f, Stamps);
	EXPECT_EQ(Stamps.Num(), 3);

	Shape.Settings.Mode = EKestraneGroundMode::Channel;
	Shape.Settings.bClearFoliage = false;
	Shape.MakeStamps(1.0f, Stamps);
	// A channel stamp sits at 0.6 of the 250 cm depth below the road: 20 - 150 = -130.
	EXPECT_NEAR(Stamps[0].Location.Z, 20.0f - 0.6f * 250.0f, Tolerance);
	EXPECT_EQ(Stamps[0].Mode, EKestraneGroundMode::Channel);
	EXPECT_FALSE(Stamps[0].bClearScatter);

	Shape.Settings.Mode = EKestraneGroundMode::None;
	Shape.MakeStamps(1.0f, Stamps);
	// The array still held the stamps of the call before, so MakeStamps has to empty it even when
	// it has none to add.
	EXPECT_EQ(Stamps.Num(), 0);
	EXPECT_EQ(Shape.Segments.Num(), 3);
}

TEST(KestraneGroundShapeTest, APolygonMakesOneFlattenStampLoweredByTheHeightOffset)
{
	FKestraneGroundShape Shape;
	Shape.Settings.Mode = EKestraneGroundMode::Channel;
	// The corners are 500 cm from the middle, as 300 and 400 make a 3-4-5 triangle. With the
	// margin of 100 the flat radius comes to 600, and the stamp's radius to about 1053.
	Shape.Polygons.Add(FKestraneShapePolygon{ { FVector2D(-300, -400), FVector2D(300, -400), FVector2D(300, 400), FVector2D(-300, 400) }, {}, 96.0f, 100.0f });
	// Two points enclose no area, so this polygon gives no stamp, although it does count in the
	// hash.
	Shape.Polygons.Add(FKestraneShapePolygon{ { FVector2D(0, 0), FVector2D(100, 0) }, {}, 0.0f, 0.0f });
	Shape.Finalize();

	TArray<FKestraneGroundStamp> Stamps;
	Shape.MakeStamps(1.0f, Stamps);
	ASSERT_EQ(Stamps.Num(), 1);
	// A junction's BaseHeight already holds the -4 offset: its stamp sits 8 below the centre at 100.
	EXPECT_NEAR(Stamps[0].Location.X, 0.0f, Tolerance);
	EXPECT_NEAR(Stamps[0].Location.Y, 0.0f, Tolerance);
	EXPECT_NEAR(Stamps[0].Location.Z, 92.0f, Tolerance);
	EXPECT_NEAR(Stamps[0].FlatRadius, 600.0f, Tolerance);
	EXPECT_NEAR(Stamps[0].Radius, 600.0f * 1.754386f, Tolerance);
	// Flatten even though the shape's mode is Channel: a polygon's stamp doesn't cut a bed.
	EXPECT_EQ(Stamps[0].Mode, EKestraneGroundMode::Flatten);
}

namespace
{
	/** A right-side part of the road for the shape builder's profile. */
	FKestraneCrossSectionPart ShapePart(EKestranePartKind Kind, float Width, float InnerHeight, float OuterHeight)
	{
		FKestraneCrossSectionPart Part;
		Part.Kind = Kind;
		Part.Width = Width;
		Part.InnerHeight = InnerHeight;
		Part.OuterHeight = OuterHeight;
		return Part;
	}

	/** A road (no world needed) with a 350 lane falling 8, a 50 shoulder falling to 10 and a 100 verge on both sides. */
	AKestraneRoad* NewShapedRoad(UKestraneProfile*& OutProfile)
	{
		OutProfile = NewObject<UKestraneProfile>();
		OutProfile->bUseQuickLayout = false;
		// Set before Fill below, which reads them. The total half width is 500, of which 400 is
		// carriageway, and the carriageway's edge lies 10 below the centre.
		OutProfile->CustomParts = {
			ShapePart(EKestranePartKind::Surface, 350.0f, 0.0f, -8.0f),
			ShapePart(EKestranePartKind::Shoulder, 50.0f, -8.0f, -10.0f),
			ShapePart(EKestranePartKind::Verge, 100.0f, -10.0f, -30.0f),
		};
		// Made without being spawned or rebuilt, so the caller has to supply Samples and call
		// BuildGroundShape itself.
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		Road->Profile = OutProfile;
		Road->CrossSection.Fill(*OutProfile);
		Road->GroundPriority = 3;
		Road->Seed = 77;
		return Road;
	}

	FKestranePathSample ShapeSample(double Distance, float Z, float WidthScale = 1.0f, bool bBridge = false)
	{
		FKestranePathSample Sample;
		Sample.Distance = Distance;
		// The path runs straight along +X, so a sample's X equals its distance. Right keeps its
		// default unless a test banks the sample.
		Sample.Location = FVector(static_cast<float>(Distance), 0.0f, Z);
		Sample.WidthScale = WidthScale;
		Sample.bBridge = bBridge;
		return Sample;
	}
}

TEST(KestraneGroundShapeTest, BuildGroundShapeMakesOneSegmentPerSamplePair)
{
	UKestraneProfile* Profile = nullptr;
	AKestraneRoad* const Road = NewShapedRoad(Profile);
	// Four samples make three segments: ground, ground up to the first bridge sample, and bridge.
	Road->Samples = { ShapeSample(0, 100), ShapeSample(500, 200, 2.0f), ShapeSample(1000, 300, 1.0f, true), ShapeSample(1500, 300, 1.0f, true) };
	// Banked 10 degrees, right side down.
	Road->Samples[1].Right = FVector(0.0f, std::cos(10.0f * 3.14159265f / 180.0f), -std::sin(10.0f * 3.14159265f / 180.0f));
	// Needs the cross-section and samples already in place; it also finalizes the shape, as the
	// grid check at the end shows.
	Road->BuildGroundShape(*Profile);

	const FKestraneGroundShape& Shape = Road->GroundShape;
	EXPECT_EQ(Shape.GroundPriority, 3);
	EXPECT_EQ(Shape.ShapeSeed, 77);
	EXPECT_EQ(Shape.Settings.FalloffWidth, Profile->Ground.FalloffWidth);
	ASSERT_EQ(Shape.Segments.Num(), 3);
	// Widest right carriageway: (350 + 50) x 2 at the wide sample.
	EXPECT_FLOAT_EQ(Shape.ChannelHalfWidth, 800.0f);
	EXPECT_FLOAT_EQ(Shape.BridgeClearance, Profile->Bridge.DeckThickness + 40.0f);

	struct FCase
	{
		const char* Name;
		float Z;
		// The plain end has 400 + 100 verge + 100 = 600. The wide one doubles the carriageway but
		// not the verge, 800 + 100 + 100 = 1000, and the bridge has 400 + 100 = 500.
		float Flat;
		float Carriageway;
		float Bank;
	};
	// Heights drop by the 10 cm carriageway edge and the -4 offset; flat halves are the total
	// half width + 100, verges left out on bridges; a 10 degree bank lowers the right side.
	const FCase Ends[] = {
		{ "plain", 86.0f, 600.0f, 400.0f, 0.0f },
		{ "wide, banked", 186.0f, 1000.0f, 800.0f, -std::tan(10.0f * 3.14159265f / 180.0f) },
		{ "bridge", 286.0f, 500.0f, 400.0f, 0.0f },
		{ "bridge", 286.0f, 500.0f, 400.0f, 0.0f },
	};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Three segments have four ends to check: the first three rows look at the start of each
		// segment, and the fourth at the end of the last one.
		const FKestraneShapeSegment& Segment = Shape.Segments[FMath::Min(Index, 2)];
		const bool bStart = Index < 3;
		const FCase& Case = Ends[Index];
		EXPECT_NEAR(bStart ? Segment.StartZ : Segment.EndZ, Case.Z, Tolerance) << Case.Name;
		EXPECT_NEAR(bStart ? Segment.StartFlatHalfWidth : Segment.EndFlatHalfWidth, Case.Flat, Tolerance) << Case.Name;
		EXPECT_NEAR(bStart ? Segment.StartCarriagewayHalfWidth : Segment.EndCarriagewayHalfWidth, Case.Carriageway, Tolerance) << Case.Name;
		EXPECT_NEAR(bStart ? Segment.StartBank : Segment.EndBank, Case.Bank, Tolerance) << Case.Name;
	}
	EXPECT_EQ(Shape.Segments[0].EndPoint, FVector2D(500, 0));
	// This segment ends on a bridge sample but starts on the ground, and it stays ground; the one
	// with bridge samples at both ends becomes a bridge.
	EXPECT_EQ(Shape.Segments[1].bBridge, 0);
	EXPECT_EQ(Shape.Segments[2].bBridge, 1);
	EXPECT_GT(Shape.GridCellsX, 0);
}

TEST(KestraneGroundShapeTest, BuildGroundShapeCutsChannelsAtTheRoadsHeight)
{
	UKestraneProfile* Profile = nullptr;
	AKestraneRoad* const Road = NewShapedRoad(Profile);
	Profile->Ground.Mode = EKestraneGroundMode::Channel;
	Road->Samples = { ShapeSample(0, 100), ShapeSample(500, 200, 2.0f) };
	Road->BuildGroundShape(*Profile);

	ASSERT_EQ(Road->GroundShape.Segments.Num(), 1);
	const FKestraneShapeSegment& Segment = Road->GroundShape.Segments[0];
	// A channel keeps the sample's own height: neither the 10 cm carriageway drop nor the -4
	// offset is taken off, as both would be when flattening.
	EXPECT_FLOAT_EQ(Segment.StartZ, 100.0f);
	EXPECT_FLOAT_EQ(Segment.EndZ, 200.0f);
	// Both ends use the widest carriageway of the road, 800, plus 200 of bank, although the first
	// sample is 400 wide by itself. The channel thus keeps one width along the whole road.
	EXPECT_FLOAT_EQ(Segment.StartFlatHalfWidth, 800.0f + 200.0f);
	EXPECT_FLOAT_EQ(Segment.EndFlatHalfWidth, 800.0f + 200.0f);
}

TEST(KestraneGroundShapeTest, BuildGroundShapeOfAShortPathKeepsItsWidths)
{
	UKestraneProfile* Profile = nullptr;
	AKestraneRoad* const Road = NewShapedRoad(Profile);
	Road->Samples = { ShapeSample(0, 100), ShapeSample(500, 100) };
	Road->BuildGroundShape(*Profile);
	const float ChannelHalfWidth = Road->GroundShape.ChannelHalfWidth;

	Profile->Ground.ExtraFlatWidth = 7.0f;
	Profile->Bridge.DeckThickness = 1.0f;
	// One sample has no partner to form a segment with, so the shape ends up empty and without
	// valid bounds.
	Road->Samples = { ShapeSample(0, 100) };
	Road->BuildGroundShape(*Profile);
	EXPECT_EQ(Road->GroundShape.Segments.Num(), 0);
	EXPECT_FALSE(Road->GroundShape.Bounds.bIsValid);
	EXPECT_FALSE(Road->GroundShape.HasContent());
	// The settings are copied even when there are no segments, whereas the channel width and
	// bridge clearance keep the values of the build before.
	EXPECT_EQ(Road->GroundShape.Settings.ExtraFlatWidth, 7.0f);
	EXPECT_EQ(Road->GroundShape.ChannelHalfWidth, ChannelHalfWidth);
	// Still the 90 cm default deck plus 40; the new thickness of 1 would have given 41.
	EXPECT_FLOAT_EQ(Road->GroundShape.BridgeClearance, 130.0f);
}
