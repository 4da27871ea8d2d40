/*
 * Lays a road's spline along routes searched over the terrain, either directly between two ends or
 * leg by leg through its existing points. Both ways take their limits from GetRouteSearchSettings,
 * replace the points through LaySpline, write a summary to RouteInfo and finish with Rebuild. When
 * a search yields fewer than two points, the spline and RouteInfo stay as they were.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Networks/KestraneRouteSearch.h"
#include "Road/KestraneProfile.h"

namespace
{
	constexpr float CmPerMetre = 100.0f;

	/** The spline laid on Points in world space; its heights are recomputed on the next rebuild. */
	void LaySpline(AKestraneRoad& Road, const TArray<FVector>& Points)
	{
		Road.Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World, true);
		Road.CachedPathKey = 0;
	}
}

FKestraneRouteSettings AKestraneRoad::GetRouteSearchSettings() const
{
	// Works on a copy, so the profile's grade applies to the search without changing the road's
	// stored settings. A profile grade of 0 or less leaves the road's own limit in force.
	FKestraneRouteSettings Settings = RouteSettings;
	const float ProfileGrade = GetProfileOrDefault()->MaxGradePercent;
	if (bRouteWithProfileGrade && ProfileGrade > 0.0f)
	{
		Settings.MaxGradePercent = ProfileGrade;
	}
	return Settings;
}

bool AKestraneRoad::RouteBetween(FVector Start, FVector End)
{
	UWorld* const World = GetWorld();
	if (!World || !Spline)
	{
		return false;
	}
	FKestraneRoute Route;
	FindTerrainRoute(World, Start, End, GetRouteSearchSettings(), Route);
	if (Route.Points.Num() <= 1)
	{
		return false;
	}
	// The second argument holds back the spline update, since LaySpline replaces the points and
	// updates right after.
	Spline->SetClosedLoop(false, false);
	LaySpline(*this, Route.Points);
	RouteInfo = FString::Printf(TEXT("%s: %.0f m, %d points, steepest ground %.0f %%, road %.0f %%, %d switchbacks, %.0f m over water"),
		Route.bFound ? TEXT("Routed") : TEXT("No route found (straight line)"), Route.Length / CmPerMetre, Route.Points.Num(),
		Route.SteepestGroundGradePercent, Route.SteepestGradePercent, Route.Switchbacks, Route.WaterLength / CmPerMetre);
	Rebuild();
	// False does not mean the road is unchanged: a fallback line with at least two points has been
	// laid by now.
	return Route.bFound;
}

void AKestraneRoad::RouteAlongTerrain()
{
	UWorld* const World = GetWorld();
	if (!World || !Spline || Spline->GetNumberOfSplinePoints() < 2)
	{
		return;
	}
	const int32 NumWaypoints = Spline->GetNumberOfSplinePoints();
	// Here only the first and last points count; any points between them are dropped from the new
	// route.
	if (!bRouteThroughPoints || NumWaypoints == 2)
	{
		RouteBetween(Spline->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World), Spline->GetLocationAtSplinePoint(NumWaypoints - 1, ESplineCoordinateSpace::World));
		return;
	}

	// Every waypoint is read before the first leg changes anything.
	TArray<FVector> Waypoints;
	for (int32 Index = 0; Index < NumWaypoints; ++Index)
	{
		Waypoints.Add(Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World));
	}
	const FKestraneRouteSettings Settings = GetRouteSearchSettings();
	TArray<FVector> Points;
	bool bAllFound = true;
	int32 Switchbacks = 0;
	double Length = 0.0;
	for (int32 Leg = 1; Leg < NumWaypoints; ++Leg)
	{
		FKestraneRoute Route;
		// The &= does not short-circuit, so the remaining legs are still routed after one fails.
		bAllFound &= FindTerrainRoute(World, Waypoints[Leg - 1], Waypoints[Leg], Settings, Route);
		// Later legs skip their first point, the waypoint shared with the leg before: legs of 10
		// and 6 points give 15.
		for (int32 Index = Points.IsEmpty() ? 0 : 1; Index < Route.Points.Num(); ++Index)
		{
			Points.Add(Route.Points[Index]);
		}
		Switchbacks += Route.Switchbacks;
		Length += Route.Length;
	}
	if (Points.Num() <= 1)
	{
		return;
	}
	LaySpline(*this, Points);
	RouteInfo = FString::Printf(TEXT("%s through %d waypoints: %.0f m, %d points, %d switchbacks"), bAllFound ? TEXT("Routed") : TEXT("Partly routed"), NumWaypoints,
		Length / CmPerMetre, Points.Num(), Switchbacks);
	Rebuild();
}
