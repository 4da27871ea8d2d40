#include "Road/KestranePath.h"

#include "Math/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
	constexpr float VectorTolerance = 1.e-5f;

	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance = VectorTolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}

	FKestranePathSample MakeSample(double Distance, const FVector& Location)
	{
		FKestranePathSample Sample;
		Sample.Distance = Distance;
		Sample.Location = Location;
		return Sample;
	}

	/** Samples along a polyline, each at its cumulative length. */
	TArray<FKestranePathSample> MakePolyline(std::initializer_list<FVector> Points)
	{
		TArray<FKestranePathSample> Samples;
		double Distance = 0.0;
		for (const FVector& Point : Points)
		{
			if (Samples.Num() > 0)
			{
				Distance += FVector::Dist(Samples.Last().Location, Point);
			}
			Samples.Add(MakeSample(Distance, Point));
		}
		return Samples;
	}

	/** An arc of radius Radius starting at (0, -Radius) heading +X, one sample per degree; Turn +1 turns towards +Y. */
	TArray<FKestranePathSample> MakeArc(float Radius, int32 Degrees, float Turn)
	{
		TArray<FKestranePathSample> Samples;
		for (int32 Degree = 0; Degree <= Degrees; ++Degree)
		{
			const double Theta = Degree * std::numbers::pi / 180.0;
			FKestranePathSample Sample = MakeSample(Radius * Theta, FVector(Radius * std::sin(Theta), -Turn * Radius * std::cos(Theta), 0.0f));
			Sample.Forward = FVector(std::cos(Theta), Turn * std::sin(Theta), 0.0f);
			Samples.Add(Sample);
		}
		return Samples;
	}
}

TEST(KestranePathTest, UpdateFramesBuildsBankedFramesFromLocations)
{
	struct FCase
	{
		const char* Name;
		TArray<FKestranePathSample> Samples;
		float Bank;
		FVector Forward;
		FVector Right;
		FVector Up;
	};
	const float Half = std::sqrt(0.5f);
	const FCase Cases[] = {
		{ "straight along +X", MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0) }), 0.0f, FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1) },
		// Forward keeps the slope, Right stays level, Up tilts back.
		{ "45 degree climb", MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 100), FVector(200, 0, 200) }), 0.0f, FVector(Half, 0, Half), FVector(0, 1, 0), FVector(-Half, 0, Half) },
		// A positive bank lowers the right side.
		{ "banked 30 degrees", MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0) }), 30.0f, FVector(1, 0, 0), FVector(0, 0.8660254f, -0.5f), FVector(0, 0.5f, 0.8660254f) },
		// No horizontal direction anywhere: the starting flat direction +X is carried on.
		{ "vertical", MakePolyline({ FVector(0, 0, 0), FVector(0, 0, 100), FVector(0, 0, 200) }), 0.0f, FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FKestranePathSample> Samples = Case.Samples;
		for (FKestranePathSample& Sample : Samples)
		{
			Sample.Bank = Case.Bank;
		}
		UpdateFrames(Samples);
		for (const FKestranePathSample& Sample : Samples)
		{
			ExpectVectorNear(Sample.Forward, Case.Forward);
			ExpectVectorNear(Sample.Right, Case.Right);
			ExpectVectorNear(Sample.Up, Case.Up);
		}
	}
}

TEST(KestranePathTest, UpdateFramesCarriesTheLastDirectionOverRepeatedPoints)
{
	// Heading +Y, then three samples on one spot whose own Forward is zero.
	TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(0, 100, 0), FVector(0, 100, 0), FVector(0, 100, 0) });
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.Forward = FVector::ZeroVector;
	}
	UpdateFrames(Samples);
	for (const FKestranePathSample& Sample : Samples)
	{
		ExpectVectorNear(Sample.Forward, FVector(0, 1, 0));
		ExpectVectorNear(Sample.Right, FVector(-1, 0, 0));
		ExpectVectorNear(Sample.Up, FVector(0, 0, 1));
	}

	// A lone sample keeps its own Forward.
	TArray<FKestranePathSample> Lone = { MakeSample(0.0, FVector::ZeroVector) };
	Lone[0].Forward = FVector(0, -1, 0);
	UpdateFrames(Lone);
	ExpectVectorNear(Lone[0].Forward, FVector(0, -1, 0));
	ExpectVectorNear(Lone[0].Right, FVector(1, 0, 0));
}

TEST(KestranePathTest, ComputeCurvatureIsSignedInverseRadius)
{
	constexpr float Radius = 5000.0f;
	for (const float Turn : { 1.0f, -1.0f })
	{
		SCOPED_TRACE(Turn);
		TArray<FKestranePathSample> Samples = MakeArc(Radius, 60, Turn);
		ComputeCurvature(Samples, 1500.0f);
		for (const FKestranePathSample& Sample : Samples)
		{
			EXPECT_NEAR(Sample.Curvature, Turn / Radius, 1.e-7f);
		}
	}
}

TEST(KestranePathTest, ComputeCurvatureSmoothsOverTheWindow)
{
	// Straight along +X, one 10 degree kink at sample 5: the raw value sits at samples 5 and 6.
	TArray<FKestranePathSample> Samples;
	for (int32 Index = 0; Index <= 10; ++Index)
	{
		FKestranePathSample Sample = MakeSample(Index * 100.0, FVector(Index * 100.0f, 0, 0));
		Sample.Forward = Index <= 5 ? FVector(1, 0, 0) : FVector(std::cos(0.17453293f), std::sin(0.17453293f), 0);
		Samples.Add(Sample);
	}
	const float Raw = 0.17453293f / 200.0f;

	// A window narrower than the spacing leaves each raw value alone.
	ComputeCurvature(Samples, 0.0f);
	for (int32 Index = 0; Index <= 10; ++Index)
	{
		EXPECT_NEAR(Samples[Index].Curvature, (Index == 5 || Index == 6) ? Raw : 0.0f, 1.e-8f) << Index;
	}

	// A wide window spreads the kink: lower peak, nonzero neighbours, same sign everywhere.
	ComputeCurvature(Samples, 800.0f);
	EXPECT_LT(Samples[5].Curvature, Raw);
	EXPECT_GT(Samples[3].Curvature, 0.0f);
	EXPECT_GT(Samples[8].Curvature, 0.0f);
	EXPECT_NEAR(Samples[0].Curvature, 0.0f, 1.e-8f);

	// Two samples or fewer have no curvature.
	TArray<FKestranePathSample> Two = { Samples[5], Samples[6] };
	ComputeCurvature(Two, 1500.0f);
	EXPECT_EQ(Two[0].Curvature, 0.0f);
	EXPECT_EQ(Two[1].Curvature, 0.0f);
}

TEST(KestranePathTest, InterpolatePathClampsToTheEnds)
{
	const FKestranePathSample Default = InterpolatePath({}, 50.0);
	EXPECT_EQ(Default.Distance, 0.0);
	ExpectVectorNear(Default.Right, FVector(0, 1, 0));

	TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0), FVector(300, 0, 0) });
	Samples[0].Distance = 10.0;
	// Copies keep their own distance.
	EXPECT_EQ(InterpolatePath(Samples, -5.0).Distance, 10.0);
	EXPECT_EQ(InterpolatePath(Samples, 900.0).Distance, 200.0 + 100.0);
	EXPECT_EQ(InterpolatePath({ Samples[1] }, 900.0).Distance, 100.0);
}

TEST(KestranePathTest, InterpolatePathBlendsBetweenNeighbours)
{
	TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0), FVector(300, 0, 0) });
	Samples[1].WidthScale = 1.0f;
	Samples[2].WidthScale = 3.0f;
	Samples[1].GroundZ = 10.0f;
	Samples[2].GroundZ = 30.0f;
	Samples[1].bHasGround = true;
	Samples[2].bHasGround = true;
	Samples[2].bBridge = true;
	Samples[2].Up = FVector(0, 1, 0);
	Samples[2].Right = FVector(0, 0, -1);

	int32 Hint = INDEX_NONE;
	const FKestranePathSample Halfway = InterpolatePath(Samples, 200.0, &Hint);
	EXPECT_EQ(Hint, 1);
	EXPECT_EQ(Halfway.Distance, 200.0);
	ExpectVectorNear(Halfway.Location, FVector(200, 0, 0));
	EXPECT_NEAR(Halfway.WidthScale, 2.0f, 1.e-6f);
	EXPECT_NEAR(Halfway.GroundZ, 20.0f, 1.e-5f);
	EXPECT_TRUE(Halfway.bHasGround);
	// Exactly halfway the flag comes from the later sample.
	EXPECT_TRUE(Halfway.bBridge);
	EXPECT_FALSE(InterpolatePath(Samples, 199.0, &Hint).bBridge);
	// Frames are blended and normalised.
	ExpectVectorNear(Halfway.Up, FVector(0, std::sqrt(0.5f), std::sqrt(0.5f)));
	// Ground only where both neighbours have it.
	EXPECT_FALSE(InterpolatePath(Samples, 50.0, &Hint).bHasGround);
	EXPECT_EQ(Hint, 0);
}

TEST(KestranePathTest, InterpolatePathFallsBackWhenTheFrameCancels)
{
	// Opposite Right and Up vectors cancel halfway: both come from the earlier sample.
	TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0) });
	Samples[1].Right = FVector(0, -1, 0);
	Samples[1].Up = FVector(0, 0, -1);
	const FKestranePathSample Halfway = InterpolatePath(Samples, 50.0);
	ExpectVectorNear(Halfway.Right, FVector(0, 1, 0));
	ExpectVectorNear(Halfway.Up, FVector(0, 0, 1));
}

TEST(KestranePathTest, InterpolatePathAtASampleIsTheSameFromEitherSegment)
{
	// Chunks meet at a sample: interpolating there must give the same point whichever segment is used.
	TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0.1f, 0.3f, 0.7f), FVector(123.456f, 7.891f, 3.21f), FVector(301.2f, 55.5f, -9.9f) });
	Samples[1].Distance = 128.37;
	UpdateFrames(Samples);
	for (const int32 Start : { 0, 1, 7, -3 })
	{
		int32 Hint = Start;
		const FKestranePathSample Result = InterpolatePath(Samples, Samples[1].Distance, &Hint);
		EXPECT_EQ(Result.Location, Samples[1].Location) << Start;
		EXPECT_EQ(Result.Right, Samples[1].Right.GetSafeNormal()) << Start;
	}
}

TEST(KestranePathTest, SliceSamplesKeepsInnerSamplesBetweenInterpolatedEnds)
{
	const TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0), FVector(300, 0, 0), FVector(400, 0, 0) });
	TArray<FKestranePathSample> Slice;
	Slice.Add(Samples[0]);

	// Samples within 0.5 cm of an end are left out, so no sliver segment remains.
	SliceSamples(Samples, 1, 3, 100.3, 300.0, Slice);
	ASSERT_EQ(Slice.Num(), 3);
	EXPECT_EQ(Slice[0].Distance, 100.3);
	ExpectVectorNear(Slice[0].Location, FVector(100.3f, 0, 0), 1.e-4f);
	EXPECT_EQ(Slice[1].Distance, 200.0);
	EXPECT_EQ(Slice[2].Distance, 300.0);

	SliceSamples(Samples, 0, 4, 50.0, 350.0, Slice);
	ASSERT_EQ(Slice.Num(), 5);
	EXPECT_EQ(Slice[4].Distance, 350.0);

	SliceSamples(Samples, 1, 3, 200.0, 200.0, Slice);
	EXPECT_EQ(Slice.Num(), 0);
	SliceSamples({}, 0, 0, 0.0, 10.0, Slice);
	EXPECT_EQ(Slice.Num(), 0);
}

TEST(KestranePathTest, SmoothStep01)
{
	const struct { float T; float Expected; } Cases[] = { { -1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.25f, 0.15625f }, { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 3.0f, 1.0f } };
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(SmoothStep01(Case.T), Case.Expected, 1.e-6f) << Case.T;
	}
}

TEST(KestranePathTest, FitJunctionTrimsLeavesAtLeastOneMetre)
{
	const struct { double Length; double Start; double End; double ExpectedStart; double ExpectedEnd; } Cases[] = {
		{ 4000.0, 3000.0, 2000.0, 2340.0, 1560.0 }, // scaled to a sum of L - 100
		{ 4000.0, 1000.0, 2900.0, 1000.0, 2900.0 }, // exactly L - 100: kept
		{ 4000.0, 0.0, 0.0, 0.0, 0.0 },
		{ 60.0, 30.0, 30.0, 0.0, 0.0 },             // a spline under 1 m keeps no trims
	};
	for (const auto& Case : Cases)
	{
		double Start = Case.Start;
		double End = Case.End;
		FitJunctionTrims(Case.Length, Start, End);
		EXPECT_NEAR(Start, Case.ExpectedStart, 1.e-9) << Case.Length << " " << Case.Start;
		EXPECT_NEAR(End, Case.ExpectedEnd, 1.e-9) << Case.Length << " " << Case.End;
	}
}

TEST(KestranePathTest, MakeChunkBreaksLeavesALastChunkOfAQuarterToOneAndAQuarter)
{
	struct FCase
	{
		const char* Name;
		double Start;
		double End;
		float ChunkLength;
		TArray<double> Expected;
	};
	const FCase Cases[] = {
		{ "12000 would leave 1000 < 1500", 0.0, 13000.0, 6000.0f, { 6000.0 } },
		{ "a full last chunk", 0.0, 12000.0, 6000.0f, { 6000.0 } },
		{ "from the trimmed start", 500.0, 20000.0, 6000.0f, { 6500.0, 12500.0 } },
		{ "shorter than 1.25 chunks", 0.0, 7500.0, 6000.0f, {} },
		{ "zero length", 0.0, 13000.0, 0.0f, {} },
		{ "negative length", 0.0, 13000.0, -6000.0f, {} },
		{ "not a number", 0.0, 13000.0, std::nanf(""), {} },
	};
	TArray<double> Breaks;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		MakeChunkBreaks(Case.Start, Case.End, Case.ChunkLength, Breaks);
		ASSERT_EQ(Breaks.Num(), Case.Expected.Num());
		for (int32 Index = 0; Index < Breaks.Num(); ++Index)
		{
			EXPECT_NEAR(Breaks[Index], Case.Expected[Index], 1.e-6);
		}
	}

	// A tiny positive length stops at the sampler's limit instead of filling memory.
	MakeChunkBreaks(0.0, 1.0e7, 1.e-3f, Breaks);
	EXPECT_EQ(Breaks.Num(), KestraneMaxPathSteps);
}

TEST(KestranePathTest, TaperScaleAtNarrowsTaperedEnds)
{
	const struct { double Distance; float TaperLength; bool bStart; bool bEnd; float Expected; } Cases[] = {
		{ 0.0, 20.0f, true, false, 0.08f },    // the first sample
		{ 25.0, 20.0f, true, false, 0.54f },   // a 20 cm taper runs over 50 cm
		{ 50.0, 20.0f, true, false, 1.0f },
		{ -10.0, 1200.0f, true, false, 0.08f },
		{ 300.0, 1200.0f, true, false, 0.08f + 0.92f * 0.15625f },
		{ 0.0, 1200.0f, false, false, 1.0f },
		{ 0.0, 1200.0f, false, true, 1.0f },
		{ 900.0, 1200.0f, false, true, 0.08f + 0.92f * 0.15625f }, // 300 before the end at 1200
		{ 600.0, 1200.0f, true, true, 0.54f }, // both ends: the smaller
	};
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(TaperScaleAt(Case.Distance, 0.0, 1200.0, Case.TaperLength, Case.bStart, Case.bEnd), Case.Expected, 1.e-6f) << Case.Distance;
	}
}

TEST(KestranePathTest, FindSelfCrossingsOfAFigureOfEight)
{
	// x = A sin t, y = A sin t cos t passes the origin at t = 0 and t = pi; no sample lies there,
	// and the two ends stay apart.
	constexpr double A = 20000.0;
	TArray<FKestranePathSample> Samples;
	constexpr int32 Count = 400;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const double T = -0.45 * std::numbers::pi + Index * 1.9 * std::numbers::pi / (Count - 1);
		const FVector Point(A * std::sin(T), A * std::sin(T) * std::cos(T), 150.0);
		Samples.Add(MakeSample(Samples.Num() ? Samples.Last().Distance + FVector::Dist(Samples.Last().Location, Point) : 0.0, Point));
	}
	TArray<FVector> Crossings;
	FindSelfCrossings(Samples, 1000.0, Crossings);
	ASSERT_EQ(Crossings.Num(), 1);
	ExpectVectorNear(Crossings[0], FVector(0, 0, 150), 1.e-2f);
}

TEST(KestranePathTest, FindSelfCrossingsSkipsNearPairsAndCountsASharedSampleOnce)
{
	// The second pass (x = 2500, upward) crosses the first exactly at its sample (2500, 0):
	//   (0,0) -> (2500,0) -> (5000,0) -> (5000,-2500) -> (2500,-2500) -> (2500,2500)
	const TArray<FKestranePathSample> Samples = MakePolyline({ FVector(0, 0, 0), FVector(2500, 0, 0), FVector(5000, 0, 0), FVector(5000, -2500, 0), FVector(2500, -2500, 0), FVector(2500, 2500, 0) });
	TArray<FVector> Crossings;
	FindSelfCrossings(Samples, 1000.0, Crossings);
	ASSERT_EQ(Crossings.Num(), 1);
	ExpectVectorNear(Crossings[0], FVector(2500, 0, 0), 1.e-3f);

	// Less than the gap apart along the path: the road's own width, not a crossing.
	FindSelfCrossings(Samples, 8000.0, Crossings);
	EXPECT_EQ(Crossings.Num(), 0);
}

TEST(KestranePathTest, FindSelfCrossingsFindsEveryLoopOfALongPath)
{
	// A prolate cycloid x = t - 3 sin t, y = -3 cos t makes one loop, and so one crossing, per
	// turn of t: four whole loops in t = 0.1 .. 10 pi - 0.1, each crossing at x = 2 pi k.
	constexpr double Scale = 5000.0;
	constexpr int32 Count = 3000;
	TArray<FKestranePathSample> Samples;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const double T = 0.1 + Index * (10.0 * std::numbers::pi - 0.2) / (Count - 1);
		const FVector Point(Scale * (T - 3.0 * std::sin(T)), -Scale * 3.0 * std::cos(T), 0.0);
		Samples.Add(MakeSample(Samples.Num() ? Samples.Last().Distance + FVector::Dist(Samples.Last().Location, Point) : 0.0, Point));
	}
	TArray<FVector> Crossings;
	FindSelfCrossings(Samples, 1000.0, Crossings);
	ASSERT_EQ(Crossings.Num(), 4);
	for (int32 Loop = 0; Loop < 4; ++Loop)
	{
		EXPECT_NEAR(Crossings[Loop].X, Scale * 2.0 * std::numbers::pi * (Loop + 1), 1.0) << Loop;
	}
}

namespace
{
	/** Every segment against every later one at least MinPathGap along, in order: what the crossing search must agree with. */
	TArray<FVector> AllPairsCrossings(const TArray<FKestranePathSample>& Samples, double MinPathGap)
	{
		TArray<FVector> Crossings;
		const int32 Num = Samples.Num();
		for (int32 J = 1; J < Num; ++J)
		{
			const FVector A0 = Samples[J - 1].Location;
			const FVector A1 = Samples[J].Location;
			for (int32 K = J + 1; K <= Num - 2; ++K)
			{
				const FVector B0 = Samples[K].Location;
				const FVector B1 = Samples[K + 1].Location;
				if (Samples[K].Distance - Samples[J].Distance < MinPathGap
					|| FMath::Max(A0.X, A1.X) < FMath::Min(B0.X, B1.X) || FMath::Max(B0.X, B1.X) < FMath::Min(A0.X, A1.X)
					|| FMath::Max(A0.Y, A1.Y) < FMath::Min(B0.Y, B1.Y) || FMath::Max(B0.Y, B1.Y) < FMath::Min(A0.Y, A1.Y))
				{
					continue;
				}
				const double ADX = double(A1.X) - A0.X, ADY = double(A1.Y) - A0.Y;
				const double BDX = double(B1.X) - B0.X, BDY = double(B1.Y) - B0.Y;
				const double D = ADX * BDY - ADY * BDX;
				if (std::abs(D) < 0.0001)
				{
					continue;
				}
				const double OX = double(B0.X) - A0.X, OY = double(B0.Y) - A0.Y;
				const double T = (OX * BDY - OY * BDX) / D;
				const double S = (ADY * OX - ADX * OY) / D;
				if (T < 0.0 || T > 1.0 || S < 0.0 || S > 1.0)
				{
					continue;
				}
				const FVector Crossing = A0 + (A1 - A0) * static_cast<float>(T);
				bool bKnown = false;
				for (const FVector& Known : Crossings)
				{
					bKnown = bKnown || FVector::DistSquared(Known, Crossing) < 1.0;
				}
				if (!bKnown)
				{
					Crossings.Add(Crossing);
				}
			}
		}
		return Crossings;
	}
}

TEST(KestranePathTest, FindSelfCrossingsMatchesEveryPairInOrder)
{
	// A wandering path of short and long steps that crosses itself many times, some exactly at
	// samples (a lattice of whole metres), and with vertical steps that have no flat extent.
	FRandomStream Stream(17);
	TArray<FKestranePathSample> Samples;
	FVector Point(0, 0, 0);
	float Heading = 0.0f;
	for (int32 Index = 0; Index < 2500; ++Index)
	{
		Samples.Add(MakeSample(Samples.Num() ? Samples.Last().Distance + FVector::Dist(Samples.Last().Location, Point) + 1.0 : 0.0, Point));
		Heading += (Stream.GetFraction() - 0.5f) * 1.6f;
		const float Step = Index % 97 == 0 ? 0.0f : 20.0f + 480.0f * Stream.GetFraction();
		Point += FVector(std::cos(Heading), std::sin(Heading), 0.0f) * Step;
		if (Index % 13 == 0)
		{
			Point = FVector(std::round(Point.X / 100.0f) * 100.0f, std::round(Point.Y / 100.0f) * 100.0f, Point.Z + 10.0f);
		}
	}
	for (const double Gap : { 1000.0, 6000.0 })
	{
		TArray<FVector> Crossings;
		FindSelfCrossings(Samples, Gap, Crossings);
		const TArray<FVector> Expected = AllPairsCrossings(Samples, Gap);
		ASSERT_GT(Expected.Num(), 20) << Gap;
		EXPECT_EQ(Crossings, Expected) << Gap;
	}
}

TEST(KestranePathTest, FindSelfCrossingsOfPiledUpSamplesIsNone)
{
	// A path whose samples all stand at one far point (as sampling at 1e38 left them) crosses
	// nothing, and is not compared pair by pair.
	TArray<FKestranePathSample> Samples;
	for (int32 Index = 0; Index < 199999; ++Index)
	{
		Samples.Add(MakeSample(Index * 250.0, FVector(1.e38f, -1.e38f, 0.0f)));
	}
	TArray<FVector> Crossings;
	FindSelfCrossings(Samples, 1000.0, Crossings);
	EXPECT_EQ(Crossings.Num(), 0);
}
