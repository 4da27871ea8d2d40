#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneGroundStamp.h"

class AActor;
class UWorld;

// The bridge to the outside terrain plug-in: its terrain actors are found by class path and
// driven only through reflection (BrackenfoldEditBinding.h). An edit is stored relative to the
// terrain actor's origin (its root's world location, or zero without a root) by translation only:
// Center = stamp XY - origin XY, TargetHeight = stamp Z - origin Z. Without the plug-in loaded
// nothing is found and every call does nothing. Game thread only.

/** The class path of the outside terrain actors. */
inline constexpr const TCHAR BrackenfoldTerrainClassPath[] = TEXT("/Script/BrackenfoldTerrain.BrackenfoldTerrain");

/** Every live outside terrain actor of the world's active levels, in iteration order. The class is looked up at most every 2 s until found. */
KESTRANE_API void FindBrackenfoldTerrains(const UWorld* World, TArray<AActor*>& OutActors);

/**
 * Writes Stamps as edits and returns how many were written; 0 for no terrain, no stamps or a
 * class that does not bind. In an editor world (or without a world) each stamp is appended to
 * "Edits" and "Regenerate" is then called once. In a game world, only with authority, each stamp
 * goes through one "AddEdit" call (into its last parameter of the edit structure, a return value
 * of that type not counted) and "Regenerate" is not called. Mode is always the outside enum's
 * "Flatten" (2 when it has none); Strength is clamped to [0, 1]; integer members get values
 * truncated toward zero.
 */
KESTRANE_API int32 ApplyBrackenfoldStamps(AActor* Terrain, const TArray<FKestraneGroundStamp>& Stamps);

/**
 * Removes the edits written for Stamps and returns how many went; "Regenerate" follows when any
 * did. Edits are matched newest first, each to the first unused stamp within 1 cm in X and Y and
 * 0.5 cm in Radius and TargetHeight of what writing that stamp stores (so an integer member
 * compares with the truncated value and its edit can be removed); each stamp removes at most one
 * edit. 0 for no terrain, no stamps, a class that does not bind, or a game world without authority.
 */
KESTRANE_API int32 RemoveBrackenfoldEdits(AActor* Terrain, const TArray<FKestraneGroundStamp>& Stamps);

/**
 * Calls the numeric query FunctionName on Actor ("GetHeightAt", "GetSeaLevel"): Arg (none when
 * null) goes into its first FVector parameter. True with OutValue when it was called and returned
 * a number; false without the function, with Arg but no FVector parameter, or without a numeric
 * return value.
 */
KESTRANE_API bool CallBrackenfoldQuery(AActor* Actor, FName FunctionName, const FVector* Arg, double& OutValue);
