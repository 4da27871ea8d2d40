/*
 * Checks the decals that a road's BuildDecals places, by running it on hand-made paths and reading
 * back the resulting components. The helpers turn each UDecalComponent into a plain record of
 * material, position, yaw, size and fade, so that runs on different roads can be compared by
 * value. The fixture supplies a material, a flat profile and a road whose cross-section and
 * samples are set directly, and the tests then vary one rule setting at a time. Many expectations
 * read world X as the distance along the path and Y as the lateral offset, which holds because
 * those paths run straight along +X. The last test goes through Rebuild instead, to cover how old
 * decals are replaced or removed.
 */
#include "Road/KestraneRoad.h"

#include "Components/DecalComponent.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "RoadChunkTestUtils.h"
#include "Roadside/KestraneDecalRule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KestraneChunkTest;

namespace
{
	constexpr float AxisTolerance = 1.e-4f;

	/** What a decal on a path along +X from the origin says about its candidate. */
	struct FPlacedDecal
	{
		UMaterialInterface* Material = nullptr;
		FVector Location = FVector::ZeroVector;
		/** Degrees from +X of the decal's length axis (its Z axis). */
		float Yaw = 0.0f;
		FVector DecalSize = FVector::ZeroVector;
		float FadeScreenSize = 0.0f;
	};

	// Keeps the order of DecalComponents, which the tests rely on when they compare by index or
	// treat the first and last entries as the ends of the row.
	TArray<FPlacedDecal> Describe(const AKestraneRoad& Road)
	{
		TArray<FPlacedDecal> Placed;
		for (const UDecalComponent* Decal : Road.DecalComponents)
		{
			const FTransform& Transform = Decal->GetComponentTransform();
			const FVector Along = Transform.GetUnitAxis(EAxis::Z);
			FPlacedDecal Entry;
			Entry.Material = Decal->GetDecalMaterial();
			Entry.Location = Transform.GetLocation();
			// Measured against the world axes, so it equals the yaw relative to the road only
			// while the path heads along +X. The banked road test works out yaw from the path
			// frame instead.
			Entry.Yaw = FMath::RadiansToDegrees(std::atan2(Along.Y, Along.X));
			Entry.DecalSize = Decal->DecalSize;
			Entry.FadeScreenSize = Decal->FadeScreenSize;
			Placed.Add(Entry);
		}
		return Placed;
	}

	// Separates the decals of one rule from the rest, so it needs rules with different materials.
	// The order of the kept entries is unchanged.
	TArray<FPlacedDecal> WithMaterial(const TArray<FPlacedDecal>& Placed, const UMaterialInterface* Material)
	{
		return Placed.FilterByPredicate([Material](const FPlacedDecal& Entry) { return Entry.Material == Material; });
	}

	void ExpectSamePlacement(const FPlacedDecal& Actual, const FPlacedDecal& Expected)
	{
		ExpectVectorNear(Actual.Location, Expected.Location, PositionTolerance);
		// A plain difference without wrapping: 179.9999 and -179.9999 would count as far apart.
		// That suits comparing two runs expected to compute the same angle.
		EXPECT_NEAR(Actual.Yaw, Expected.Yaw, 1.e-3f);
		ExpectVectorNear(Actual.DecalSize, Expected.DecalSize, PositionTolerance);
	}
}

class BuildDecalsTest : public FGameWorldTest
{
protected:
	// GoogleTest constructs a new fixture object per test, so tests do not share this material.
	UMaterialInterface* Material = NewMaterial(TEXT("M_Decal"));

	/** Flat carriageway of one 500 cm lane a side, then a verge. */
	UKestraneProfile* WideProfile() const
	{
		return NewCustomProfile({ Part(EKestranePartKind::Surface, 500.0f), Part(EKestranePartKind::Verge, 200.0f) });
	}

	/** Enabled, with the fixture's material and the default settings. */
	FKestraneDecalRule DecalRule() const
	{
		FKestraneDecalRule Rule;
		Rule.Material = Material;
		return Rule;
	}

	/** A spawned road with its generated parts cleared, the profile's cross-section and the given path, ready for BuildDecals. */
	AKestraneRoad* SpawnRoadOnPath(UKestraneProfile* Profile, const TArray<FKestranePathSample>& Path, int32 Seed = 1,
		const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>(Location, Rotation);
		Road->Profile = Profile;
		Road->Seed = Seed;
		Road->ClearGenerated();
		// Filled after ClearGenerated, as are the samples below, so that the road enters
		// BuildDecals with exactly this cross-section and path. The samples are assigned directly,
		// which lets a test choose them without shaping a spline.
		Road->CrossSection.Fill(*Profile);
		Road->Samples = Path;
		return Road;
	}

	// Spawns a new road on each call, so decals from an earlier call in the same test cannot
	// appear in the result.
	TArray<FPlacedDecal> PlaceDecals(UKestraneProfile* Profile, const TArray<FKestranePathSample>& Path, int32 Seed = 1)
	{
		AKestraneRoad* const Road = SpawnRoadOnPath(Profile, Path, Seed);
		Road->BuildDecals(*Profile);
		return Describe(*Road);
	}
};

// Pins exact results, so a change to the order or number of random draws, or to the way seed and
// rule index are mixed, fails here even if the new placement is just as plausible.
TEST_F(BuildDecalsTest, SeedAndRuleIndexReproduceKnownDecals)
{
	// Worked out by hand from the stream, the seed mixing and the five draws per candidate, for
	// the default rule (300 x 300 x 40, spacing 4000, jitter 0.6, probability 0.7, lateral range
	// 0.7, yaw 180, scale 0.7 to 1.3) on a 200 m road with 500 cm carriageway sides.
	struct FExpected
	{
		double Distance;
		float Lateral;
		float Yaw;
		float Scale;
	};
	struct FCase
	{
		const char* Name;
		int32 Seed;
		// Puts a disabled copy of the rule at index 0. It places nothing itself but still takes up
		// an index, so the enabled rule becomes rule 1 and gets different candidates from the same
		// seed.
		bool bDisabledRuleInFront;
		TArray<FExpected> Decals;
	};
	const FCase Cases[] = {
		{ "seed 12345, rule 0", 12345, false,
			{ { 1400.2433, 336.8444f, 168.1020f, 0.717087f }, { 14130.8295, -113.5588f, 13.8291f, 0.752784f },
				{ 16760.7560, 306.4020f, -53.9600f, 1.067252f }, { 19223.4099, 318.5076f, 165.5773f, 0.978632f } } },
		{ "a disabled rule in front makes it rule 1", 12345, true,
			{ { 181.3116, 58.2953f, -89.4708f, 1.208851f }, { 2252.6949, -257.5099f, 3.8978f, 1.165060f },
				{ 6929.5683, 298.6837f, -119.4998f, 0.903887f }, { 9705.5082, 278.2729f, 109.8874f, 0.756697f },
				{ 14014.9433, -110.8548f, 95.1120f, 1.261118f }, { 19189.6187, 259.8064f, -127.1059f, 0.899836f } } },
		{ "negative seed", -7, false,
			{ { 4129.5808, -177.7324f, 98.7938f, 1.168842f }, { 10271.7654, -36.7991f, -167.4969f, 0.976553f },
				{ 12591.7516, 187.3846f, 48.5501f, 1.190325f }, { 18534.6345, -23.8589f, -163.7550f, 1.031124f } } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = WideProfile();
		if (Case.bDisabledRuleInFront)
		{
			FKestraneDecalRule Disabled = DecalRule();
			Disabled.bEnabled = false;
			Profile->Decals.Add(Disabled);
		}
		Profile->Decals.Add(DecalRule());
		const TArray<FPlacedDecal> Placed = PlaceDecals(Profile, StraightSamples(20000.0, 20000.0), Case.Seed);
		// Fatal on a mismatch, because the loop below indexes Case.Decals with positions from
		// Placed. It also ends the whole test, so later cases do not run.
		ASSERT_EQ(Placed.Num(), Case.Decals.Num());
		for (int32 Index = 0; Index < Placed.Num(); ++Index)
		{
			const FExpected& Expected = Case.Decals[Index];
			SCOPED_TRACE(Index);
			EXPECT_NEAR(Placed[Index].Location.X, Expected.Distance, 0.01);
			EXPECT_NEAR(Placed[Index].Location.Y, Expected.Lateral, 0.01f);
			EXPECT_NEAR(Placed[Index].Location.Z, 0.0f, PositionTolerance);
			EXPECT_NEAR(Placed[Index].Yaw, Expected.Yaw, 0.01f);
			// DecalSize holds half extents, and only the two sides lying in the road surface
			// scale. For the first decal, 150 x 0.717087 gives about 107.56 for Y and Z, while the
			// depth stays 40 / 2 = 20.
			ExpectVectorNear(Placed[Index].DecalSize, FVector(20.0f, 150.0f * Expected.Scale, 150.0f * Expected.Scale), 1.e-3f);
		}
	}
}

TEST_F(BuildDecalsTest, EachRuleKeepsItsCandidatesWhateverItsProbability)
{
	UMaterialInterface* const Other = NewMaterial(TEXT("M_Other"));
	// Builds a new profile per call in which only the first rule's probability and the second
	// rule's material vary. The two materials let WithMaterial tell afterwards which rule placed a
	// decal.
	auto MakeProfile = [&](float FirstProbability, bool bSecondHasMaterial)
	{
		UKestraneProfile* const Profile = WideProfile();
		FKestraneDecalRule First = DecalRule();
		First.Spacing = 600.0f;
		First.Probability = FirstProbability;
		FKestraneDecalRule Second = DecalRule();
		Second.Material = bSecondHasMaterial ? Other : nullptr;
		Second.Spacing = 900.0f;
		Profile->Decals = { First, Second };
		return Profile;
	};
	const TArray<FKestranePathSample> Path = StraightSamples(30000.0, 1000.0);

	const TArray<FPlacedDecal> All = PlaceDecals(MakeProfile(1.0f, true), Path, 42);
	const TArray<FPlacedDecal> Again = PlaceDecals(MakeProfile(1.0f, true), Path, 42);
	const TArray<FPlacedDecal> Fewer = PlaceDecals(MakeProfile(0.3f, true), Path, 42);
	const TArray<FPlacedDecal> NoSecondMaterial = PlaceDecals(MakeProfile(1.0f, false), Path, 42);
	const TArray<FPlacedDecal> OtherSeed = PlaceDecals(MakeProfile(1.0f, true), Path, 43);

	// The same seed, path and profile: the same decals in the same order.
	ASSERT_EQ(Again.Num(), All.Num());
	for (int32 Index = 0; Index < All.Num(); ++Index)
	{
		EXPECT_EQ(Again[Index].Material, All[Index].Material);
		ExpectSamePlacement(Again[Index], All[Index]);
	}

	// A lower probability only drops candidates: the survivors are the same decals.
	const TArray<FPlacedDecal> AllFirst = WithMaterial(All, Material);
	const TArray<FPlacedDecal> FewerFirst = WithMaterial(Fewer, Material);
	ASSERT_GT(FewerFirst.Num(), 0);
	EXPECT_LT(FewerFirst.Num(), AllFirst.Num());
	// Both lists run in path order, so one forward pass is enough and Match never goes back. With
	// candidates at 100, 700 and 1300 and survivors at 100 and 1300, Match stays at 0 and then
	// steps to 2. A survivor that has moved finds no partner and runs Match off the end.
	int32 Match = 0;
	for (const FPlacedDecal& Survivor : FewerFirst)
	{
		while (Match < AllFirst.Num() && std::abs(AllFirst[Match].Location.X - Survivor.Location.X) > PositionTolerance)
		{
			++Match;
		}
		ASSERT_LT(Match, AllFirst.Num()) << "a surviving decal moved, at " << Survivor.Location.X;
		ExpectSamePlacement(Survivor, AllFirst[Match]);
	}

	// The other rule is untouched by the first rule's probability; without a material it places nothing.
	const TArray<FPlacedDecal> AllSecond = WithMaterial(All, Other);
	const TArray<FPlacedDecal> FewerSecond = WithMaterial(Fewer, Other);
	ASSERT_GT(AllSecond.Num(), 0);
	ASSERT_EQ(FewerSecond.Num(), AllSecond.Num());
	for (int32 Index = 0; Index < AllSecond.Num(); ++Index)
	{
		ExpectSamePlacement(FewerSecond[Index], AllSecond[Index]);
	}
	// Comparing the total with the first rule's count also rules out decals placed with a null
	// material, which the filter on Other below would not notice.
	EXPECT_EQ(NoSecondMaterial.Num(), AllFirst.Num());
	EXPECT_EQ(WithMaterial(NoSecondMaterial, Other).Num(), 0);

	ASSERT_GT(OtherSeed.Num(), 0);
	// Adds the differences in X and Y, so a change in either is enough. All has an element 0 here
	// because the check that AllSecond is not empty is fatal.
	EXPECT_GT(std::abs(OtherSeed[0].Location.X - All[0].Location.X) + std::abs(OtherSeed[0].Location.Y - All[0].Location.Y), 1.0f);
}

TEST_F(BuildDecalsTest, SpacingStepsAtLeastFiftyCentimetresAndCandidatesAreLimited)
{
	UKestraneProfile* const Profile = WideProfile();
	FKestraneDecalRule Rule = DecalRule();
	Rule.Spacing = 10.0f;
	Rule.SpacingJitter = 0.0f;
	Rule.Probability = 1.0f;
	Profile->Decals.Add(Rule);

	// The first position is within half a spacing of the start, then every step is 50 cm.
	const TArray<FPlacedDecal> Short = PlaceDecals(Profile, StraightSamples(1000.0, 250.0));
	// The first position lies below 5, so the twentieth, 19 x 50 = 950 further on, is below 955
	// and still on the 1000 cm path. One more step would pass the end.
	ASSERT_EQ(Short.Num(), 20);
	// Half of the rule's own spacing of 10, not of the 50 cm minimum step.
	EXPECT_LT(Short[0].Location.X, 5.0f);
	for (int32 Index = 1; Index < Short.Num(); ++Index)
	{
		EXPECT_NEAR(Short[Index].Location.X - Short[Index - 1].Location.X, 50.0f, 1.e-3f);
	}

	// 40,000 candidates would fit on 20 km; a rule stops after 19,999.
	const TArray<FPlacedDecal> Long = PlaceDecals(Profile, StraightSamples(2000000.0, 2000000.0));
	// At 50 cm a step, 19,999 candidates cover just under 10 km, so the limit is what ends the row
	// here, not the end of the road.
	EXPECT_EQ(Long.Num(), 19999);
}

TEST_F(BuildDecalsTest, JunctionEndsKeepClearOfDecals)
{
	// Scale 1 and 300 x 300: half extent 150, plus a clearance of 300.
	constexpr double Clear = 450.0;
	constexpr double Length = 3000.0;
	UKestraneProfile* const Profile = WideProfile();
	FKestraneDecalRule Rule = DecalRule();
	Rule.Size = FVector(300.0f, 300.0f, 40.0f);
	Rule.MinScale = 1.0f;
	Rule.MaxScale = 1.0f;
	Rule.Spacing = 100.0f;
	Rule.SpacingJitter = 0.0f;
	Rule.Probability = 1.0f;
	Profile->Decals.Add(Rule);
	// One junction serves both ends, since the test assigns the road's pointers directly. It
	// stands 50 m to the side, so the expected clearance is a distance along the path and not one
	// from the junction actor.
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0.0f, 5000.0f, 0.0f));
	// A path trimmed by a junction starts at a later spline distance: clearances count from the first sample.
	constexpr double Trim = 1000.0;
	TArray<FKestranePathSample> Path = StraightSamples(Length, 500.0);
	// Distance and X move together, so X minus Trim is still the distance from the first sample.
	// If the clearance were counted from spline distance 0, the 450 cm would end before the path
	// even begins at 1000, and the start cases would fail.
	for (FKestranePathSample& Sample : Path)
	{
		Sample.Distance += Trim;
		Sample.Location.X += static_cast<float>(Trim);
	}

	struct FCase
	{
		const char* Name;
		bool bStart;
		bool bEnd;
	};
	const FCase Cases[] = {
		{ "no junctions: decals from the first sample to the last", false, false },
		{ "start junction", true, false },
		{ "end junction", false, true },
		{ "both", true, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* const Road = SpawnRoadOnPath(Profile, Path);
		Road->StartJunction = Case.bStart ? Junction : nullptr;
		Road->EndJunction = Case.bEnd ? Junction : nullptr;
		Road->BuildDecals(*Profile);
		const TArray<FPlacedDecal> Placed = Describe(*Road);
		ASSERT_GT(Placed.Num(), 0);
		const double First = Placed[0].Location.X - Trim;
		const double Last = Placed.Last().Location.X - Trim;
		if (Case.bStart)
		{
			EXPECT_GE(First, Clear);
			// Candidates are 100 apart, so the first one allowed lies less than one step beyond
			// the clearance, between 450 and 550. This upper bound catches a clearance that is too
			// large; the end junction is bounded in the same way.
			EXPECT_LT(First, Clear + 100.0);
		}
		else
		{
			EXPECT_LT(First, 50.0);
		}
		if (Case.bEnd)
		{
			EXPECT_GE(Length - Last, Clear);
			EXPECT_LT(Length - Last, Clear + 100.0);
		}
		else
		{
			// Without a junction the row must continue until less than one step of 100 is left.
			EXPECT_GT(Last, Length - 100.0);
		}
	}
}

TEST_F(BuildDecalsTest, LateralPositionStaysOnTheCarriageway)
{
	struct FCase
	{
		const char* Name;
		float Edge;
		float RandomYaw;
		float LateralRange;
		/** Largest lateral offset allowed; below 0 nothing may be placed. */
		float Limit;
	};
	// 300 x 300 at scale 1: the margin is 150 with a free yaw and a quarter of the side, 75, up to 5 degrees.
	const FCase Cases[] = {
		{ "narrow, free yaw: the margin exceeds the edge", 100.0f, 180.0f, 1.0f, -1.0f },
		{ "narrow, yaw 0: within 25 of the centre line", 100.0f, 0.0f, 1.0f, 25.0f },
		{ "narrow, yaw 5 still counts as aligned", 100.0f, 5.0f, 1.0f, 25.0f },
		{ "narrow, the lateral range is tighter than the margin", 100.0f, 0.0f, 0.1f, 10.0f },
		{ "wide, free yaw: the margin limits", 500.0f, 180.0f, 1.0f, 350.0f },
		{ "wide, the lateral range limits", 500.0f, 180.0f, 0.5f, 250.0f },
		{ "lateral range 0: the centre line", 500.0f, 180.0f, 0.0f, 0.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Surface, Case.Edge), Part(EKestranePartKind::Verge, 300.0f) });
		FKestraneDecalRule Rule = DecalRule();
		Rule.Size = FVector(300.0f, 300.0f, 40.0f);
		Rule.MinScale = 1.0f;
		Rule.MaxScale = 1.0f;
		Rule.Spacing = 200.0f;
		Rule.Probability = 1.0f;
		Rule.RandomYaw = Case.RandomYaw;
		Rule.LateralRange = Case.LateralRange;
		Profile->Decals.Add(Rule);
		const TArray<FPlacedDecal> Placed = PlaceDecals(Profile, StraightSamples(10000.0, 1000.0), 5);
		if (Case.Limit < 0.0f)
		{
			EXPECT_EQ(Placed.Num(), 0);
			continue;
		}
		ASSERT_GT(Placed.Num(), 10);
		float Widest = 0.0f;
		bool bLeft = false;
		bool bRight = false;
		for (const FPlacedDecal& Entry : Placed)
		{
			Widest = FMath::Max(Widest, std::abs(Entry.Location.Y));
			// Asks for at least one decal beyond half the limit on each side, so a spread that
			// favours one side or bunches up in the middle fails.
			bLeft |= Entry.Location.Y < -0.5f * Case.Limit;
			bRight |= Entry.Location.Y > 0.5f * Case.Limit;
		}
		EXPECT_LE(Widest, Case.Limit + PositionTolerance);
		// With a limit of 0 all decals sit on the centre line and there are no sides to reach.
		if (Case.Limit > 0.0f)
		{
			EXPECT_TRUE(bLeft && bRight) << "decals spread over both sides";
		}
	}
}

// The rule's three sizes differ, so swapping two axes cannot go unnoticed. The probability keeps
// its default, so the number of decals is left open as long as there is at least one.
TEST_F(BuildDecalsTest, SizeScaleAndFade)
{
	struct FCase
	{
		const char* Name;
		float MinScale;
		float MaxScale;
		float FadeDistance;
		float Scale;
		float FadeScreenSize;
	};
	const FCase Cases[] = {
		{ "max below min takes min; no fade distance gives 0.01", 1.2f, 0.8f, 0.0f, 1.2f, 0.01f },
		{ "0.35 x size / fade distance", 1.0f, 1.0f, 8000.0f, 1.0f, 0.35f * 300.0f / 8000.0f },
		{ "the scale enlarges the fade size", 2.0f, 2.0f, 8000.0f, 2.0f, 0.35f * 600.0f / 8000.0f },
		{ "a tiny fade distance clamps to 0.2", 1.0f, 1.0f, 1.0f, 1.0f, 0.2f },
		{ "a huge one clamps to 0.0005", 1.0f, 1.0f, 1.e9f, 1.0f, 0.0005f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UKestraneProfile* const Profile = WideProfile();
		FKestraneDecalRule Rule = DecalRule();
		Rule.Size = FVector(300.0f, 100.0f, 60.0f);
		Rule.MinScale = Case.MinScale;
		Rule.MaxScale = Case.MaxScale;
		Rule.FadeDistance = Case.FadeDistance;
		Rule.Spacing = 500.0f;
		Profile->Decals.Add(Rule);
		const TArray<FPlacedDecal> Placed = PlaceDecals(Profile, StraightSamples(10000.0, 1000.0));
		ASSERT_GT(Placed.Num(), 0);
		for (const FPlacedDecal& Entry : Placed)
		{
			// Depth, across and along the road in the decal's X, Y and Z.
			ExpectVectorNear(Entry.DecalSize, FVector(30.0f, 50.0f * Case.Scale, 150.0f * Case.Scale), 1.e-4f);
			EXPECT_NEAR(Entry.FadeScreenSize, Case.FadeScreenSize, 1.e-6f);
		}
	}
}

TEST_F(BuildDecalsTest, DecalsProjectIntoTheBankedSurfaceOfAMovedRoad)
{
	// A crowned carriageway falling 20 cm over 500, banked 10 degrees, on a road actor that is moved
	// and turned: the decals sit on the surface in world space and project along minus Up.
	UKestraneProfile* const Profile = NewCustomProfile({ Part(EKestranePartKind::Surface, 500.0f, 0.0f, -20.0f) });
	TArray<FKestranePathSample> Path = StraightSamples(8000.0, 500.0);
	for (FKestranePathSample& Sample : Path)
	{
		Sample.Location += FVector(0.0f, 0.0f, 300.0f);
		Sample.Bank = 10.0f;
	}
	// Has to follow the bank change, because the checks below take Forward, Right and Up from the
	// samples.
	UpdateFrames(Path);
	// One frame can stand for the whole path, since the path is straight and all samples have the
	// same bank.
	const FKestranePathSample& Frame = Path[0];

	for (const float RandomYaw : { 0.0f, 90.0f })
	{
		SCOPED_TRACE(RandomYaw);
		FKestraneDecalRule Rule = DecalRule();
		Rule.Spacing = 400.0f;
		Rule.Probability = 1.0f;
		Rule.RandomYaw = RandomYaw;
		// Assigning replaces the rule of the previous pass. Adding would leave both rules active,
		// and the yaw 0 and yaw 90 decals would mix.
		Profile->Decals = { Rule };
		// The samples are in world space, so the actor's own position and turn must not show up in
		// the decals. Applying the actor transform to them a second time would fail the checks
		// below.
		AKestraneRoad* const Road = SpawnRoadOnPath(Profile, Path, 9, FVector(1000.0f, -700.0f, 50.0f), FRotator(0.0f, 35.0f, 0.0f));
		Road->BuildDecals(*Profile);
		ASSERT_GT(Road->DecalComponents.Num(), 5);
		float LargestYaw = 0.0f;
		for (const UDecalComponent* Decal : Road->DecalComponents)
		{
			EXPECT_EQ(Decal->GetOwner(), Road);
			EXPECT_EQ(Decal->GetAttachParent(), Road->GetRootComponent());
			EXPECT_TRUE(Decal->IsRegistered());
			// Transient objects are not saved, which suits components that a rebuild can generate
			// again.
			EXPECT_TRUE(Decal->HasAnyFlags(RF_Transient));

			const FTransform& Transform = Decal->GetComponentTransform();
			// Offset from the path point at the same X, which works because the path runs along +X
			// at height 300. Its parts along Right and Up are the lateral offset and height within
			// the banked cross-section, not world Y and Z.
			const FVector Offset = Transform.GetLocation() - FVector(Transform.GetLocation().X, 0.0f, 300.0f);
			const float Lateral = FVector::DotProduct(Offset, Frame.Right);
			EXPECT_NEAR(FVector::DotProduct(Offset, Frame.Forward), 0.0f, PositionTolerance);
			EXPECT_NEAR(FVector::DotProduct(Offset, Frame.Up), Road->CrossSection.HeightAtOffset(Lateral, 1.0f, 1.0f, false), PositionTolerance);
			// Keeps the height check meaningful: a decal on the centre line would sit on the crown
			// and could not show whether the fall to the side is followed.
			EXPECT_GT(std::abs(Lateral), 1.0f);

			// A decal projects along its local X axis, so X must point into the tilted surface and
			// not straight down in the world.
			ExpectVectorNear(Transform.GetUnitAxis(EAxis::X), -Frame.Up, AxisTolerance);
			const FVector Along = Transform.GetUnitAxis(EAxis::Z);
			EXPECT_NEAR(FVector::DotProduct(Along, Frame.Up), 0.0f, AxisTolerance);
			const float Yaw = FMath::RadiansToDegrees(std::atan2(FVector::DotProduct(Along, Frame.Right), FVector::DotProduct(Along, Frame.Forward)));
			EXPECT_LE(std::abs(Yaw), RandomYaw + 1.e-2f);
			LargestYaw = FMath::Max(LargestYaw, std::abs(Yaw));
			// The size must come from DecalSize alone, as any component scale would multiply it.
			ExpectVectorNear(Transform.GetScale3D(), FVector::OneVector, AxisTolerance);
		}
		// Shows that the random yaw is really used: with 90 degrees some decal must turn by 45 or
		// more. With 0 the bound is trivial and the upper limit above does the work.
		EXPECT_GE(LargestYaw, 0.5f * RandomYaw);
	}
}

TEST_F(BuildDecalsTest, RebuildReplacesDecalsOnlyWhenEnabled)
{
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	FKestraneDecalRule Rule = DecalRule();
	Rule.Spacing = 200.0f;
	Rule.Probability = 1.0f;
	Profile->Decals.Add(Rule);
	AKestraneRoad* const Road = Spawn<AKestraneRoad>();
	Road->Profile = Profile;

	Road->Rebuild();
	const int32 Built = Road->DecalComponents.Num();
	ASSERT_GT(Built, 5);
	// Only compared by address after the next rebuild and never dereferenced, so it does not
	// matter whether the component still exists then.
	UDecalComponent* const Old = Road->DecalComponents[0];

	Road->Rebuild();
	// The seed, path and rule are unchanged, so the count must repeat. A rebuild that added to the
	// old decals would give twice as many.
	EXPECT_EQ(Road->DecalComponents.Num(), Built);
	EXPECT_FALSE(Road->DecalComponents.Contains(Old));

	// Turning decals off must also remove those from the previous rebuild, not just stop new ones
	// from being placed.
	Road->bDecals = false;
	Road->Rebuild();
	EXPECT_EQ(Road->DecalComponents.Num(), 0);
}
