#include "Components/SplineCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	FSplineCurves MakeCurves(std::initializer_list<FVector> Positions, bool bClosedLoop = false, ESplinePointType::Type Type = ESplinePointType::Curve)
	{
		FSplineCurves Curves;
		for (const FVector& Position : Positions)
		{
			FSplinePoint Point;
			Point.Position = Position;
			Point.Type = Type;
			Curves.Points.Add(Point);
		}
		Curves.bClosedLoop = bClosedLoop;
		Curves.UpdateSpline();
		return Curves;
	}

	// Quarter circle of radius R from (R, 0) to (0, R) as one cubic segment: Hermite tangents of
	// length 4 tan(pi / 8) R put the curve within 0.03 % of the radius everywhere.
	FSplineCurves MakeQuarterCircle(float Radius)
	{
		const float K = 4.0f * std::tan(static_cast<float>(UE_PI) / 8.0f) * Radius;
		FSplineCurves Curves;
		FSplinePoint Start;
		Start.Position = FVector(Radius, 0.0f, 0.0f);
		Start.ArriveTangent = Start.LeaveTangent = FVector(0.0f, K, 0.0f);
		Start.Type = ESplinePointType::CurveCustomTangent;
		FSplinePoint End = Start;
		End.Position = FVector(0.0f, Radius, 0.0f);
		End.ArriveTangent = End.LeaveTangent = FVector(-K, 0.0f, 0.0f);
		Curves.Points.Add(Start);
		Curves.Points.Add(End);
		Curves.UpdateSpline();
		return Curves;
	}

	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

TEST(SplineCurvesTest, TwoPointSplineIsStraightAtConstantSpeed)
{
	const FSplineCurves Curves = MakeCurves({FVector(0, 0, 0), FVector(4000, 0, 0)});
	EXPECT_EQ(Curves.GetNumSegments(), 1);
	EXPECT_EQ(Curves.ReparamTable.Num(), FSplineCurves::ReparamStepsPerSegment + 1);
	EXPECT_NEAR(Curves.GetSplineLength(), 4000.0f, 0.01f);
	for (float Distance : {0.0f, 250.0f, 1234.5f, 2000.0f, 3999.0f, 4000.0f})
	{
		const float Key = Curves.GetInputKeyAtDistance(Distance);
		EXPECT_NEAR(Key, Distance / 4000.0f, 1e-5f) << Distance;
		ExpectVectorNear(Curves.EvalPosition(Key), FVector(Distance, 0, 0), 0.01f);
		ExpectVectorNear(Curves.EvalTangent(Key), FVector(4000, 0, 0), 0.01f);
		EXPECT_NEAR(Curves.GetDistanceAtInputKey(Key), Distance, 0.01f);
	}
	// Distances outside the spline clamp to its ends.
	EXPECT_EQ(Curves.GetInputKeyAtDistance(-10.0f), 0.0f);
	EXPECT_EQ(Curves.GetInputKeyAtDistance(5000.0f), 1.0f);
}

TEST(SplineCurvesTest, QuarterCircleMatchesTheArc)
{
	constexpr float Radius = 10000.0f;
	const FSplineCurves Curves = MakeQuarterCircle(Radius);
	const float Arc = 0.5f * static_cast<float>(UE_PI) * Radius;
	// The cubic itself lies within 0.03 % of the circle, so its length does too.
	EXPECT_NEAR(Curves.GetSplineLength(), Arc, 3e-4f * Arc);
	for (int32 Step = 0; Step <= 8; ++Step)
	{
		const float Distance = Curves.GetSplineLength() * Step / 8.0f;
		const FVector Location = Curves.EvalPosition(Curves.GetInputKeyAtDistance(Distance));
		EXPECT_NEAR(Location.Size(), Radius, 3e-4f * Radius) << Step;
		// Distance runs with the angle: the arc length to this point matches the spline distance.
		const float Angle = std::atan2(Location.Y, Location.X);
		EXPECT_NEAR(Angle * Radius, Distance, 1e-3f * Arc) << Step;
	}
}

TEST(SplineCurvesTest, AutomaticTangentsFollowThePinnedRule)
{
	const FVector P0(0, 0, 0), P1(1000, 0, 0), P2(1000, 1000, 0), P3(0, 1000, 500);
	struct FCase
	{
		const char* Name;
		bool bClosedLoop;
		FVector Expected[4];
	};
	const FCase Cases[] = {
		{"Open", false, {P1 - P0, (P2 - P0) * 0.5f, (P3 - P1) * 0.5f, P3 - P2}},
		{"Loop", true, {(P1 - P3) * 0.5f, (P2 - P0) * 0.5f, (P3 - P1) * 0.5f, (P0 - P2) * 0.5f}},
	};
	for (const FCase& Case : Cases)
	{
		const FSplineCurves Curves = MakeCurves({P0, P1, P2, P3}, Case.bClosedLoop);
		for (int32 Index = 0; Index < 4; ++Index)
		{
			SCOPED_TRACE(testing::Message() << Case.Name << " point " << Index);
			ExpectVectorNear(Curves.Points[Index].ArriveTangent, Case.Expected[Index], 1e-3f);
			ExpectVectorNear(Curves.Points[Index].LeaveTangent, Case.Expected[Index], 1e-3f);
		}
	}
}

TEST(SplineCurvesTest, ClosedLoopAddsTheClosingSegment)
{
	const FSplineCurves Open = MakeCurves({FVector(1000, 0, 0), FVector(0, 1000, 0), FVector(-1000, 0, 0), FVector(0, -1000, 0)});
	const FSplineCurves Loop = MakeCurves({FVector(1000, 0, 0), FVector(0, 1000, 0), FVector(-1000, 0, 0), FVector(0, -1000, 0)}, true);
	EXPECT_EQ(Open.GetNumSegments(), 3);
	EXPECT_EQ(Loop.GetNumSegments(), 4);
	EXPECT_EQ(Loop.ReparamTable.Num(), 4 * FSplineCurves::ReparamStepsPerSegment + 1);
	const float Length = Loop.GetSplineLength();
	// Every segment of the symmetric loop has the same length; the open spline lacks one of them.
	EXPECT_NEAR(Loop.GetDistanceAtInputKey(2.0f), 0.5f * Length, 0.01f);
	EXPECT_GT(Length, Open.GetSplineLength());
	// The loop ends where it starts, leaving with the tangent it arrives with.
	ExpectVectorNear(Loop.EvalPosition(Loop.GetInputKeyAtDistance(Length)), FVector(1000, 0, 0), 0.01f);
	ExpectVectorNear(Loop.EvalTangent(4.0f), Loop.EvalTangent(0.0f), 0.01f);
	// The closing segment runs through the fourth quadrant.
	const FVector Closing = Loop.EvalPosition(3.5f);
	EXPECT_GT(Closing.X, 0.0f);
	EXPECT_LT(Closing.Y, 0.0f);
}

TEST(SplineCurvesTest, DistanceAndInputKeyRoundTrip)
{
	const FSplineCurves Curves = MakeCurves({FVector(0, 0, 0), FVector(3000, 500, 0), FVector(4000, 4000, 800), FVector(500, 6000, 0)});
	for (int32 Point = 0; Point < 4; ++Point)
	{
		EXPECT_NEAR(Curves.GetDistanceAtInputKey(static_cast<float>(Point)), Curves.ReparamTable[Point * FSplineCurves::ReparamStepsPerSegment], 1e-3f);
	}
	// Within a table step the key is interpolated linearly, so a round trip errs by about an eighth
	// of the speed's relative change across one tenth of a segment times the step's length.
	for (float Fraction : {0.05f, 0.3f, 0.55f, 0.8f, 0.97f})
	{
		const float Distance = Fraction * Curves.GetSplineLength();
		EXPECT_NEAR(Curves.GetDistanceAtInputKey(Curves.GetInputKeyAtDistance(Distance)), Distance, 1e-3f * Curves.GetSplineLength()) << Fraction;
	}
}

TEST(SplineCurvesTest, PointTypesShapeTheirSegments)
{
	const FSplineCurves Linear = MakeCurves({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 0)}, false, ESplinePointType::Linear);
	ExpectVectorNear(Linear.EvalPosition(1.5f), FVector(1000, 500, 0), 1e-3f);
	EXPECT_NEAR(Linear.GetSplineLength(), 2000.0f, 1e-2f);

	const FSplineCurves Constant = MakeCurves({FVector(0, 0, 0), FVector(1000, 0, 0)}, false, ESplinePointType::Constant);
	ExpectVectorNear(Constant.EvalPosition(0.7f), FVector(0, 0, 0), 0.0f);
	ExpectVectorNear(Constant.EvalPosition(1.0f), FVector(1000, 0, 0), 0.0f);
	EXPECT_EQ(Constant.GetSplineLength(), 0.0f);

	// A step in Y: automatic tangents overshoot the top, clamped ones never do.
	const std::initializer_list<FVector> Step = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 100, 0), FVector(300, 100, 0)};
	const FSplineCurves Curve = MakeCurves(Step, false, ESplinePointType::Curve);
	const FSplineCurves Clamped = MakeCurves(Step, false, ESplinePointType::CurveClamped);
	float CurveMaxY = -1e30f, ClampedMaxY = -1e30f, ClampedMinY = 1e30f;
	for (int32 Sample = 0; Sample <= 300; ++Sample)
	{
		const float Key = Sample / 100.0f;
		CurveMaxY = FMath::Max(CurveMaxY, Curve.EvalPosition(Key).Y);
		ClampedMaxY = FMath::Max(ClampedMaxY, Clamped.EvalPosition(Key).Y);
		ClampedMinY = FMath::Min(ClampedMinY, Clamped.EvalPosition(Key).Y);
	}
	EXPECT_GT(CurveMaxY, 100.5f);
	EXPECT_LE(ClampedMaxY, 100.0f + 1e-3f);
	EXPECT_GE(ClampedMinY, -1e-3f);
}

TEST(SplineCurvesTest, FindsTheNearestInputKey)
{
	const FSplineCurves Straight = MakeCurves({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(2000, 0, 0)});
	EXPECT_NEAR(Straight.FindNearestInputKey(FVector(500, 300, 0)), 0.5f, 1e-4f);
	EXPECT_NEAR(Straight.FindNearestInputKey(FVector(1500, -40, 70)), 1.5f, 1e-4f);
	EXPECT_NEAR(Straight.FindNearestInputKey(FVector(-500, 10, 0)), 0.0f, 1e-4f);
	EXPECT_NEAR(Straight.FindNearestInputKey(FVector(9000, 0, 0)), 2.0f, 1e-4f);

	// On a curve the nearest point is where the offset to the probe stands square on the tangent,
	// and no point of a dense sampling lies nearer.
	const FSplineCurves Arc = MakeQuarterCircle(10000.0f);
	const FVector Probe(3000.0f, 2500.0f, 400.0f);
	const float Key = Arc.FindNearestInputKey(Probe);
	const FVector Offset = Arc.EvalPosition(Key) - Probe;
	EXPECT_NEAR(FVector::DotProduct(Offset.GetSafeNormal(), Arc.EvalTangent(Key).GetSafeNormal()), 0.0f, 1e-4f);
	float DenseBest = 1e30f;
	for (int32 Sample = 0; Sample <= 10000; ++Sample)
	{
		DenseBest = FMath::Min(DenseBest, FVector::Dist(Arc.EvalPosition(Sample / 10000.0f), Probe));
	}
	// Float distances of some 6000 cm resolve about a thousandth of a centimetre.
	EXPECT_LE(Offset.Size(), DenseBest + 1e-2f);
}

TEST(SplineCurvesTest, DegenerateSplines)
{
	const FSplineCurves Empty = MakeCurves({});
	EXPECT_EQ(Empty.GetNumSegments(), 0);
	EXPECT_EQ(Empty.GetSplineLength(), 0.0f);
	ExpectVectorNear(Empty.EvalPosition(0.5f), FVector::ZeroVector, 0.0f);
	EXPECT_EQ(Empty.FindNearestInputKey(FVector(1, 2, 3)), 0.0f);

	for (bool bClosedLoop : {false, true})
	{
		const FSplineCurves Single = MakeCurves({FVector(10, 20, 30)}, bClosedLoop);
		EXPECT_EQ(Single.GetNumSegments(), 0);
		EXPECT_EQ(Single.GetSplineLength(), 0.0f);
		ExpectVectorNear(Single.EvalPosition(Single.GetInputKeyAtDistance(100.0f)), FVector(10, 20, 30), 0.0f);
		ExpectVectorNear(Single.EvalTangent(0.0f), FVector::ZeroVector, 0.0f);
	}

	// Two coincident points make a zero-length segment that still evaluates to the point.
	const FSplineCurves Coincident = MakeCurves({FVector(5, 5, 5), FVector(5, 5, 5)});
	EXPECT_EQ(Coincident.GetSplineLength(), 0.0f);
	ExpectVectorNear(Coincident.EvalPosition(Coincident.GetInputKeyAtDistance(10.0f)), FVector(5, 5, 5), 0.0f);
}
