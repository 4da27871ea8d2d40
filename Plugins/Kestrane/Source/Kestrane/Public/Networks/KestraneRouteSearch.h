#pragma once

// The terrain route search: a best-first search over grid nodes and 16 travel headings that weighs
// length, slope, water and turning, then simplifies and resamples the line and gives it smoothed,
// grade-limited heights. Game thread only; nothing is kept between calls.

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Networks/KestraneRoute.h"
#include "Networks/KestraneRouteSettings.h"

struct FKestraneHeightGrid;
class UWorld;

/**
 * Searches Grid from the node nearest Start2D to the node nearest End2D. Reads MaxGradePercent,
 * SlopePenalty, TurnPenalty, bAvoidWater, WaterCost, HeightSmoothing and Simplify of Settings; the
 * cell size is the grid's. MinCell and MaxCell (node x, y) bound the nodes a step may enter; unset,
 * the whole grid. Without a path OutRoute is the straight line from Start2D to End2D, still
 * resampled and given heights and statistics. An inconsistent grid gives a route without points.
 * Returns OutRoute.bFound.
 */
KESTRANE_API bool FindRouteOnGrid(const FKestraneHeightGrid& Grid, const FVector2D& Start2D, const FVector2D& End2D, const FKestraneRouteSettings& Settings, float WaterLevel,
	FKestraneRoute& OutRoute, const TOptional<FIntPoint>& MinCell = TOptional<FIntPoint>(), const TOptional<FIntPoint>& MaxCell = TOptional<FIntPoint>());

/**
 * Samples a grid around Start and End (grown by max(distance x SearchMargin, 6 cells)), searches
 * it with the water level of Settings or of the ground chain, and blends the route's ends into
 * Start.Z and End.Z when both lie within 5000 cm of the ground. Without a world, false and an
 * empty route. Returns OutRoute.bFound.
 */
KESTRANE_API bool FindTerrainRoute(UWorld* World, const FVector& Start, const FVector& End, const FKestraneRouteSettings& Settings, FKestraneRoute& OutRoute);
