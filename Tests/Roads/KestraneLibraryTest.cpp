/*
 * Checks the static queries of UKestraneLibrary against small worlds built in code. The road tests
 * spawn roads through SpawnRoad, then ask for the nearest road, for whether a point is on a road,
 * or for instances to be cleared, and compare the answers with laterals and heights read back from
 * the road itself. The weather tests write wetness and puddles through SetRoadWeather and read
 * them back from a parameter collection, either one passed in or one placed at the default path.
 * Several cases also pin down what happens with a null context, an object outside the world, or no
 * collection.
 */
#include "Library/KestraneLibrary.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "EngineTestFixture.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Materials/MaterialParameterCollection.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <limits>

// Roads are built flat on no ground from their default 4000 cm spline along +X.
class KestraneLibraryTest : public FGameWorldTest
{
protected:
	AKestraneRoad* SpawnRoad(const FVector& Location, UKestraneProfile* RoadProfile = nullptr)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>(Location);
		Road->Profile = RoadProfile;
		// The profile has to be in place before this call, so that the road is built from it. A
		// null profile leaves the road without one.
		Road->Rebuild();
		return Road;
	}

	/** A collection with the two weather parameters, dry by default; at the default path when bDefaultPath. */
	static UMaterialParameterCollection* NewWeatherCollection(bool bDefaultPath)
	{
		// Package and object carry the same name, which is how an asset path is resolved. The
		// collection can then be found by its path in memory, with no asset on disk.
		UMaterialParameterCollection* const Collection = bDefaultPath
			? NewObject<UMaterialParameterCollection>(CreatePackage(TEXT("/Kestrane/Materials/MPC_Kestrane_Weather")), UMaterialParameterCollection::StaticClass(), FName(TEXT("MPC_Kestrane_Weather")))
			: NewObject<UMaterialParameterCollection>();
		for (const TCHAR* Name : { TEXT("Wetness"), TEXT("Puddles") })
		{
			FCollectionScalarParameter Parameter;
			Parameter.ParameterName = FName(Name);
			Parameter.DefaultValue = 0.5f;
			Collection->ScalarParameters.Add(Parameter);
		}
		return Collection;
	}
};

TEST_F(KestraneLibraryTest, NearestRoadDistanceLimitIsStrict)
{
	AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector);
	const FVector Location(1000.0f, 0.0f, 300.0f);
	// Measured from the built surface rather than taken as 300 cm, since the surface need not lie
	// at the height of the actor.
	const float Gap = FVector::Dist(Road->GetSurfaceLocation(1000.0f, 0.0f), Location);

	struct FCase
	{
		float MaxDistance;
		bool bFound;
	};
	// Zero and negative limits mean no limit. A road exactly at the limit is refused: Gap fails,
	// Gap + 0.5 passes.
	const FCase Cases[] = { { 0.0f, true }, { -5.0f, true }, { Gap, false }, { Gap + 0.5f, true }, { Gap - 0.5f, false } };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.MaxDistance);
		// The outputs start at -1 again in each case, so a result left from an earlier case can't
		// pass for an untouched one.
		float Distance = -1.0f;
		float Lateral = -1.0f;
		FVector Surface(-1.0f, -1.0f, -1.0f);
		AKestraneRoad* const Found = UKestraneLibrary::FindNearestRoad(World, Location, Case.MaxDistance, Distance, Lateral, Surface);
		if (Case.bFound)
		{
			EXPECT_EQ(Found, Road);
			EXPECT_NEAR(Distance, 1000.0f, 0.1f);
			EXPECT_NEAR(Lateral, 0.0f, 0.1f);
			EXPECT_NEAR(Surface.Z, Road->GetSurfaceLocation(1000.0f, 0.0f).Z, 0.01f);
		}
		else
		{
			// Without a result the outputs keep what they came with.
			EXPECT_EQ(Found, nullptr);
			EXPECT_EQ(Distance, -1.0f);
			EXPECT_EQ(Lateral, -1.0f);
			EXPECT_EQ(Surface, FVector(-1.0f, -1.0f, -1.0f));
		}
	}
}

TEST_F(KestraneLibraryTest, NearestRoadTiesAndChannels)
{
	// Spawn order matters here: on equal distance the road spawned first is expected, and
	// GetAllRoads is checked for the same order.
	AKestraneRoad* const First = SpawnRoad(FVector(0.0f, -1000.0f, 0.0f));
	AKestraneRoad* const Second = SpawnRoad(FVector(0.0f, 1000.0f, 0.0f));
	UKestraneProfile* const ChannelProfile = NewObject<UKestraneProfile>();
	ChannelProfile->Ground.Mode = EKestraneGroundMode::Channel;
	AKestraneRoad* const Channel = SpawnRoad(FVector(0.0f, 100.0f, 0.0f), ChannelProfile);

	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface;
	// Both roads are 1000 cm away; the channel, nearer, takes no part.
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, FVector(2000.0f, 0.0f, 0.0f), 0.0f, Distance, Lateral, Surface), First);
	EXPECT_NEAR(Lateral, 1000.0f, 0.1f);
	// At Y = 900 the second road is 100 cm away and the first 1900 cm, so the tie is gone and the
	// later road wins.
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, FVector(2000.0f, 900.0f, 0.0f), 0.0f, Distance, Lateral, Surface), Second);
	// This point lies on the centre line of the channel, yet it does not count as on a road.
	EXPECT_FALSE(UKestraneLibrary::IsOnRoad(World, FVector(2000.0f, 100.0f, 0.0f), 0.0f));

	// Unlike the nearest road search, the full list does include the channel.
	const TArray<AKestraneRoad*> Roads = UKestraneLibrary::GetAllRoads(World);
	ASSERT_EQ(Roads.Num(), 3);
	EXPECT_EQ(Roads[0], First);
	EXPECT_EQ(Roads[1], Second);
	EXPECT_EQ(Roads[2], Channel);
}

TEST_F(KestraneLibraryTest, ARoadFarBesideThePointIsNotNearerThanTheRoadUnderIt)
{
	// The far road lies 2 km to the side and 100 cm higher: its surface, stretched sideways past
	// its edges, would pass right through a point 100 cm above the near road.
	AKestraneRoad* const Far = SpawnRoad(FVector(0.0f, 200000.0f, 100.0f));
	AKestraneRoad* const Under = SpawnRoad(FVector::ZeroVector);
	// Level with the far road's surface, as both roads have the same build and differ by 100 cm in
	// height. The query limited to 100 cm lowers this point by 1 cm because the limit is strict:
	// 99 cm passes where 100 cm would not.
	const FVector Location(2000.0f, 0.0f, Under->GetSurfaceLocation(2000.0f, 0.0f).Z + 100.0f);

	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface;
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, Location, 0.0f, Distance, Lateral, Surface), Under);
	EXPECT_NEAR(Lateral, 0.0f, 0.1f);
	EXPECT_TRUE(UKestraneLibrary::IsOnRoad(World, Location, 0.0f));
	// Within 1 m only the road under the point is found, however far the other's plane reaches.
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, Location + FVector(0.0f, 0.0f, -1.0f), 100.0f, Distance, Lateral, Surface), Under);
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, FVector(2000.0f, 199000.0f, 100.0f), 0.0f, Distance, Lateral, Surface), Far);
}

TEST_F(KestraneLibraryTest, OnRoadWithinWidthAndHeight)
{
	AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector);
	const float HalfWidth = Road->GetHalfWidthAt(2000.0f);
	const float SurfaceZ = Road->GetSurfaceLocation(2000.0f, 0.0f).Z;
	struct FCase
	{
		float Lateral;
		float Above;
		float Tolerance;
		bool bExpected;
	};
	// With no tolerance the height band reaches past 390 cm above and below, but not to 400 cm
	// above. Tolerance widens the road sideways: 20 cm outside the edge fails at 0 and passes at
	// 25.
	const FCase Cases[] = {
		{ 0.0f, 0.0f, 0.0f, true },
		{ 0.0f, 390.0f, 0.0f, true },
		{ 0.0f, 400.0f, 0.0f, false },
		{ 0.0f, -390.0f, 0.0f, true },
		{ HalfWidth - 1.0f, 0.0f, 0.0f, true },
		{ -(HalfWidth + 20.0f), 0.0f, 0.0f, false },
		{ -(HalfWidth + 20.0f), 0.0f, 25.0f, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Lateral << " " << Case.Above << " " << Case.Tolerance);
		EXPECT_EQ(UKestraneLibrary::IsOnRoad(World, FVector(2000.0f, Case.Lateral, SurfaceZ + Case.Above), Case.Tolerance), Case.bExpected);
	}
}

TEST_F(KestraneLibraryTest, IsABlueprintFunctionLibrary)
{
	// Blueprint function libraries are found by their base class.
	EXPECT_TRUE(UKestraneLibrary::StaticClass()->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));
	EXPECT_TRUE(UKismetMaterialLibrary::StaticClass()->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));
	EXPECT_TRUE(UBlueprintFunctionLibrary::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
}

TEST_F(KestraneLibraryTest, MissingWorldGivesEmptyAnswers)
{
	// With a road in the world, an empty answer can only come from the context.
	SpawnRoad(FVector::ZeroVector);
	UObject* const Outside = NewObject<UMaterialParameterCollection>();
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface;
	for (UObject* const Context : { static_cast<UObject*>(nullptr), Outside })
	{
		EXPECT_EQ(UKestraneLibrary::FindNearestRoad(Context, FVector::ZeroVector, 0.0f, Distance, Lateral, Surface), nullptr);
		EXPECT_FALSE(UKestraneLibrary::IsOnRoad(Context, FVector::ZeroVector, 100.0f));
		EXPECT_EQ(UKestraneLibrary::GetAllRoads(Context).Num(), 0);
		UInstancedStaticMeshComponent* const Component = NewObject<UInstancedStaticMeshComponent>();
		// The instance sits over the road, so it would be cleared if the context led to the world.
		Component->AddInstance(FTransform(FVector(100.0f, 0.0f, 0.0f)));
		EXPECT_EQ(UKestraneLibrary::ClearInstancesOnRoads(Context, Component, 0.0f), 0);
		EXPECT_EQ(Component->GetInstanceCount(), 1);
	}
	EXPECT_EQ(UKestraneLibrary::ClearInstancesOnRoads(World, nullptr, 0.0f), 0);
}

TEST_F(KestraneLibraryTest, ClearsInstancesWithinTheClearance)
{
	AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector);
	const float HalfWidth = Road->GetHalfWidthAt(2000.0f);
	struct FCase
	{
		float Clearance;
		TArray<float> KeptLaterals;
	};
	// Laterals of the instances, all at 2000 cm along: on the centre, inside the edge, 150 cm and 200 m outside it.
	const TArray<float> Laterals = { 0.0f, HalfWidth - 50.0f, HalfWidth + 150.0f, 20000.0f };
	// Clearance moves the edge that counts. At 200 the instance 150 cm outside is removed too; at
	// -100 the one 50 cm inside the edge is kept.
	const FCase Cases[] = {
		{ 0.0f, { HalfWidth + 150.0f, 20000.0f } },
		{ 200.0f, { 20000.0f } },
		{ -100.0f, { HalfWidth - 50.0f, HalfWidth + 150.0f, 20000.0f } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Clearance);
		// Clearing removes instances for good, so each case fills a new component.
		UInstancedStaticMeshComponent* const Component = NewObject<UInstancedStaticMeshComponent>();
		for (const float Lateral : Laterals)
		{
			Component->AddInstance(FTransform(FVector(2000.0f, Lateral, 0.0f)));
		}
		// The return value is the number removed: at clearance 0, four instances less two kept
		// gives 2.
		EXPECT_EQ(UKestraneLibrary::ClearInstancesOnRoads(World, Component, Case.Clearance), Laterals.Num() - Case.KeptLaterals.Num());
		ASSERT_EQ(Component->GetInstanceCount(), Case.KeptLaterals.Num());
		// The instances left keep their order.
		for (int32 Index = 0; Index < Case.KeptLaterals.Num(); ++Index)
		{
			FTransform Kept;
			ASSERT_TRUE(Component->GetInstanceTransform(Index, Kept, true));
			EXPECT_NEAR(Kept.GetLocation().Y, Case.KeptLaterals[Index], 0.01f);
		}
	}
}

TEST_F(KestraneLibraryTest, WeatherWithoutACollectionDoesNothing)
{
	// A precondition: if a collection could be loaded from the default path, the null argument
	// below would fall back to it.
	ASSERT_EQ(LoadObject<UMaterialParameterCollection>(nullptr, UKestraneLibrary::DefaultWeatherCollectionPath), nullptr);
	UKestraneLibrary::SetRoadWeather(World, 1.0f, 1.0f, nullptr);
	EXPECT_EQ(UKestraneLibrary::GetRoadWetness(World, nullptr), 0.0f);
}

TEST_F(KestraneLibraryTest, WeatherIsClampedAndNaNIsDry)
{
	UMaterialParameterCollection* const Given = NewWeatherCollection(false);
	struct FCase
	{
		float Wetness;
		float Puddles;
		float ExpectedWetness;
		float ExpectedPuddles;
	};
	// The NaN case comes last, after 0.25 and 0.75 were stored, so a NaN that was merely ignored
	// would leave those values and fail.
	const FCase Cases[] = {
		{ 1.5f, -2.0f, 1.0f, 0.0f },
		{ 0.25f, 0.75f, 0.25f, 0.75f },
		{ std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Wetness);
		UKestraneLibrary::SetRoadWeather(World, Case.Wetness, Case.Puddles, Given);
		EXPECT_EQ(UKestraneLibrary::GetRoadWetness(World, Given), Case.ExpectedWetness);
		EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(World, Given, FName(TEXT("Puddles"))), Case.ExpectedPuddles);
	}
}

TEST_F(KestraneLibraryTest, WeatherFallsBackToTheDefaultCollection)
{
	UMaterialParameterCollection* const Default = NewWeatherCollection(true);
	AActor* const Context = Spawn<AActor>();
	// Nothing has been set yet, so this is the parameter's default of 0.5. A missing collection
	// would give 0 instead.
	EXPECT_EQ(UKestraneLibrary::GetRoadWetness(Context, nullptr), 0.5f);

	UKestraneLibrary::SetRoadWeather(Context, 1.5f, -2.0f, nullptr);
	EXPECT_EQ(UKestraneLibrary::GetRoadWetness(Context, nullptr), 1.0f);
	// Written through the actor and read through the world: both contexts reach the same values.
	EXPECT_EQ(UKismetMaterialLibrary::GetScalarParameterValue(World, Default, FName(TEXT("Puddles"))), 0.0f);
	// Nothing is written into a world that is not there.
	UKestraneLibrary::SetRoadWeather(nullptr, 0.0f, 0.0f, nullptr);
	EXPECT_EQ(UKestraneLibrary::GetRoadWetness(World, nullptr), 1.0f);
	EXPECT_EQ(UKestraneLibrary::GetRoadWetness(nullptr, nullptr), 0.0f);
	// The test without a collection needs the default path to find nothing, so this one must not
	// outlive its test.
	Default->MarkPendingKill();
}
