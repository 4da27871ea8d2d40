#include "Road/KestraneRoad.h"

#include "BrackenfoldTerrain.h"
#include "Components/SplineComponent.h"
#include "Editor/KestraneEditorHooks.h"
#include "Engine/World.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace
{
	constexpr float HeightTolerance = 1.e-2f;

	/** Samples along +X every Spacing cm from 0 to Length, at height 0. */
	TArray<FKestranePathSample> StraightSamples(double Length, double Spacing)
	{
		TArray<FKestranePathSample> Samples;
		for (double Distance = 0.0; Distance <= Length + 0.001; Distance += Spacing)
		{
			FKestranePathSample Sample;
			Sample.Distance = Distance;
			Sample.Location = FVector(static_cast<float>(Distance), 0.0f, 0.0f);
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** Half a circle of radius Radius starting at (0, -Turn * Radius) heading +X, one sample per degree; Turn +1 turns towards +Y (right). */
	TArray<FKestranePathSample> HalfCircle(float Radius, float Turn)
	{
		TArray<FKestranePathSample> Samples;
		for (int32 Degree = 0; Degree <= 180; ++Degree)
		{
			const double Theta = Degree * std::numbers::pi / 180.0;
			FKestranePathSample Sample;
			Sample.Distance = Radius * Theta;
			Sample.Location = FVector(Radius * std::sin(Theta), -Turn * Radius * std::cos(Theta), 0.0f);
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** A profile that leaves the heights alone unless a test asks: no smoothing, no grade limit. */
	UKestraneProfile* NewPlainProfile()
	{
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->HeightSmoothing = 0.0f;
		Profile->MaxGradePercent = 0.0f;
		return Profile;
	}

	/** A road outside any world: no ground anywhere. */
	AKestraneRoad* NewRoad(UKestraneProfile* Profile, TArray<FKestranePathSample> Samples)
	{
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		Road->Profile = Profile;
		Road->Samples = MoveTemp(Samples);
		return Road;
	}
}

/** An editor world whose ground answers through the editor's ground-height hook, counting the calls that reach it; roads made with NewRoad stay outside it. */
class ComputeHeightsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = UWorld::CreateWorld(EWorldType::Editor, false);
		FKestraneEditorHooks::GroundHeightHook = [this](UWorld*, const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)
		{
			++Queries;
			for (int32 Index = 0; Index < Points.Num(); ++Index)
			{
				float Height = 0.0f;
				if (!Found[Index] && Ground && Ground(Points[Index], Height))
				{
					Heights[Index] = Height;
					Found[Index] = true;
				}
			}
		};
	}

	void TearDown() override
	{
		FKestraneEditorHooks::GroundHeightHook = nullptr;
		World->DestroyWorld(false);
		World = nullptr;
		CollectGarbage();
	}

	/** A built road with the profile along its default 4000 cm spline (samples every 250 cm); the query count starts at 0. */
	AKestraneRoad* SpawnRoad(UKestraneProfile* Profile)
	{
		AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>();
		Road->Profile = Profile;
		Road->Rebuild();
		Queries = 0;
		return Road;
	}

	UWorld* World = nullptr;
	/** Ground height at a point; false where there is none. */
	std::function<bool(const FVector2D&, float&)> Ground;
	int32 Queries = 0;
};

TEST_F(ComputeHeightsTest, ARebuildWithAnUnchangedKeyMakesNoGroundQueries)
{
	struct FCase
	{
		const char* Name;
		std::function<void(AKestraneRoad&)> Change;
		bool bRecomputes;
	};
	const FCase Cases[] = {
		{ "nothing", [](AKestraneRoad&) {}, false },
		{ "height offset by 0.04 cm", [](AKestraneRoad& Road) { Road.HeightOffset += 0.04f; }, false },
		{ "decals switched off", [](AKestraneRoad& Road) { Road.bDecals = false; }, false },
		{ "height offset by 0.1 cm", [](AKestraneRoad& Road) { Road.HeightOffset += 0.1f; }, true },
		{ "the actor moved", [](AKestraneRoad& Road) { Road.SetActorLocation(FVector(100.0f, 0.0f, 0.0f)); }, true },
		{ "another profile with the same values", [](AKestraneRoad& Road) { Road.Profile = NewPlainProfile(); }, true },
		{ "the cache lost an entry", [](AKestraneRoad& Road) { Road.CachedPath.RemoveAt(0); }, true },
		// Each changes the bridges or where the road checks the ground beside it.
		{ "the profile's ground mode", [](AKestraneRoad& Road) { Road.Profile->Ground.Mode = EKestraneGroundMode::Channel; }, true },
		{ "the carriageway width, total width kept", [](AKestraneRoad& Road) { Road.Profile->LaneWidth -= 50.0f; Road.Profile->VergeWidth += 50.0f; }, true },
	};
	for (const FCase& Case : Cases)
	{
		Ground = [](const FVector2D&, float& Height) { Height = 100.0f; return true; };
		AKestraneRoad* const Road = SpawnRoad(NewPlainProfile());
		ASSERT_EQ(Road->Samples.Num(), 17) << Case.Name;
		EXPECT_NEAR(Road->Samples[8].Location.Z, 100.0f, HeightTolerance) << Case.Name;

		// The ground is not part of the key: a cache hit keeps the heights built before.
		Ground = [](const FVector2D&, float& Height) { Height = 500.0f; return true; };
		Case.Change(*Road);
		Road->Rebuild();
		EXPECT_EQ(Queries > 0, Case.bRecomputes) << Case.Name;
		EXPECT_NEAR(Road->Samples[8].Location.Z, Case.bRecomputes ? 500.0f : 100.0f, 0.2f) << Case.Name;
		EXPECT_EQ(Road->CachedPath.Num(), Road->Samples.Num()) << Case.Name;
		Road->Destroy();
	}
}

TEST_F(ComputeHeightsTest, TheSeaLevelIsAnInputUnlessTheRoadSetsItsOwn)
{
	// Bridges over water test the outside terrain's sea level: a cached path must not outlive it.
	Ground = [](const FVector2D&, float& Height) { Height = 100.0f; return true; };
	ABrackenfoldTerrain* const Terrain = World->SpawnActor<ABrackenfoldTerrain>();
	struct FCase
	{
		const char* Name;
		bool bOwnWaterLevel;
		float Rise;
		bool bRecomputes;
	};
	const FCase Cases[] = {
		{ "sea level up by 0.04 cm", false, 0.04f, false },
		{ "sea level up by 1 m", false, 100.0f, true },
		{ "sea level up by 1 m under a road with its own level", true, 100.0f, false },
	};
	for (const FCase& Case : Cases)
	{
		Terrain->SeaLevel = -250.0f;
		AKestraneRoad* const Road = SpawnRoad(NewPlainProfile());
		Road->bOverrideWaterLevel = Case.bOwnWaterLevel;
		Road->Rebuild();
		Queries = 0;
		Terrain->SeaLevel += Case.Rise;
		Road->Rebuild();
		EXPECT_EQ(Queries > 0, Case.bRecomputes) << Case.Name;
		Road->Destroy();
	}
}

TEST_F(ComputeHeightsTest, GroundIsAskedForWhereHeightsOrBridgesNeedIt)
{
	// Ground 100 + x / 100 up to x 2100, none beyond; the spline lies at 0.
	Ground = [](const FVector2D& Point, float& Height)
	{
		Height = 100.0f + 0.01f * Point.X;
		return Point.X < 2100.0f;
	};
	struct FCase
	{
		const char* Name;
		EKestraneHeightMode HeightMode;
		EKestraneBridgeMode Bridges;
		bool bQueries;
	};
	const FCase Cases[] = {
		{ "follow the ground", EKestraneHeightMode::FollowGround, EKestraneBridgeMode::Never, true },
		{ "spline, bridges detected", EKestraneHeightMode::Spline, EKestraneBridgeMode::Auto, true },
		{ "spline, never a bridge", EKestraneHeightMode::Spline, EKestraneBridgeMode::Never, false },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Road = SpawnRoad(NewPlainProfile());
		Road->HeightMode = Case.HeightMode;
		Road->Bridges = Case.Bridges;
		Road->HeightOffset = 10.0f;
		Road->Rebuild();
		EXPECT_EQ(Queries > 0, Case.bQueries) << Case.Name;
		for (const FKestranePathSample& Sample : Road->Samples)
		{
			const bool bGround = Case.bQueries && Sample.Distance < 2100.0;
			const float GroundHeight = 100.0f + 0.01f * static_cast<float>(Sample.Distance);
			const bool bFollow = bGround && Case.HeightMode == EKestraneHeightMode::FollowGround;
			EXPECT_EQ(Sample.bHasGround, bGround) << Case.Name << " at " << Sample.Distance;
			// Without ground the sample keeps the spline's height, and GroundZ is that height (0 here).
			EXPECT_NEAR(Sample.GroundZ, bGround ? GroundHeight : 0.0f, HeightTolerance) << Case.Name << " at " << Sample.Distance;
			EXPECT_NEAR(Sample.Location.Z, bFollow ? GroundHeight + 10.0f : 0.0f, HeightTolerance) << Case.Name << " at " << Sample.Distance;
		}
		Road->Destroy();
	}
}

TEST_F(ComputeHeightsTest, StayingAboveGroundLiftsTheRoadToItsCarriagewayEdges)
{
	UKestraneProfile* const Profile = NewPlainProfile();
	Profile->LaneWidth = 300.0f;
	Profile->ShoulderWidth = 40.0f;

	// The ground rises 0.5 cm per cm to the right: the right carriageway edge decides. The edge
	// lies at 340 cm times the width scale, which already holds the road's WidthMultiplier.
	Ground = [](const FVector2D& Point, float& Height) { Height = 0.5f * Point.Y; return true; };
	struct FCase
	{
		const char* Name;
		float WidthMultiplier;
		float Height;
	};
	const FCase Cases[] = {
		{ "normal width", 1.0f, 170.0f },
		{ "double width", 2.0f, 340.0f },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Road = SpawnRoad(Profile);
		Road->bStayAboveGround = true;
		Road->WidthMultiplier = Case.WidthMultiplier;
		Road->Rebuild();
		for (const FKestranePathSample& Sample : Road->Samples)
		{
			EXPECT_NEAR(Sample.Location.Z, Case.Height, HeightTolerance) << Case.Name << " at " << Sample.Distance;
			EXPECT_NEAR(Sample.GroundZ, 0.0f, HeightTolerance) << Case.Name;
		}
		Road->Destroy();
	}

	// A bump beside one sample lifts it fully and its three neighbours each way by a quarter less per sample.
	Ground = [](const FVector2D& Point, float& Height)
	{
		Height = Point.Y > 100.0f && FMath::Abs(Point.X - 2000.0f) < 1.0f ? 100.0f : 0.0f;
		return true;
	};
	AKestraneRoad* const Road = SpawnRoad(Profile);
	Road->bStayAboveGround = true;
	Road->Rebuild();
	const float Expected[] = { 0, 0, 0, 0, 0, 25, 50, 75, 100, 75, 50, 25, 0, 0, 0, 0, 0 };
	ASSERT_EQ(Road->Samples.Num(), 17);
	for (int32 Index = 0; Index < 17; ++Index)
	{
		EXPECT_NEAR(Road->Samples[Index].Location.Z, Expected[Index], HeightTolerance) << "sample " << Index;
	}
}

TEST_F(ComputeHeightsTest, JunctionEndsBlendOverAShareOfTheRoad)
{
	// Blend length: 0.3 of the road, held to 500..3000 cm; halfway through it the height is
	// halfway to the junction's. Start junction at 500, end junction at 200, spline at 0.
	struct FCase
	{
		const char* Name;
		double Length;
		double Distance;
		float Height;
	};
	const FCase Cases[] = {
		{ "short road, start", 1000.0, 0.0, 500.0f },
		{ "short road, half the 500 blend", 1000.0, 250.0, 250.0f },
		{ "short road, middle", 1000.0, 500.0, 0.0f },
		{ "short road, half the end blend", 1000.0, 750.0, 100.0f },
		{ "short road, end", 1000.0, 1000.0, 200.0f },
		{ "long road, half the 3000 blend", 20000.0, 1500.0, 250.0f },
		{ "long road, past the blend", 20000.0, 3000.0, 0.0f },
		{ "long road, half the end blend", 20000.0, 18500.0, 100.0f },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Road = NewRoad(NewPlainProfile(), StraightSamples(Case.Length, 250.0));
		Road->HeightMode = EKestraneHeightMode::Spline;
		Road->ComputeHeights(*Road->Profile, 500.0f, 200.0f, true, true);
		const FKestranePathSample* const Sample = Road->Samples.FindByPredicate([&Case](const FKestranePathSample& S) { return S.Distance == Case.Distance; });
		ASSERT_NE(Sample, nullptr) << Case.Name;
		EXPECT_NEAR(Sample->Location.Z, Case.Height, HeightTolerance) << Case.Name;
	}
}

TEST_F(ComputeHeightsTest, OnlyDownhillFlattensAClimbButMeetsAHigherJunction)
{
	UKestraneProfile* const Profile = NewPlainProfile();
	Profile->bOnlyDownhill = true;

	// A climb without junctions becomes flat at the first sample's height.
	TArray<FKestranePathSample> Climb = StraightSamples(4000.0, 250.0);
	for (FKestranePathSample& Sample : Climb)
	{
		Sample.Location.Z = 0.05f * static_cast<float>(Sample.Distance);
	}
	AKestraneRoad* const Free = NewRoad(Profile, Climb);
	Free->HeightMode = EKestraneHeightMode::Spline;
	Free->ComputeHeights(*Profile, 0.0f, 0.0f, false, false);
	for (const FKestranePathSample& Sample : Free->Samples)
	{
		EXPECT_FLOAT_EQ(Sample.Location.Z, 0.0f) << "at " << Sample.Distance;
	}

	// A pinned end keeps its junction's height: the road climbs to it at the 12 % grade limit.
	Profile->MaxGradePercent = 12.0f;
	AKestraneRoad* const Joined = NewRoad(Profile, StraightSamples(4000.0, 250.0));
	Joined->HeightMode = EKestraneHeightMode::Spline;
	Joined->ComputeHeights(*Profile, 0.0f, 300.0f, true, true);
	const TArray<FKestranePathSample>& Samples = Joined->Samples;
	EXPECT_FLOAT_EQ(Samples[0].Location.Z, 0.0f);
	EXPECT_FLOAT_EQ(Samples.Last().Location.Z, 300.0f);
	EXPECT_NEAR(Samples[Samples.Num() - 2].Location.Z, 270.0f, HeightTolerance);
	for (int32 Index = 1; Index < Samples.Num(); ++Index)
	{
		EXPECT_LE(Samples[Index].Location.Z - Samples[Index - 1].Location.Z, 30.0f + HeightTolerance) << "step " << Index;
	}
}

TEST_F(ComputeHeightsTest, CurvesBankTowardsTheirInsideUpToTheLimit)
{
	// Radius 5000 at 80 km/h would bank about 45 degrees: held at the 7 degree limit.
	struct FCase
	{
		const char* Name;
		float Turn;
		bool bJunctions;
	};
	const FCase Cases[] = {
		{ "right-hand curve between junctions", 1.0f, true },
		{ "left-hand curve, free ends", -1.0f, false },
	};
	for (const FCase& Case : Cases)
	{
		UKestraneProfile* const Profile = NewPlainProfile();
		Profile->Banking = 1.0f;
		Profile->MaxBankAngle = 7.0f;
		AKestraneRoad* const Road = NewRoad(Profile, HalfCircle(5000.0f, Case.Turn));
		Road->HeightMode = EKestraneHeightMode::Spline;
		Road->ComputeHeights(*Profile, 0.0f, 0.0f, Case.bJunctions, Case.bJunctions);

		const TArray<FKestranePathSample>& Samples = Road->Samples;
		const FKestranePathSample& Middle = Samples[90];
		EXPECT_NEAR(Middle.Bank, 7.0f * Case.Turn, 0.01f) << Case.Name;
		// A positive bank lowers the right side.
		EXPECT_LT(Middle.Right.Z * Case.Turn, -0.1f) << Case.Name;
		for (const FKestranePathSample& Sample : Samples)
		{
			EXPECT_LE(FMath::Abs(Sample.Bank), 7.0f + 1.e-4f) << Case.Name;
			EXPECT_GE(Sample.Bank * Case.Turn, 0.0f) << Case.Name;
		}
		if (Case.bJunctions)
		{
			EXPECT_EQ(Samples[0].Bank, 0.0f) << Case.Name;
			EXPECT_EQ(Samples.Last().Bank, 0.0f) << Case.Name;
		}
		else
		{
			EXPECT_NEAR(Samples[0].Bank, 7.0f * Case.Turn, 0.01f) << Case.Name;
		}
	}
}

TEST_F(ComputeHeightsTest, ACacheHitRestoresEverySampleAndItsBridgeSpans)
{
	UKestraneProfile* const Profile = NewPlainProfile();
	AKestraneRoad* const Road = NewRoad(Profile, StraightSamples(1500.0, 250.0));
	Road->HeightMode = EKestraneHeightMode::Spline;

	// Flags: bit 0 bridge, bit 1 ground.
	const uint8 Flags[] = { 2, 1, 1, 2, 3, 0, 2 };
	TArray<FKestranePathPoint> Cached;
	for (int32 Index = 0; Index < 7; ++Index)
	{
		FKestranePathPoint& Point = Cached[Cached.AddDefaulted()];
		Point.Z = 10.0f * Index;
		Point.Bank = 1.0f;
		Point.GroundZ = -5.0f;
		Point.Flags = Flags[Index];
	}
	Road->CachedPath = Cached;
	Road->CachedPathKey = Road->ComputePathKey(*Profile, -1.0f, -1.0f);
	Road->ComputeHeights(*Profile, 0.0f, 0.0f, false, false);

	for (int32 Index = 0; Index < 7; ++Index)
	{
		const FKestranePathSample& Sample = Road->Samples[Index];
		EXPECT_EQ(Sample.Location.Z, 10.0f * Index);
		EXPECT_EQ(Sample.Bank, 1.0f);
		EXPECT_EQ(Sample.GroundZ, -5.0f);
		EXPECT_EQ(Sample.bBridge, (Flags[Index] & 1) != 0);
		EXPECT_EQ(Sample.bHasGround, (Flags[Index] & 2) != 0);
	}
	// The frames follow the restored heights and banks.
	EXPECT_LT(Road->Samples[3].Right.Z, 0.0f);
	ASSERT_EQ(Road->BridgeSpans.Num(), 2);
	EXPECT_EQ(Road->BridgeSpans[0].Start, 250.0f);
	EXPECT_EQ(Road->BridgeSpans[0].End, 500.0f);
	EXPECT_EQ(Road->BridgeSpans[1].Start, 1000.0f);
	EXPECT_EQ(Road->BridgeSpans[1].End, 1000.0f);

	// A cache of another length is never used, whatever its key: the heights are computed and cached anew.
	const uint32 Key = Road->CachedPathKey;
	Road->CachedPath.RemoveAt(6);
	Road->Samples = StraightSamples(1500.0, 250.0);
	Road->ComputeHeights(*Profile, 0.0f, 0.0f, false, false);
	EXPECT_EQ(Road->Samples[3].Location.Z, 0.0f);
	EXPECT_EQ(Road->CachedPath.Num(), 7);
	EXPECT_EQ(Road->CachedPathKey, Key);
	EXPECT_EQ(Road->BridgeSpans.Num(), 0);
}
