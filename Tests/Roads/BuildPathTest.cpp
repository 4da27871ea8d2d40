/*
 * Checks how a road turns its spline into path samples, first through the static
 * AKestraneRoad::SampleSpline on bare splines and then through Rebuild on a road in a game world.
 * The first group covers step lengths, breaks, bends and widths, with no road or ground involved.
 * The second group covers what Rebuild adds: chunk breaks, width multiplier, end caps,
 * self-crossings and the refusal of unusable geometry. Its fixture holds a profile and a road that
 * have not been built, so a test changes them first and then calls Rebuild. Distances are in
 * centimetres along the spline and are kept as doubles, because chunk breaks are looked up by
 * exact value.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneTestGroundTarget.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Templates/Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
	constexpr double DistanceTolerance = 1.e-3;
	constexpr float VectorTolerance = 1.e-4f;

	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance = VectorTolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}

	USplineComponent* NewSpline(const TArray<FVector>& Points)
	{
		// The spline belongs to no actor and keeps an identity transform, so its local points are
		// world positions as well.
		USplineComponent* const Spline = NewObject<USplineComponent>();
		Spline->SetSplinePoints(Points, ESplineCoordinateSpace::Local);
		return Spline;
	}

	TArray<double> DistancesOf(const TArray<FKestranePathSample>& Samples)
	{
		TArray<double> Distances;
		for (const FKestranePathSample& Sample : Samples)
		{
			Distances.Add(Sample.Distance);
		}
		return Distances;
	}

	bool HasSampleAt(const TArray<FKestranePathSample>& Samples, double Distance)
	{
		for (const FKestranePathSample& Sample : Samples)
		{
			// Exact comparison on purpose: a sample that is merely close to a break would not be
			// found when the chunks are cut.
			if (Sample.Distance == Distance)
			{
				return true;
			}
		}
		return false;
	}

	/** Eight points of x = A sin t, y = A sin t cos t for t = -3/8 pi .. 11/8 pi: one crossing at the origin, ends apart. */
	TArray<FVector> FigureOfEight(double A)
	{
		TArray<FVector> Points;
		for (int32 Index = 0; Index < 8; ++Index)
		{
			// The curve passes the origin at t = 0 and t = pi, which fall between points 1 and 2
			// and between points 5 and 6, so no spline point lies on the crossing. The two ends
			// are about 0.71 A apart in Y.
			const double T = (-3.0 / 8.0 + Index / 4.0) * std::numbers::pi;
			Points.Add(FVector(A * std::sin(T), A * std::sin(T) * std::cos(T), 0.0));
		}
		return Points;
	}
}

TEST(BuildPathTest, SampleSplineStepsEvenlyAlongAStraightSpline)
{
	USplineComponent* const Spline = NewSpline({ FVector(0, 0, 0), FVector(4000, 0, 0) });
	TArray<FKestranePathSample> Samples;
	AKestraneRoad::SampleSpline(Spline, 0.0, 4000.0, 250.0f, 4.0f, true, {}, Samples);

	// 4000 / 250 = 16 steps, and one more sample for the start.
	ASSERT_EQ(Samples.Num(), 17);
	for (int32 Index = 0; Index < Samples.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_NEAR(Samples[Index].Distance, 250.0 * Index, DistanceTolerance);
		ExpectVectorNear(Samples[Index].Location, FVector(250.0f * Index, 0, 0), 1.e-2f);
		ExpectVectorNear(Samples[Index].Forward, FVector(1, 0, 0));
		ExpectVectorNear(Samples[Index].Right, FVector(0, 1, 0));
		ExpectVectorNear(Samples[Index].Up, FVector(0, 0, 1));
		EXPECT_EQ(Samples[Index].WidthScale, 1.0f);
		EXPECT_EQ(Samples[Index].TaperScale, 1.0f);
	}
}

TEST(BuildPathTest, SampleSplineRanges)
{
	USplineComponent* const Spline = NewSpline({ FVector(0, 0, 0), FVector(4000, 0, 0) });
	struct FCase
	{
		const char* Name;
		double From;
		double To;
		float MaxStep;
		// Distances that must become samples whatever the step. In the "breaks" row the steps
		// start anew at each one: 1000 is followed by 2500, and the rest up to 4000 fits in one
		// step of 2000.
		TArray<double> Breaks;
		// An empty list means the range gives no samples at all, not even its start. In the "end
		// snap" row the last step is 255 cm, slightly over MaxStep, because the end takes in the
		// short remainder.
		TArray<double> Expected;
	};
	const FCase Cases[] = {
		{ "clamped to the spline", -100.0, 99999.0, 2000.0f, {}, { 0.0, 2000.0, 4000.0 } },
		// Unsorted breaks are hit exactly; one within 0.5 cm of a sample and one past the end are not.
		{ "breaks", 0.0, 4000.0, 2000.0f, { 2500.0, 1000.0, 1000.3, 5000.0 }, { 0.0, 1000.0, 2500.0, 4000.0 } },
		// The step would leave 5 cm, under half the shortest step (15.6): it runs to the end instead.
		{ "end snap", 0.0, 1005.0, 250.0f, {}, { 0.0, 250.0, 500.0, 750.0, 1005.0 } },
		// MaxStep 1 still steps 10 cm.
		{ "smallest longest step", 0.0, 40.0, 1.0f, {}, { 0.0, 10.0, 20.0, 30.0, 40.0 } },
		{ "under 1 cm", 3999.5, 4000.0, 250.0f, {}, {} },
		{ "from past the end", 5000.0, 6000.0, 250.0f, {}, {} },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FKestranePathSample> Samples;
		AKestraneRoad::SampleSpline(Spline, Case.From, Case.To, Case.MaxStep, 4.0f, false, Case.Breaks, Samples);
		const TArray<double> Distances = DistancesOf(Samples);
		ASSERT_EQ(Distances.Num(), Case.Expected.Num());
		for (int32 Index = 0; Index < Distances.Num(); ++Index)
		{
			EXPECT_NEAR(Distances[Index], Case.Expected[Index], DistanceTolerance) << Index;
		}
	}
	// Exactly: chunks are cut at the sample whose distance is the break.
	TArray<FKestranePathSample> Samples;
	// From 2.718, 2.718 + (53.888 - 2.718) rounds to a neighbour of 53.888.
	const struct { double From; double Break; } Exact[] = { { 0.0, 1100.1 }, { 0.0, 3900.3 }, { 2.718, 53.888 } };
	for (const auto& Case : Exact)
	{
		// Samples is reused from call to call, so HasSampleAt is only meaningful because each call
		// replaces what the array held.
		AKestraneRoad::SampleSpline(Spline, Case.From, 4000.0, 250.0f, 4.0f, false, { Case.Break }, Samples);
		EXPECT_TRUE(HasSampleAt(Samples, Case.Break)) << Case.Break;
	}

	// Samples still holds the last case's result here, so a count of 0 shows that the output is
	// cleared even when there is no spline to sample.
	AKestraneRoad::SampleSpline(nullptr, 0.0, 4000.0, 250.0f, 4.0f, false, {}, Samples);
	EXPECT_EQ(Samples.Num(), 0);
	// A single point has no length to sample and is treated like a missing spline.
	AKestraneRoad::SampleSpline(NewSpline({ FVector(0, 0, 0) }), 0.0, 4000.0, 250.0f, 4.0f, false, {}, Samples);
	EXPECT_EQ(Samples.Num(), 0);
}

TEST(BuildPathTest, SampleSplineRefinesBends)
{
	// A 90 degree bend: the heading between neighbours stays within the angle step unless the
	// step is already the shortest (250 / 16).
	USplineComponent* const Spline = NewSpline({ FVector(0, 0, 0), FVector(5000, 0, 0), FVector(5000, 5000, 0) });
	// Headings are compared as a dot product of unit vectors, so an angle of at most 4 degrees
	// means a value of at least cos 4 = 0.9976.
	const float CosLimit = std::cos(4.0f * std::numbers::pi_v<float> / 180.0f);
	TArray<FKestranePathSample> Samples;
	AKestraneRoad::SampleSpline(Spline, 0.0, Spline->GetSplineLength(), 250.0f, 4.0f, false, {}, Samples);
	ASSERT_GT(Samples.Num(), 2);
	// More samples than even 250 cm steps would give, which shows that the bend was refined at
	// all.
	EXPECT_GT(Samples.Num(), static_cast<int32>(Spline->GetSplineLength() / 250.0f) + 1);
	for (int32 Index = 1; Index < Samples.Num(); ++Index)
	{
		// The heading is taken from the spline itself instead of the sample's Forward, so the
		// check does not depend on the frames being tested elsewhere. Height is left out, as only
		// turning in plan counts.
		const FVector Before = Spline->GetDirectionAtDistanceAlongSpline(Samples[Index - 1].Distance, ESplineCoordinateSpace::World).GetSafeNormal2D();
		const FVector After = Spline->GetDirectionAtDistanceAlongSpline(Samples[Index].Distance, ESplineCoordinateSpace::World).GetSafeNormal2D();
		const double Step = Samples[Index].Distance - Samples[Index - 1].Distance;
		// Either condition will do: in a sharp bend even the shortest step, 250 / 16 = 15.6 cm,
		// may turn by more than 4 degrees, and the sampler must stop refining there.
		EXPECT_TRUE((Before | After) >= CosLimit - 1.e-6f || Step <= 250.0 / 16.0 + DistanceTolerance) << Index;
		EXPECT_LE(Step, 250.0 + DistanceTolerance);
	}
}

TEST(BuildPathTest, SampleSplineWidthFromScale)
{
	USplineComponent* const Spline = NewSpline({ FVector(0, 0, 0), FVector(1000, 0, 0) });
	// Only the Y scale differs from 1, so the widths below can come from no other axis.
	Spline->SetScaleAtSplinePoint(0, FVector(1, 2, 1));
	Spline->SetScaleAtSplinePoint(1, FVector(1, 0.01f, 1));
	TArray<FKestranePathSample> Samples;
	AKestraneRoad::SampleSpline(Spline, 0.0, 1000.0, 250.0f, 4.0f, true, {}, Samples);
	ASSERT_EQ(Samples.Num(), 5);
	EXPECT_NEAR(Samples[0].WidthScale, 2.0f, 1.e-4f);
	EXPECT_NEAR(Samples.Last().WidthScale, 0.05f, 1.e-6f); // clamped
	// With the flag off the same spline gives plain width, although its points are still scaled.
	AKestraneRoad::SampleSpline(Spline, 0.0, 1000.0, 250.0f, 4.0f, false, {}, Samples);
	EXPECT_EQ(Samples[0].WidthScale, 1.0f);
}

class BuildPathRoadTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		// The base class has to set up first, since Spawn needs its world.
		FGameWorldTest::SetUp();
		Profile = NewObject<UKestraneProfile>();
		Road = Spawn<AKestraneRoad>();
		Road->Profile = Profile;
	}

	void SetPoints(const TArray<FVector>& Points)
	{
		// Only moves the points; the samples stay as they were until the test calls Rebuild.
		Road->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::Local);
	}

	UKestraneProfile* Profile = nullptr;
	AKestraneRoad* Road = nullptr;
	// Null unless a case spawns one. Without a ground target the roads here have no ground to
	// follow and keep the spline's heights.
	AKestraneTestGroundTarget* Ground = nullptr;
};

TEST_F(BuildPathRoadTest, DefaultRoadIsSeventeenPlainSamples)
{
	Road->Rebuild();
	ASSERT_EQ(Road->Samples.Num(), 17);
	EXPECT_EQ(Road->StartDistance, 0.0);
	EXPECT_NEAR(Road->EndDistance, 4000.0, DistanceTolerance);
	EXPECT_EQ(Road->ChunkBreaks.Num(), 0);
	EXPECT_EQ(Road->SelfCrossings.Num(), 0);
	for (const FKestranePathSample& Sample : Road->Samples)
	{
		ExpectVectorNear(Sample.Forward, FVector(1, 0, 0));
		ExpectVectorNear(Sample.Right, FVector(0, 1, 0));
		ExpectVectorNear(Sample.Up, FVector(0, 0, 1));
		// Exactly zero, not nearly: a straight path must not pick up curvature from rounding.
		EXPECT_EQ(Sample.Curvature, 0.0f);
	}
}

TEST_F(BuildPathRoadTest, ChunkBreaksAreSamples)
{
	SetPoints({ FVector(0, 0, 0), FVector(13000, 0, 0) });
	Road->Rebuild();
	// The 13000 cm road is cut once, at 6000, and the second chunk takes the remaining 7000 cm.
	ASSERT_EQ(Road->ChunkBreaks.Num(), 1);
	EXPECT_NEAR(Road->ChunkBreaks[0], 6000.0, DistanceTolerance);
	EXPECT_TRUE(HasSampleAt(Road->Samples, Road->ChunkBreaks[0]));

	// No chunk length, no breaks: the road still builds.
	for (const float Length : { 0.0f, -100.0f })
	{
		// A length of zero or less cannot be stepped by, so it has to mean one undivided road
		// rather than an endless run of breaks.
		Road->ChunkLength = Length;
		Road->Rebuild();
		EXPECT_EQ(Road->ChunkBreaks.Num(), 0) << Length;
		EXPECT_NEAR(Road->Samples.Last().Distance, 13000.0, DistanceTolerance) << Length;
	}
}

TEST_F(BuildPathRoadTest, ShortSplinesBuildNoPath)
{
	// One centimetre under the shortest length that builds; 50 cm, tried below, is just enough.
	SetPoints({ FVector(0, 0, 0), FVector(49, 0, 0) });
	Road->Rebuild();
	EXPECT_EQ(Road->Samples.Num(), 0);
	EXPECT_EQ(Road->BuildInfo, FString(TEXT("Too short to build (the junctions take up the whole spline)")));

	SetPoints({ FVector(0, 0, 0), FVector(50, 0, 0) });
	Road->Rebuild();
	// Only the start and the end, as 50 cm fits into a single step.
	EXPECT_EQ(Road->Samples.Num(), 2);
}

TEST_F(BuildPathRoadTest, WidthsTakeTheMultiplier)
{
	Road->Spline->SetScaleAtSplinePoint(0, FVector(1, 2, 1));
	Road->Spline->SetScaleAtSplinePoint(1, FVector(1, 2, 1));
	Road->WidthMultiplier = 1.5f;
	Road->Rebuild();
	// The point scale and the road's multiplier are combined: 2 * 1.5 = 3. Sample 8 is the middle
	// of the 17.
	EXPECT_NEAR(Road->Samples[8].WidthScale, 3.0f, 1.e-4f);

	Road->bWidthFromSplineScale = false;
	Road->Rebuild();
	// Without the spline's scale only the multiplier is left.
	EXPECT_NEAR(Road->Samples[8].WidthScale, 1.5f, 1.e-6f);
}

TEST_F(BuildPathRoadTest, TaperedEnds)
{
	// A 20 cm taper runs over 50 cm: samples 0..50 cm rise from 0.08, later ones are full width.
	Profile->TaperLength = 20.0f;
	// Puts samples at 0, 25 and 50 cm, so that one falls halfway along the taper and one exactly
	// at its end.
	Profile->SampleSpacing = 25.0f;
	Road->bOverrideEndCaps = true;
	Road->StartCap = EKestraneEndCap::Taper;
	Road->Rebuild();
	EXPECT_NEAR(Road->Samples[0].TaperScale, 0.08f, 1.e-6f);
	// Halfway between 0.08 and full width: 0.08 + 0.92 * 25 / 50 = 0.54.
	EXPECT_NEAR(Road->Samples[1].TaperScale, 0.54f, 1.e-4f);
	EXPECT_EQ(Road->Samples[2].TaperScale, 1.0f);
	// StartCap belongs to the start alone; the far end keeps its full width.
	EXPECT_EQ(Road->Samples.Last().TaperScale, 1.0f);

	// The profile's cap tapers both ends when the road does not override.
	Road->bOverrideEndCaps = false;
	Profile->EndCap = EKestraneEndCap::Taper;
	Road->Rebuild();
	EXPECT_NEAR(Road->Samples[0].TaperScale, 0.08f, 1.e-6f);
	EXPECT_NEAR(Road->Samples.Last().TaperScale, 0.08f, 1.e-6f);
}

TEST_F(BuildPathRoadTest, EndsWithAJunctionOrOnALoopAreFlat)
{
	Profile->EndCap = EKestraneEndCap::Taper;
	Road->bOverrideEndCaps = true;
	Road->StartCap = EKestraneEndCap::Taper;
	Road->EndCap = EKestraneEndCap::Rounded;
	// The start asks for a taper both here and in the profile, yet a junction at that end wins
	// over both.
	Road->StartJunction = World->SpawnActor<AKestraneJunction>();
	Road->Rebuild();
	// The first argument picks the end: true for the start, false for the far end.
	EXPECT_EQ(Road->GetEndCapShape(true, *Profile), EKestraneEndCap::Flat);
	EXPECT_EQ(Road->GetEndCapShape(false, *Profile), EKestraneEndCap::Rounded);
	EXPECT_EQ(Road->Samples[0].TaperScale, 1.0f);

	Road->StartJunction = nullptr;
	// With the override off, the profile's Taper applies again. It would narrow the first and last
	// samples if the closed loop were not recognised.
	Road->bOverrideEndCaps = false;
	SetPoints({ FVector(0, 0, 0), FVector(4000, 0, 0), FVector(4000, 4000, 0), FVector(0, 4000, 0) });
	Road->Spline->SetClosedLoop(true);
	Road->Rebuild();
	EXPECT_EQ(Road->GetEndCapShape(true, *Profile), EKestraneEndCap::Flat);
	EXPECT_EQ(Road->GetEndCapShape(false, *Profile), EKestraneEndCap::Flat);
	for (const FKestranePathSample& Sample : Road->Samples)
	{
		EXPECT_EQ(Sample.TaperScale, 1.0f);
	}
}

TEST_F(BuildPathRoadTest, FigureOfEightCrossesItselfOnce)
{
	SetPoints(FigureOfEight(20000.0));
	Road->Rebuild();
	// Exactly one: neighbouring pieces of the path, which share a sample, must not count, and
	// neither must the two passes of the origin be reported twice.
	ASSERT_EQ(Road->SelfCrossings.Num(), 1);
	// The tolerance is wide because the spline runs smoothly through the eight points without
	// following the formula exactly between them.
	EXPECT_NEAR(Road->SelfCrossings[0].X, 0.0f, 200.0f);
	EXPECT_NEAR(Road->SelfCrossings[0].Y, 0.0f, 200.0f);
	EXPECT_TRUE(Road->BuildInfo.Contains(TEXT("crosses itself 1 times")));
	// The path turns both ways.
	bool bLeft = false;
	bool bRight = false;
	for (const FKestranePathSample& Sample : Road->Samples)
	{
		// The sign of the curvature tells the turning direction. 1e-5 per cm is a radius of 1 km,
		// so nearly straight stretches count for neither side.
		bLeft = bLeft || Sample.Curvature > 1.e-5f;
		bRight = bRight || Sample.Curvature < -1.e-5f;
	}
	EXPECT_TRUE(bLeft && bRight);
}

TEST_F(BuildPathRoadTest, RebuildResetsThePathLists)
{
	SetPoints(FigureOfEight(20000.0));
	// A span put in by hand stands for one left over from an earlier build; the flat figure has no
	// bridges, so Rebuild has to remove it.
	Road->BridgeSpans.Add(FKestraneSpan());
	Road->Rebuild();
	EXPECT_EQ(Road->BridgeSpans.Num(), 0);
	// Too short to build, so Rebuild gives up early. The crossing found before must be gone all
	// the same, which means that the lists are cleared ahead of that exit.
	SetPoints({ FVector(0, 0, 0), FVector(20, 0, 0) });
	Road->Rebuild();
	EXPECT_EQ(Road->Samples.Num(), 0);
	EXPECT_EQ(Road->SelfCrossings.Num(), 0);
	EXPECT_EQ(Road->ChunkBreaks.Num(), 0);
}

TEST_F(BuildPathRoadTest, NonFiniteOrFarOutGeometryBuildsNothingAndSaysWhy)
{
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Infinity = std::numeric_limits<float>::infinity();
	struct FCase
	{
		const char* Name;
		// Applied after the profile is assigned and before Rebuild, to a road and profile made for
		// that case alone. The two ground cases also capture the fixture, to store the target they
		// spawn.
		TFunction<void(AKestraneRoad&, UKestraneProfile&)> Spoil;
		// A piece of the message that names what was found unusable, so a case cannot pass by
		// being refused for another reason.
		const TCHAR* Why;
	};
	const FCase Cases[] = {
		{ "points at +1e38", [](AKestraneRoad& R, UKestraneProfile&) { R.Spline->SetSplinePoints({ FVector(1e38f, 0, 0), FVector(1e38f, 4000, 0) }, ESplineCoordinateSpace::Local); }, TEXT("spline point 0") },
		{ "points at -1e38", [](AKestraneRoad& R, UKestraneProfile&) { R.Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(-1e38f, 0, 0) }, ESplineCoordinateSpace::Local); }, TEXT("spline point") },
		{ "points 1e30 apart", [](AKestraneRoad& R, UKestraneProfile&) { R.Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(1e30f, 0, 0) }, ESplineCoordinateSpace::Local); }, TEXT("spline point") },
		{ "tangent of 1e30", [](AKestraneRoad& R, UKestraneProfile&) { R.Spline->SetTangentAtSplinePoint(0, FVector(1e30f, 0, 0), ESplineCoordinateSpace::Local); }, TEXT("spline point 0") },
		{ "NaN point", [](AKestraneRoad& R, UKestraneProfile&) { R.Spline->SetLocationAtSplinePoint(1, FVector(NaN, 0, 0), ESplineCoordinateSpace::Local); }, TEXT("spline point") },
		{ "NaN rotation", [](AKestraneRoad& R, UKestraneProfile&) { R.SetActorRotation(FRotator(0, NaN, 0)); }, TEXT("spline point") },
		{ "NaN WidthMultiplier", [](AKestraneRoad& R, UKestraneProfile&) { R.WidthMultiplier = NaN; }, TEXT("path's width") },
		{ "infinite WidthMultiplier", [](AKestraneRoad& R, UKestraneProfile&) { R.WidthMultiplier = Infinity; }, TEXT("path's width") },
		{ "WidthMultiplier 1e30", [](AKestraneRoad& R, UKestraneProfile&) { R.WidthMultiplier = 1e30f; }, TEXT("wider than 1000 km") },
		{ "infinite LaneWidth", [](AKestraneRoad&, UKestraneProfile& P) { P.LaneWidth = Infinity; }, TEXT("part Lane1 on the right") },
		{ "NaN Crown", [](AKestraneRoad&, UKestraneProfile& P) { P.Crown = NaN; }, TEXT("part Lane1 on the right") },
		// Heights come out non-finite only once there is ground to follow.
		{ "NaN HeightOffset", [this](AKestraneRoad& R, UKestraneProfile&) { Ground = Spawn<AKestraneTestGroundTarget>(); R.HeightOffset = NaN; }, TEXT("path's location") },
		{ "NaN ground", [this](AKestraneRoad&, UKestraneProfile&) { Ground = Spawn<AKestraneTestGroundTarget>(); Ground->GroundHeight = NaN; }, TEXT("path's location") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* const Bad = Spawn<AKestraneRoad>();
		UKestraneProfile* const BadProfile = NewObject<UKestraneProfile>();
		Bad->Profile = BadProfile;
		Case.Spoil(*Bad, *BadProfile);
		// The capture is opened and closed right around Rebuild: GoogleTest allows one stderr
		// capture at a time, and an expectation that fails in between would have its output
		// swallowed.
		testing::internal::CaptureStderr();
		Bad->Rebuild();
		const std::string Log = testing::internal::GetCapturedStderr();

		// A refused road keeps no partial result: no samples, no meshes and no crossings.
		EXPECT_EQ(Bad->Samples.Num(), 0);
		EXPECT_EQ(Bad->ChunkMeshes.Num(), 0);
		EXPECT_EQ(Bad->SelfCrossings.Num(), 0);
		EXPECT_TRUE(Bad->BuildInfo.StartsWith(TEXT("Not built: "))) << ToUtf8(Bad->BuildInfo);
		EXPECT_TRUE(Bad->BuildInfo.Contains(Case.Why)) << ToUtf8(Bad->BuildInfo);
		// The warning carries the actor's name and the same text as BuildInfo, so the log and the
		// road itself give one reason.
		EXPECT_NE(Log.find("LogKestrane: Warning: " + ToUtf8(Bad->GetName()) + ": " + ToUtf8(Bad->BuildInfo)), std::string::npos) << Log;
		Bad->Destroy();
		// Only the last two cases set this. A target with a NaN height left in the world would
		// also spoil the sound road rebuilt after the loop.
		if (Ground)
		{
			Ground->Destroy();
			Ground = nullptr;
		}
	}

	// A sound road next to them still builds, and a repaired one builds again.
	Road->WidthMultiplier = NaN;
	Road->Rebuild();
	EXPECT_EQ(Road->Samples.Num(), 0);
	// The same road is used again on purpose: a refused build must leave nothing behind that
	// blocks the next one, so setting the value right is enough to get all 17 samples back.
	Road->WidthMultiplier = 1.0f;
	Road->Rebuild();
	EXPECT_EQ(Road->Samples.Num(), 17);
	EXPECT_FALSE(Road->BuildInfo.Contains(TEXT("Not built")));
}
