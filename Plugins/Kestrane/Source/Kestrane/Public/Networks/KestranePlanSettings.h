#pragma once

#include "CoreMinimal.h"

/**
 * What a network plan is made from: the planning area and the network's planning settings, with
 * the network's defaults. Plain input of FKestraneNetworkPlanner.
 */
struct KESTRANE_API FKestranePlanSettings
{
	/** World transform of the area box: its location centres the area, its scale sizes it (rotation is ignored), and all of it places Points. */
	FTransform AreaTransform = FTransform::Identity;
	/** Unscaled half size of the area box, cm; only X and Y count. */
	FVector AreaExtent = FVector(40000.0f, 40000.0f, 2000.0f);

	/** Starts the random stream as it is. */
	int32 Seed = 1;
	/** Node positions in the area's local space; when not empty they replace the random nodes. */
	TArray<FVector> Points;
	/** Random nodes wanted. */
	int32 NodeCount = 10;
	/** Least distance between random nodes, cm. */
	float MinNodeSpacing = 9000.0f;
	/** Chance of each extra link between relative neighbours, 0 to 1. */
	float ExtraLinks = 0.35f;

	int32 TownCount = 0;
	/** Towns are planned only with a town profile. */
	bool bHasTownProfile = false;
	/** cm. */
	float TownRadius = 5500.0f;
	/** Side-street attempts per town. */
	int32 TownSideStreets = 2;

	bool bBuildJunctions = true;
	bool bRoundabouts = true;

	/** Requested height-grid cell, cm. */
	float CellSize = 1200.0f;
	float MaxGradePercent = 12.0f;
	float SlopePenalty = 25.0f;
	float TurnPenalty = 0.5f;
	bool bAvoidWater = true;
	/** Use WaterLevel instead of the level reported by the ground chain. */
	bool bOverrideWaterLevel = false;
	/** cm. */
	float WaterLevel = 0.0f;
	/** Length over which link heights are smoothed, cm. */
	float HeightSmoothing = 4000.0f;
};
