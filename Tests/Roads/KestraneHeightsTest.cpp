#include "Road/KestraneHeights.h"

#include "Road/KestraneProfile.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
	constexpr float HeightTolerance = 1.e-3f;

	/** Samples along +X at the given distances with the given heights. */
	TArray<FKestranePathSample> MakePath(std::initializer_list<double> Distances, std::initializer_list<float> Heights)
	{
		TArray<FKestranePathSample> Samples;
		const float* Height = Heights.begin();
		for (const double Distance : Distances)
		{
			FKestranePathSample Sample;
			Sample.Distance = Distance;
			Sample.Location = FVector(static_cast<float>(Distance), 0.0f, *Height++);
			Samples.Add(Sample);
		}
		return Samples;
	}

	TArray<float> HeightsOf(const TArray<FKestranePathSample>& Samples)
	{
		TArray<float> Heights;
		for (const FKestranePathSample& Sample : Samples)
		{
			Heights.Add(Sample.Location.Z);
		}
		return Heights;
	}

	void ExpectHeights(const TArray<FKestranePathSample>& Samples, std::initializer_list<float> Expected, const char* Name)
	{
		ASSERT_EQ(Samples.Num(), static_cast<int32>(Expected.size())) << Name;
		int32 Index = 0;
		for (const float Height : Expected)
		{
			EXPECT_NEAR(Samples[Index].Location.Z, Height, HeightTolerance) << Name << " sample " << Index;
			++Index;
		}
	}
}

TEST(KestraneHeightsTest, PassesWithoutEnoughToWorkOnChangeNothing)
{
	struct FCase
	{
		const char* Name;
		TArray<FKestranePathSample> Samples;
		bool bSmooth;
		float Amount;
	};
	const FCase Cases[] = {
		{ "smoothing two samples", MakePath({ 0, 100 }, { 0, 100 }), true, 1000.0f },
		{ "smoothing over a window of 1 cm", MakePath({ 0, 100, 200 }, { 0, 100, 0 }), true, 1.0f },
		{ "grade limit of one sample", MakePath({ 0 }, { 100 }), false, 0.1f },
		{ "grade limit of 0", MakePath({ 0, 100, 200 }, { 0, 100, 0 }), false, 0.0f },
	};
	for (const FCase& Case : Cases)
	{
		TArray<FKestranePathSample> Samples = Case.Samples;
		if (Case.bSmooth)
		{
			SmoothHeights(Samples, Case.Amount);
		}
		else
		{
			LimitGrade(Samples, Case.Amount);
		}
		EXPECT_EQ(HeightsOf(Samples), HeightsOf(Case.Samples)) << Case.Name;
	}
}

TEST(KestraneHeightsTest, SmoothHeightsSpreadsASpikeAndKeepsTheEnds)
{
	// Length shares 50, 100, 100, 100, 50; the middle sample sees all five with triangle weights
	// over half a window of 200, sample 1 only its neighbours (its window shrinks to 100).
	TArray<FKestranePathSample> Samples = MakePath({ 0, 100, 200, 300, 400 }, { 0, 0, 100, 0, 0 });
	SmoothHeights(Samples, 400.0f);
	const float Middle = 100.0f * 100.0f / (2.0f * 50.0f / 201.0f + 2.0f * 100.0f * 101.0f / 201.0f + 100.0f);
	const float Side = 100.0f * (100.0f / 101.0f) / (50.0f / 101.0f + 100.0f + 100.0f / 101.0f);
	ExpectHeights(Samples, { 0.0f, Side, Middle, Side, 0.0f }, "spike");
}

TEST(KestraneHeightsTest, SmoothHeightsKeepsAnEvenRampAndPinnedSamples)
{
	// The middle of an even ramp sees a symmetric window, so it keeps its height; the ends keep theirs.
	TArray<FKestranePathSample> Ramp = MakePath({ 0, 100, 200, 300, 400, 500, 600 }, { 0, 10, 20, 30, 40, 50, 60 });
	SmoothHeights(Ramp, 10000.0f);
	EXPECT_NEAR(Ramp[3].Location.Z, 30.0f, HeightTolerance);
	EXPECT_FLOAT_EQ(Ramp[0].Location.Z, 0.0f);
	EXPECT_FLOAT_EQ(Ramp[6].Location.Z, 60.0f);

	TArray<FKestranePathSample> Spike = MakePath({ 0, 100, 200, 300, 400 }, { 0, 0, 100, 0, 0 });
	const TArray<uint8> Pinned = { 0, 0, 1, 0, 0 };
	SmoothHeights(Spike, 400.0f, &Pinned);
	EXPECT_FLOAT_EQ(Spike[2].Location.Z, 100.0f);
	EXPECT_GT(Spike[1].Location.Z, 0.5f);
}

TEST(KestraneHeightsTest, LimitGradeClampsEachStepToTheGrade)
{
	struct FCase
	{
		const char* Name;
		TArray<FKestranePathSample> Samples;
		float Grade;
		TArray<uint8> Pinned;
		std::initializer_list<float> Expected;
	};
	const FCase Cases[] = {
		// Forward the spike is cut to 10 over 100 cm, backward nothing more moves.
		{ "spike", MakePath({ 0, 100, 200, 300, 400 }, { 0, 0, 100, 0, 0 }), 0.1f, {}, { 0, 0, 10, 0, 0 } },
		{ "uneven spacing", MakePath({ 0, 50, 250 }, { 0, 100, 100 }), 0.1f, {}, { 0, 5, 25 } },
		// Pinned samples stay; between pins 100 cm apart in height over 200 cm the grade relaxes to 51 %.
		{ "pinned spike", MakePath({ 0, 100, 200, 300, 400 }, { 0, 0, 100, 0, 0 }), 0.1f, { 1, 0, 1, 0, 1 }, { 0, 49, 100, 49, 0 } },
	};
	for (const FCase& Case : Cases)
	{
		TArray<FKestranePathSample> Samples = Case.Samples;
		LimitGrade(Samples, Case.Grade, Case.Pinned.Num() > 0 ? &Case.Pinned : nullptr);
		ExpectHeights(Samples, Case.Expected, Case.Name);
	}
}

TEST(KestraneHeightsTest, LimitGradeRelaxesBetweenPinnedSamplesThatNeedMore)
{
	// 2000 cm over 10000 cm is 20 %: the allowed grade between the pins becomes 20.4 %, so the
	// path climbs to the high end at that grade instead of breaking the limit at the low end.
	TArray<FKestranePathSample> Samples;
	for (int32 Index = 0; Index <= 10; ++Index)
	{
		FKestranePathSample Sample;
		Sample.Distance = Index * 1000.0;
		Sample.Location = FVector(Index * 1000.0f, 0.0f, Index == 10 ? 2000.0f : 0.0f);
		Samples.Add(Sample);
	}
	TArray<uint8> Pinned;
	Pinned.Init(0, Samples.Num());
	Pinned[0] = 1;
	Pinned[10] = 1;

	LimitGrade(Samples, 0.12f, &Pinned);

	EXPECT_FLOAT_EQ(Samples[0].Location.Z, 0.0f);
	EXPECT_FLOAT_EQ(Samples[10].Location.Z, 2000.0f);
	for (int32 Index = 1; Index <= 10; ++Index)
	{
		const float Step = Samples[Index].Location.Z - Samples[Index - 1].Location.Z;
		EXPECT_LE(Step, 204.0f + HeightTolerance) << "step " << Index;
		EXPECT_GE(Step, 0.0f) << "step " << Index;
	}
	EXPECT_NEAR(Samples[9].Location.Z, 2000.0f - 204.0f, HeightTolerance);
	EXPECT_NEAR(Samples[1].Location.Z, 2000.0f - 9.0f * 204.0f, HeightTolerance);
}

// The whole height pass runs on bare samples and a ground query, as a route or a planner has them:
// the ground where it is found (plus the offset), the spline height where it is not, and a start
// junction's height pinned at the first sample.
TEST(KestraneHeightsTest, ComputePathHeightsNeedsNoRoad)
{
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->HeightSmoothing = 0.0f;
	Profile->MaxGradePercent = 0.0f;
	Profile->Banking = 0.0f;
	TArray<FKestranePathSample> Samples = MakePath({ 0.0, 1000.0, 2000.0, 3000.0, 4000.0 }, { 50.0f, 50.0f, 50.0f, 50.0f, 50.0f });

	FKestraneHeightInputs Inputs{ *Profile };
	Inputs.HeightOffset = 12.0f;
	Inputs.bHasStartJunction = true;
	Inputs.StartJunctionHeight = 300.0f;
	int32 Queries = 0;
	ComputePathHeights(Inputs, [&Queries](const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)
	{
		++Queries;
		Heights.Init(0.0f, Points.Num());
		Found.Init(false, Points.Num());
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			// Ground at 100 everywhere but beyond x = 3500.
			Found[Index] = Points[Index].X < 3500.0f;
			Heights[Index] = Found[Index] ? 100.0f : 0.0f;
		}
	}, Samples);

	EXPECT_EQ(Queries, 1);
	EXPECT_NEAR(Samples[0].Location.Z, 300.0f, HeightTolerance);
	EXPECT_NEAR(Samples[3].Location.Z, 112.0f, HeightTolerance);
	EXPECT_TRUE(Samples[3].bHasGround);
	EXPECT_NEAR(Samples[3].GroundZ, 100.0f, HeightTolerance);
	EXPECT_FALSE(Samples[4].bHasGround);
	EXPECT_NEAR(Samples[4].Location.Z, 50.0f, HeightTolerance);
	EXPECT_NEAR(Samples[4].GroundZ, 50.0f, HeightTolerance);
}
