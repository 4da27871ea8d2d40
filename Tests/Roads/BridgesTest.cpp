/*
 * Checks which stretches of a road become bridges and where the piers under them stand. The plain
 * tests build roads outside a world, hand them a straight path of samples with the ground lowered
 * in places, run DetectBridges and read the bBridge flags back as pairs of distances. The world
 * tests spawn roads and either go through Rebuild, so that channels and ground targets take part,
 * or fill the samples and spans by hand and call BuildBridgePiers alone. Piers are read back from
 * the instances in DecorationComponents.
 */
#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineTestFixture.h"
#include "KestraneTestGroundTarget.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"

#include <gtest/gtest.h>

namespace
{
	constexpr double DistanceTolerance = 1.e-3;
	constexpr float LocationTolerance = 0.05f;

	/** Samples along +X every 100 cm from 0 to Length at height 0 over ground at 0. */
	TArray<FKestranePathSample> FlatSamples(double Length)
	{
		TArray<FKestranePathSample> Samples;
		// The 0.001 of slack keeps the sample at Length itself in the path: 3000 gives 31 samples,
		// 0 to 3000.
		for (double Distance = 0.0; Distance <= Length + 0.001; Distance += 100.0)
		{
			FKestranePathSample Sample;
			Sample.Distance = Distance;
			Sample.Location = FVector(static_cast<float>(Distance), 0.0f, 0.0f);
			Sample.bHasGround = true;
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** Drops the ground to GroundZ under the samples from From to To, both included. */
	void Dip(TArray<FKestranePathSample>& Samples, double From, double To, float GroundZ)
	{
		for (FKestranePathSample& Sample : Samples)
		{
			// Both ends count, so a dip from 2000 to 2900 lowers ten samples but is 900 cm long
			// from first to last.
			if (Sample.Distance >= From - 0.001 && Sample.Distance <= To + 0.001)
			{
				Sample.GroundZ = GroundZ;
			}
		}
	}

	/** A road outside any world (no water, no channels) with its detection run on Samples. */
	AKestraneRoad* Detect(TArray<FKestranePathSample> Samples, UKestraneProfile* Profile = nullptr, EKestraneBridgeMode Mode = EKestraneBridgeMode::Auto)
	{
		// Samples comes in by value, so one path can be run under several modes; without a
		// profile, Road->Profile stays null and detection gets the fallback profile.
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		Road->Profile = Profile;
		Road->Bridges = Mode;
		Road->Samples = MoveTemp(Samples);
		Road->DetectBridges(Profile ? *Profile : *GetFallbackProfile());
		return Road;
	}

	/** Distances of the first and last bridge sample of every run. */
	TArray<TPair<double, double>> BridgeRuns(const AKestraneRoad& Road)
	{
		TArray<TPair<double, double>> Runs;
		const TArray<FKestranePathSample>& Samples = Road.Samples;
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			if (!Samples[Index].bBridge)
			{
				continue;
			}
			const double Start = Samples[Index].Distance;
			// Moves Index to the last bridge sample of the run, so the outer loop goes on behind
			// it. Flags at 100, 200 and 300 give the pair (100, 300); a lone flagged sample gives
			// a pair of two equal distances.
			while (Index + 1 < Samples.Num() && Samples[Index + 1].bBridge)
			{
				++Index;
			}
			Runs.Add(TPair<double, double>(Start, Samples[Index].Distance));
		}
		return Runs;
	}

	void ExpectRuns(const AKestraneRoad& Road, const TArray<TPair<double, double>>& Expected)
	{
		const TArray<TPair<double, double>> Runs = BridgeRuns(Road);
		// Keeps the loop below from reading past the end of Expected. A failure here leaves only
		// this helper, and the calling test goes on.
		ASSERT_EQ(Runs.Num(), Expected.Num());
		for (int32 Index = 0; Index < Runs.Num(); ++Index)
		{
			EXPECT_NEAR(Runs[Index].Key, Expected[Index].Key, DistanceTolerance) << "run " << Index;
			EXPECT_NEAR(Runs[Index].Value, Expected[Index].Value, DistanceTolerance) << "run " << Index;
		}
	}
}

TEST(BridgesTest, ModesAndChannelProfilesOverrideDetection)
{
	// High above the ground everywhere: Auto would bridge all but the ends.
	TArray<FKestranePathSample> High = FlatSamples(3000.0);
	Dip(High, 0.0, 3000.0, -2000.0);

	const AKestraneRoad* const Always = Detect(High, nullptr, EKestraneBridgeMode::Always);
	for (const FKestranePathSample& Sample : Always->Samples)
	{
		EXPECT_TRUE(Sample.bBridge) << Sample.Distance;
	}
	for (const FKestranePathSample& Sample : Detect(High, nullptr, EKestraneBridgeMode::Never)->Samples)
	{
		EXPECT_FALSE(Sample.bBridge) << Sample.Distance;
	}

	// The mode stays at Auto here, so it is the profile's Channel ground that rules bridges out.
	UKestraneProfile* const Channel = NewObject<UKestraneProfile>();
	Channel->Ground.Mode = EKestraneGroundMode::Channel;
	for (const FKestranePathSample& Sample : Detect(High, Channel)->Samples)
	{
		EXPECT_FALSE(Sample.bBridge) << Sample.Distance;
	}

	// The same path under Auto with the fallback profile does bridge, so the empty results above
	// come from the mode and the channel, not from the path. The samples at 0 and 3000 stay on the
	// ground.
	ExpectRuns(*Detect(High), {{100.0, 2900.0}});
}

// Run lengths and gaps are measured between samples. The cases place the minimum bridge length
// above 900 and at most 1300 cm, and the longest gap that closes at 700 or more but below 900 cm;
// a change of either limit inside these ranges goes unnoticed here.
TEST(BridgesTest, HighRunsNeedTheMinimumLengthAndCloseShortGaps)
{
	struct FCase
	{
		const char* Name;
		TArray<TPair<double, double>> Dips;
		TArray<TPair<double, double>> Expected;
	};
	const FCase Cases[] = {
		{"900 cm dip is too short", {{2000.0, 2900.0}}, {}},
		{"1300 cm dip bridges", {{2000.0, 3300.0}}, {{2000.0, 3300.0}}},
		{"700 cm gap joins", {{1000.0, 2300.0}, {3000.0, 4300.0}}, {{1000.0, 4300.0}}},
		{"900 cm gap stays", {{1000.0, 2300.0}, {3200.0, 4500.0}}, {{1000.0, 2300.0}, {3200.0, 4500.0}}},
		// Only bridges close gaps: a short dip beside one stays on the ground.
		{"short dip beside a bridge", {{1000.0, 2300.0}, {2900.0, 3000.0}}, {{1000.0, 2300.0}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The path is 6000 cm long so that the dips lie well inside it and the rule for the end
		// samples plays no part.
		TArray<FKestranePathSample> Samples = FlatSamples(6000.0);
		for (const TPair<double, double>& Range : Case.Dips)
		{
			Dip(Samples, Range.Key, Range.Value, -1000.0f);
		}
		ExpectRuns(*Detect(MoveTemp(Samples)), Case.Expected);
	}
}

// A lake from 3000 to 4000 is bridged beyond its shores. At width 1 the run is 3000 - 800 = 2200
// to 4000 + 800 = 4800; at width 2 the widening is 1.5 x 800 + 200 = 1400, so 1600 to 5400.
TEST(BridgesTest, WaterRunsWidenByTheCarriageway)
{
	struct FCase
	{
		float WidthMultiplier;
		float WaterLevel;
		bool bOverWater;
		TArray<TPair<double, double>> Expected;
	};
	// The default layout's carriageway is 400 cm a side: 1.5 x 400 + 200 = 800 cm of widening.
	const FCase Cases[] = {
		{1.0f, 0.0f, true, {{2200.0, 4800.0}}},
		{2.0f, 0.0f, true, {{1600.0, 5400.0}}},
		// Water above the deck is not crossed; the 300 cm deep lake is too shallow to be high.
		{1.0f, 200.0f, true, {}},
		{1.0f, 0.0f, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "width " << Case.WidthMultiplier << " water " << Case.WaterLevel << " over water " << Case.bOverWater);
		TArray<FKestranePathSample> Samples = FlatSamples(7000.0);
		for (FKestranePathSample& Sample : Samples)
		{
			// The road lies at 100, above the water at 0 and below the water at 200. Outside the
			// lake the ground at 0 is level with the lower water, and such samples must not count
			// as water.
			Sample.Location.Z = 100.0f;
		}
		Dip(Samples, 3000.0, 4000.0, -200.0f);
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->Bridge.bOverWater = Case.bOverWater;
		// Detect has no parameters for width and water, and both must be set before DetectBridges
		// runs, so the road is made by hand.
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		Road->Profile = Profile;
		Road->WidthMultiplier = Case.WidthMultiplier;
		Road->bOverrideWaterLevel = true;
		Road->WaterLevel = Case.WaterLevel;
		Road->Samples = MoveTemp(Samples);
		Road->DetectBridges(*Profile);
		ExpectRuns(*Road, Case.Expected);
	}
}

TEST(BridgesTest, WaterBridgeReachingAnEndKeepsTheEndsOnTheGround)
{
	TArray<FKestranePathSample> Samples = FlatSamples(3000.0);
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.Location.Z = 100.0f;
	}
	// Water lies under the whole path, so widening would reach past both ends. The drop of 300 cm
	// is too small to count as high, as the lake test shows, so this bridge comes from the water
	// alone.
	Dip(Samples, 0.0, 3000.0, -200.0f);
	AKestraneRoad* const Road = NewObject<AKestraneRoad>();
	Road->bOverrideWaterLevel = true;
	Road->Samples = MoveTemp(Samples);
	Road->DetectBridges(*GetFallbackProfile());
	// The first and last sample are held on the ground even here, which leaves 100 to 2900.
	ExpectRuns(*Road, {{100.0, 2900.0}});
}

// For tests that need spawned roads: channels cut by other roads, ground targets, and piers that
// exist as component instances.
class BridgesWorldTest : public FGameWorldTest
{
protected:
	/** A road along a straight line at height 0, rebuilt. */
	AKestraneRoad* SpawnRoad(UKestraneProfile* Profile, const FVector& From, const FVector& To)
	{
		AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
		Road->Profile = Profile;
		// The first two calls put off the spline's update and the last one makes it, so the spline
		// is up to date once before Rebuild samples it.
		Road->Spline->ClearSplinePoints(false);
		Road->Spline->AddSplinePoint(From, ESplineCoordinateSpace::World, false);
		Road->Spline->AddSplinePoint(To, ESplineCoordinateSpace::World, true);
		Road->Rebuild();
		return Road;
	}

	/** Every pier instance of a road, in road space. */
	static TArray<FTransform> PierTransforms(const AKestraneRoad& Road)
	{
		// Takes each decoration instance for a pier, so it suits only profiles that set no
		// decoration but PierMesh. Instance order is kept, and the tests rely on it running along
		// the road.
		TArray<FTransform> Piers;
		for (const UHierarchicalInstancedStaticMeshComponent* Component : Road.DecorationComponents)
		{
			for (int32 Index = 0; Index < Component->GetInstanceCount(); ++Index)
			{
				FTransform Transform;
				Component->GetInstanceTransform(Index, Transform, false);
				Piers.Add(Transform);
			}
		}
		return Piers;
	}
};

TEST_F(BridgesWorldTest, CrossingAChannelBridgesItWidenedByTheCarriageway)
{
	UKestraneProfile* const ChannelProfile = NewObject<UKestraneProfile>();
	ChannelProfile->Ground.Mode = EKestraneGroundMode::Channel;
	// The channel is built first, so the crossing already finds it in its own first rebuild.
	SpawnRoad(ChannelProfile, FVector(0.0f, -5000.0f, 0.0f), FVector(0.0f, 5000.0f, 0.0f));

	UKestraneProfile* const Plain = NewObject<UKestraneProfile>();
	AKestraneRoad* const Crossing = SpawnRoad(Plain, FVector(-5000.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f));

	ASSERT_EQ(Crossing->BridgeSpans.Num(), 1);
	const FKestraneSpan& Span = Crossing->BridgeSpans[0];
	// The channel sits at distance 5000; its reach there plus 800 cm of widening each side.
	EXPECT_LT(Span.Start, 5000.0f - 800.0f);
	EXPECT_GT(Span.End, 5000.0f + 800.0f);
	// Equal reach on both sides of distance 5000 makes start and end add up to 10000, whatever the
	// channel's width; the 200 leaves room for ends that do not match exactly.
	EXPECT_NEAR(Span.Start + Span.End, 10000.0f, 200.0f);
	// Limits the widening from above: the bridge must stay around the channel and not take in the
	// whole road.
	EXPECT_GT(Span.Start, 1000.0f);

	// Without bOverWater channels are not looked at.
	Plain->Bridge.bOverWater = false;
	Crossing->Rebuild();
	EXPECT_EQ(Crossing->BridgeSpans.Num(), 0);
}

TEST_F(BridgesWorldTest, AChannelCutAfterTheCrossingWasBuiltReachesItsNextRebuild)
{
	// The crossing's heights are cached; the channel must still change its bridges.
	AKestraneRoad* const Crossing = SpawnRoad(NewObject<UKestraneProfile>(), FVector(-5000.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f));
	ASSERT_EQ(Crossing->BridgeSpans.Num(), 0);

	UKestraneProfile* const ChannelProfile = NewObject<UKestraneProfile>();
	ChannelProfile->Ground.Mode = EKestraneGroundMode::Channel;
	AKestraneRoad* const Channel = SpawnRoad(ChannelProfile, FVector(0.0f, -5000.0f, 0.0f), FVector(0.0f, 5000.0f, 0.0f));
	Crossing->Rebuild();
	EXPECT_EQ(Crossing->BridgeSpans.Num(), 1);

	// Moved away and back: each of the channel's rebuilds reaches the crossing's next one.
	for (const float ChannelX : { 30000.0f, 0.0f })
	{
		// At X 30000 the channel is far beyond the crossing's end at 5000, so the bridge must go;
		// back at X 0 it must return.
		Channel->Spline->SetSplinePoints({ FVector(ChannelX, -5000.0f, 0.0f), FVector(ChannelX, 5000.0f, 0.0f) }, ESplineCoordinateSpace::World);
		Channel->Rebuild();
		// The crossing is rebuilt after the channel, because it is this rebuild that picks up the
		// channel's new place.
		Crossing->Rebuild();
		EXPECT_EQ(Crossing->BridgeSpans.Num(), ChannelX == 0.0f ? 1 : 0) << "channel at X " << ChannelX;
	}

	Channel->Destroy();
	// A destroyed channel must no longer count, even though the crossing itself has not changed.
	Crossing->Rebuild();
	EXPECT_EQ(Crossing->BridgeSpans.Num(), 0);
}

// The expected counts are the whole spacings that fit into the span: 5000 / 2400 gives 2, 5100 /
// 200 gives 25 and 2300 / 2400 gives 0.
TEST_F(BridgesWorldTest, PiersAreEvenlySpacedAndSizedToTheDeck)
{
	struct FCase
	{
		float SpanLength;
		float PierSpacing;
		int32 ExpectedPiers;
	};
	const FCase Cases[] = {
		{5000.0f, 2400.0f, 2},
		// Spacing below 200 counts as 200.
		{5100.0f, 100.0f, 25},
		{2300.0f, 2400.0f, 0},
	};
	UStaticMesh* const Mesh = NewObject<UStaticMesh>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "span " << Case.SpanLength << " spacing " << Case.PierSpacing);
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->Bridge.PierMesh = Mesh;
		Profile->Bridge.PierSpacing = Case.PierSpacing;
		AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
		Road->Profile = Profile;
		// Cross section, samples and spans are set by hand and there is no Rebuild, so the span
		// has exactly the length of the case and detection has no say in it.
		Road->CrossSection.Fill(*Profile);
		Road->Samples = FlatSamples(8000.0);
		for (FKestranePathSample& Sample : Road->Samples)
		{
			Sample.Location.Z = 1000.0f;
		}
		Road->BridgeSpans = {FKestraneSpan{1000.0f, 1000.0f + Case.SpanLength}};
		Road->BuildBridgePiers(*Profile);

		const TArray<FTransform> Piers = PierTransforms(*Road);
		ASSERT_EQ(Piers.Num(), Case.ExpectedPiers);
		// N piers cut the span into N + 1 equal parts and none stands at an end. For 5000 cm and 2
		// piers the step is 1666.7, which puts them at 2666.7 and 4333.3.
		const double Step = Case.SpanLength / (Case.ExpectedPiers + 1);
		for (int32 Index = 0; Index < Piers.Num(); ++Index)
		{
			const FVector Location = Piers[Index].GetLocation();
			EXPECT_NEAR(Location.X, 1000.0 + (Index + 1) * Step, LocationTolerance);
			EXPECT_NEAR(Location.Y, 0.0f, LocationTolerance);
			// Foot 300 cm into the ground; up to 2 cm above the deck's 90 cm underside.
			EXPECT_NEAR(Location.Z, -300.0f, LocationTolerance);
			const FVector Scale = Piers[Index].GetScale3D();
			EXPECT_NEAR(Scale.X, 1.0f, 1.e-4f);
			// The width follows the 400 cm carriageway side: 0.015 x 400 = 6, which makes a mesh
			// of 100 cm 600 cm wide.
			EXPECT_NEAR(Scale.Y, 0.015f * 400.0f, 1.e-4f);
			// The height runs from the foot at -300 to the top at 1000 - 90 + 2 = 912, together
			// 1212 cm or a scale of 12.12.
			EXPECT_NEAR(Scale.Z, (1000.0f - 90.0f + 2.0f + 300.0f) * 0.01f, 1.e-4f);
		}
		if (Case.ExpectedPiers > 0)
		{
			ASSERT_EQ(Road->DecorationComponents.Num(), 1);
			EXPECT_EQ(Road->DecorationComponents[0]->GetStaticMesh(), Mesh);
		}
		else
		{
			// A span without piers must not leave an empty component behind.
			EXPECT_EQ(Road->DecorationComponents.Num(), 0);
		}
	}
}

TEST_F(BridgesWorldTest, LowPiersAndMissingGroundAndMeshes)
{
	UStaticMesh* const Mesh = NewObject<UStaticMesh>();
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->Bridge.PierMesh = Mesh;
	Profile->Bridge.PierSpacing = 1000.0f;
	Profile->Bridge.MinPierHeight = 150.0f;
	AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
	Road->Profile = Profile;
	Road->CrossSection.Fill(*Profile);
	Road->Samples = FlatSamples(6000.0);
	// Deck underside at Z - 88: visible heights 148 cm before 2500 and 152 cm after over ground 0; no ground from 3500.
	for (FKestranePathSample& Sample : Road->Samples)
	{
		Sample.Location.Z = Sample.Distance < 2500.0 ? 236.0f : 240.0f;
		Sample.bHasGround = Sample.Distance < 3500.0;
	}
	// 4000 cm at a spacing of 1000 makes 4 piers with a step of 4000 / 5 = 800, hence the first at
	// 1800.
	Road->BridgeSpans = {FKestraneSpan{1000.0f, 5000.0f}};
	Road->BuildBridgePiers(*Profile);

	// Piers at 1800 (visible 148 cm, left out), 2600, 3400 and 4200 (no ground).
	const TArray<FTransform> Piers = PierTransforms(*Road);
	// The pier that is too low is left out after the places are set: the others keep theirs and do
	// not spread over the span again.
	ASSERT_EQ(Piers.Num(), 3);
	EXPECT_NEAR(Piers[0].GetLocation().X, 2600.0f, LocationTolerance);
	EXPECT_NEAR(Piers[0].GetLocation().Z, -300.0f, LocationTolerance);
	// This pier stands at the last sample that still has ground.
	EXPECT_NEAR(Piers[1].GetLocation().X, 3400.0f, LocationTolerance);
	// Without ground the foot is 3300 cm below the deck underside.
	EXPECT_NEAR(Piers[2].GetLocation().X, 4200.0f, LocationTolerance);
	// The top is at 240 - 90 + 2 = 152 and the foot 3300 below it at -3148, which gives the Z
	// scale of 33.
	EXPECT_NEAR(Piers[2].GetLocation().Z, 240.0f - 90.0f + 2.0f - 3300.0f, LocationTolerance);
	EXPECT_NEAR(Piers[2].GetScale3D().Z, 33.0f, 1.e-4f);

	// No mesh: no piers, the spans stay.
	Road->ClearGenerated();
	// The first build's components are cleared by now, so a count of zero below speaks for this
	// build alone.
	Profile->Bridge.PierMesh = nullptr;
	Road->BuildBridgePiers(*Profile);
	EXPECT_EQ(Road->DecorationComponents.Num(), 0);
	EXPECT_EQ(Road->BridgeSpans.Num(), 1);
}

TEST_F(BridgesWorldTest, RebuildStandsPiersRelativeToTheActor)
{
	UStaticMesh* const Mesh = NewObject<UStaticMesh>();
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->Bridge.PierMesh = Mesh;
	AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>(FVector(500.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
	Road->Profile = Profile;
	Road->HeightMode = EKestraneHeightMode::Spline;
	// Always gives the road a span without any ground or water set up under it.
	Road->Bridges = EKestraneBridgeMode::Always;
	Road->Rebuild();

	ASSERT_EQ(Road->BridgeSpans.Num(), 1);
	const TArray<FTransform> Piers = PierTransforms(*Road);
	ASSERT_GT(Piers.Num(), 0);
	// Transforms are stored relative to the actor, which stands 500 cm along +X.
	const double Start = Road->BridgeSpans[0].Start;
	const double Length = Road->BridgeSpans[0].End - Road->BridgeSpans[0].Start;
	// The step is worked out from the number of piers found, so the test holds whatever the
	// default spacing and spline length are.
	const double Step = Length / (Piers.Num() + 1);
	// The pier can fall between two samples, so the path is interpolated. Samples hold world
	// positions; a pier stored without taking off the actor's place would be 500 cm out.
	const FKestranePathSample First = InterpolatePath(Road->Samples, Start + Step);
	EXPECT_NEAR(Piers[0].GetLocation().X, First.Location.X - 500.0f, LocationTolerance);
}

TEST_F(BridgesWorldTest, RebuildOverAValleyBridgesItAndStandsPiersOnItsFloor)
{
	// Ground only across the valley, 1000 cm below the road, from 1000 to 3000 cm along it.
	AKestraneTestGroundTarget* const Valley = World->SpawnActor<AKestraneTestGroundTarget>(FVector(2000.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
	// The target stands at X 2000 and reaches 1000 cm each way, which makes the valley 1000 to
	// 3000.
	Valley->GroundHeight = -1000.0f;
	Valley->HalfExtent = 1000.0f;

	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	Profile->Bridge.PierMesh = NewObject<UStaticMesh>();
	Profile->Bridge.PierSpacing = 600.0f;
	AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
	Road->Profile = Profile;
	// With spline heights the road stays level over the valley; if it followed the floor down
	// there would be nothing to bridge.
	Road->HeightMode = EKestraneHeightMode::Spline;
	Road->Rebuild();

	ASSERT_EQ(Road->BridgeSpans.Num(), 1);
	EXPECT_NEAR(Road->BridgeSpans[0].Start, 1000.0f, 1.0f);
	EXPECT_NEAR(Road->BridgeSpans[0].End, 3000.0f, 1.0f);
	const TArray<FTransform> Piers = PierTransforms(*Road);
	// A span of 2000 at a spacing of 600 holds 3 piers, and 2000 / 4 gives the step of 500 used
	// below.
	ASSERT_EQ(Piers.Num(), 3);
	for (int32 Index = 0; Index < Piers.Num(); ++Index)
	{
		EXPECT_NEAR(Piers[Index].GetLocation().X, Road->BridgeSpans[0].Start + (Index + 1) * 500.0f, 1.0f);
		// The floor at -1000 less the 300 cm that a foot goes into the ground.
		EXPECT_NEAR(Piers[Index].GetLocation().Z, -1300.0f, LocationTolerance);
	}
}
