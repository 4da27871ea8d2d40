/*
 * Checks how a road's spline is laid along a terrain route, through the road's own methods and
 * through the library calls. The fixture puts down flat ground, so lengths and point counts can be
 * worked out by hand. Several tests search the same route separately with the same settings and
 * expect the spline to hold those points exactly; others read the outcome from RouteInfo.
 * Coordinates are in centimetres while RouteInfo prints metres, so 10000 shows up as 100 m.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "EngineTestFixture.h"
#include "KestraneTestFieldGround.h"
#include "Library/KestraneLibrary.h"
#include "Networks/KestraneRouteSearch.h"
#include "Road/KestraneProfile.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1e-3f;

	// Reads the points in world space, the space the route search works in, so the array can be
	// compared directly with a route's Points.
	TArray<FVector> GetSplinePoints(const AKestraneRoad& Road)
	{
		TArray<FVector> Points;
		for (int32 Index = 0; Index < Road.Spline->GetNumberOfSplinePoints(); ++Index)
		{
			Points.Add(Road.Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World));
		}
		return Points;
	}

	UKestraneProfile* MakeProfile(float MaxGradePercent)
	{
		UKestraneProfile* Profile = NewObject<UKestraneProfile>();
		Profile->MaxGradePercent = MaxGradePercent;
		return Profile;
	}
}

/** Flat ground at 0 under a road routed with the default 7 m cells. */
class RoutedRoadsTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		// No Field is set, so the ground answers every height query with 0 and true.
		Spawn<AKestraneTestFieldGround>();
	}

	AKestraneRoad* SpawnRoad(const TArray<FVector>& Points, bool bClosedLoop = false)
	{
		AKestraneRoad* Road = Spawn<AKestraneRoad>();
		Road->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World, true);
		Road->Spline->SetClosedLoop(bClosedLoop, true);
		return Road;
	}
};

TEST_F(RoutedRoadsTest, SearchGradeComesFromTheProfileOnlyWhenAskedAndSet)
{
	struct FCase
	{
		const char* Name;
		float ProfileGrade;
		bool bWithProfileGrade;
		float ExpectedGrade;
	};
	// The middle case shows that a profile grade of 0 counts as not set: the flag is on, yet the
	// road's own 15 is used.
	const FCase Cases[] = {
		{ "profile grade", 6.0f, true, 6.0f },
		{ "profile grade 0 leaves the road's", 0.0f, true, 15.0f },
		{ "switched off", 6.0f, false, 15.0f },
	};
	AKestraneRoad* Road = Spawn<AKestraneRoad>();
	Road->RouteSettings.MaxGradePercent = 15.0f;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// One road serves all cases, so each case must set both the profile and the flag.
		Road->Profile = MakeProfile(Case.ProfileGrade);
		Road->bRouteWithProfileGrade = Case.bWithProfileGrade;
		const FKestraneRouteSettings Settings = Road->GetRouteSearchSettings();
		EXPECT_EQ(Settings.MaxGradePercent, Case.ExpectedGrade);
		// Only the grade may be replaced; the cell size still comes from the road.
		EXPECT_EQ(Settings.CellSize, Road->RouteSettings.CellSize);
	}
	// With the flag on and no profile, the grade comes from the fallback profile and not from the
	// road's 15.
	Road->Profile = nullptr;
	Road->bRouteWithProfileGrade = true;
	EXPECT_EQ(Road->GetRouteSearchSettings().MaxGradePercent, GetFallbackProfile()->MaxGradePercent) << "without a profile the fallback's grade";
}

TEST_F(RoutedRoadsTest, RouteBetweenLaysTheOpenedSplineOnTheRouteAndRebuilds)
{
	// Starts as a closed triangle with two points off the new route, so a leftover point or loop
	// flag would show.
	AKestraneRoad* Road = SpawnRoad({ FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 3000.0f, 0.0f), FVector(-2000.0f, 0.0f, 0.0f) }, true);
	FKestraneRoute Expected;
	FindTerrainRoute(World, FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 0.0f, 0.0f), Road->GetRouteSearchSettings(), Expected);

	EXPECT_TRUE(Road->RouteBetween(FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 0.0f, 0.0f)));
	EXPECT_FALSE(Road->Spline->IsClosedLoop());
	EXPECT_EQ(GetSplinePoints(*Road), Expected.Points);
	EXPECT_EQ(Road->RouteInfo, TEXT("Routed: 100 m, 7 points, steepest ground 0 %, road 0 %, 0 switchbacks, 0 m over water"));
	EXPECT_NEAR(Road->GetRoadLength(), 10000.0f, 1.0f) << "rebuilt along the new spline";
}

TEST_F(RoutedRoadsTest, WithoutAPathTheStraightLineIsLaidAndReportedAsNotFound)
{
	// 3 m apart, both ends round to the same grid node.
	AKestraneRoad* Road = SpawnRoad({ FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 3000.0f, 0.0f) });
	// With 700 cm cells, 300 / 700 is about 0.43 and rounds to node 0, the start's own node. The
	// call returns false but still replaces the old spline.
	EXPECT_FALSE(Road->RouteBetween(FVector(0.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
	EXPECT_EQ(GetSplinePoints(*Road), TArray<FVector>({ FVector(0.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f) }));
	EXPECT_EQ(Road->RouteInfo, TEXT("No route found (straight line): 3 m, 2 points, steepest ground 0 %, road 0 %, 0 switchbacks, 0 m over water"));
}

TEST_F(RoutedRoadsTest, RouteAlongTerrainRoutesBetweenTheEndsOrThroughEveryPoint)
{
	// Legs of 50 m are split into 3 steps each; a 3 m leg rounds to one node and is not found.
	struct FCase
	{
		const char* Name;
		TArray<FVector> Waypoints;
		bool bClosedLoop;
		bool bThroughPoints;
		const TCHAR* ExpectedInfo;
		int32 ExpectedPoints;
		bool bExpectClosedLoop;
	};
	// A route of n steps has n + 1 points, and legs share the waypoint between them. Four
	// waypoints make 3 legs of 3 steps: 9 + 1 = 10 points and 150 m, as the closing side is not
	// routed. In the last case the 3 m leg stays one straight step and the 47 m leg takes 3,
	// giving 1 + 3 + 1 = 5 points. With ends only, the middle waypoint is dropped.
	const FCase Cases[] = {
		{ "two points through points opens the loop", { FVector(0.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f) }, true, true,
			TEXT("Routed: 50 m, 4 points, steepest ground 0 %, road 0 %, 0 switchbacks, 0 m over water"), 4, false },
		{ "ends only", { FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 4000.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f) }, false, false,
			TEXT("Routed: 50 m, 4 points, steepest ground 0 %, road 0 %, 0 switchbacks, 0 m over water"), 4, false },
		{ "four waypoints keep the loop", { FVector(0.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f), FVector(5000.0f, 5000.0f, 0.0f), FVector(0.0f, 5000.0f, 0.0f) }, true, true,
			TEXT("Routed through 4 waypoints: 150 m, 10 points, 0 switchbacks"), 10, true },
		{ "a leg without a path", { FVector(0.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f) }, false, true,
			TEXT("Partly routed through 3 waypoints: 50 m, 5 points, 0 switchbacks"), 5, false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AKestraneRoad* Road = SpawnRoad(Case.Waypoints, Case.bClosedLoop);
		Road->bRouteThroughPoints = Case.bThroughPoints;
		Road->RouteAlongTerrain();
		EXPECT_EQ(Road->RouteInfo, Case.ExpectedInfo);
		const TArray<FVector> Points = GetSplinePoints(*Road);
		// An assert, because Points[0] and Last() below need a filled array.
		ASSERT_EQ(Points.Num(), Case.ExpectedPoints);
		EXPECT_EQ(Points[0], Case.Waypoints[0]);
		EXPECT_EQ(Points.Last(), Case.Waypoints.Last());
		EXPECT_EQ(Road->Spline->IsClosedLoop(), Case.bExpectClosedLoop);
	}
}

TEST_F(RoutedRoadsTest, SpawnRoutedRoadFollowsTheGroundWithExactlyTheGivenSettings)
{
	FKestraneRouteSettings Settings;
	// Grade 15 differs from the profile's 6, and cell size 500 from the default 700, so a value
	// taken from the wrong place is noticed.
	Settings.MaxGradePercent = 15.0f;
	Settings.CellSize = 500.0f;
	UKestraneProfile* Profile = MakeProfile(6.0f);

	AKestraneRoad* Road = UKestraneLibrary::SpawnRoutedRoad(World, FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 2000.0f, 0.0f), Profile, Settings);
	ASSERT_NE(Road, nullptr);
	EXPECT_EQ(Road->Profile, Profile);
	EXPECT_EQ(Road->HeightMode, EKestraneHeightMode::FollowGround);
	// The flag has to be off, or GetRouteSearchSettings would swap the given 15 for the profile's
	// 6.
	EXPECT_FALSE(Road->bRouteWithProfileGrade);
	EXPECT_EQ(Road->GetRouteSearchSettings().MaxGradePercent, 15.0f) << "never the profile's 6 %";
	EXPECT_EQ(Road->RouteSettings.CellSize, 500.0f);
	EXPECT_TRUE(Road->RouteInfo.StartsWith(TEXT("Routed: ")));

	FKestraneRoute Expected;
	EXPECT_TRUE(UKestraneLibrary::FindRoute(World, FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 2000.0f, 0.0f), Settings, Expected));
	EXPECT_EQ(GetSplinePoints(*Road), Expected.Points);
	// The straight line is already about 10198 long, from 10000 across and 2000 sideways.
	EXPECT_GT(Road->GetRoadLength(), 10000.0f);
}

TEST_F(RoutedRoadsTest, LibraryRouteCallsWithoutAWorldGiveNothing)
{
	// A live object that belongs to no world, as opposed to no object at all.
	UObject* const Outside = NewObject<UKestraneProfile>();
	// The cast gives both list entries the same type, which the loop needs to deduce its
	// initializer list.
	for (UObject* const Context : { static_cast<UObject*>(nullptr), Outside })
	{
		FKestraneRoute Route;
		// Filled in beforehand, so the checks below prove that a failed call clears the route
		// instead of leaving it untouched.
		Route.Points.Add(FVector::ZeroVector);
		Route.bFound = true;
		EXPECT_FALSE(UKestraneLibrary::FindRoute(Context, FVector::ZeroVector, FVector(10000.0f, 0.0f, 0.0f), FKestraneRouteSettings(), Route));
		EXPECT_EQ(Route.Points.Num(), 0);
		EXPECT_FALSE(Route.bFound);
		EXPECT_EQ(UKestraneLibrary::SpawnRoutedRoad(Context, FVector::ZeroVector, FVector(10000.0f, 0.0f, 0.0f), nullptr, FKestraneRouteSettings()), nullptr);
	}
}

TEST_F(RoutedRoadsTest, ReflectedEntryPointsTakeTheSettingsDefaultsForMissingPins)
{
	UFunction* const FindRoute = UKestraneLibrary::StaticClass()->FindFunctionByName(FName(TEXT("FindRoute")));
	ASSERT_NE(FindRoute, nullptr);
	// Raw storage for the parameters of a reflected call, laid out as the UFunction describes.
	std::vector<uint8> Parms(static_cast<size_t>(FindRoute->ParmsSize), 0);
	// Constructs the parameters in place, so the settings struct holds its defaults and not plain
	// zeros. Only the context and the end are written afterwards; the start stays at the origin.
	FindRoute->InitializeStruct(Parms.data());
	// Looks parameters up by name at run time, so renaming one in the library breaks this test
	// without a compile error.
	const auto Parm = [&](const TCHAR* Name) { return FindRoute->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<void>(Parms.data()); };
	*static_cast<UObject**>(Parm(TEXT("WorldContextObject"))) = World;
	*static_cast<FVector*>(Parm(TEXT("End"))) = FVector(10000.0f, 0.0f, 0.0f);

	// The function is static, so the class default object is enough to call it on.
	UKestraneLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(FindRoute, Parms.data());
	EXPECT_TRUE(*static_cast<bool*>(Parm(TEXT("ReturnValue"))));
	const FKestraneRoute& Route = *static_cast<FKestraneRoute*>(Parm(TEXT("OutRoute")));
	EXPECT_EQ(Route.Points.Num(), 7) << "100 m in 7 m cells: the default settings";
	// Destroys what the parameters own, such as the route's point array, which the byte vector
	// would not do. Route refers into this buffer and must not be read after this.
	FindRoute->DestroyStruct(Parms.data());

	UFunction* const RouteBetween = AKestraneRoad::StaticClass()->FindFunctionByName(FName(TEXT("RouteBetween")));
	UFunction* const RouteAlongTerrain = AKestraneRoad::StaticClass()->FindFunctionByName(FName(TEXT("RouteAlongTerrain")));
	ASSERT_NE(RouteBetween, nullptr);
	ASSERT_NE(RouteAlongTerrain, nullptr);
	EXPECT_TRUE(RouteBetween->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	EXPECT_FALSE(RouteAlongTerrain->HasAnyFunctionFlags(FUNC_BlueprintCallable)) << "an editor action only";
	EXPECT_TRUE(RouteAlongTerrain->HasMetaData(TEXT("CallInEditor")));
	EXPECT_NE(UKestraneLibrary::StaticClass()->FindFunctionByName(FName(TEXT("SpawnRoutedRoad"))), nullptr);
}
