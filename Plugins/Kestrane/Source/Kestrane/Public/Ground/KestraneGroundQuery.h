#pragma once

#include "CoreMinimal.h"

class AActor;
class UWorld;

// Ground heights for batches of 2D points (cm), whatever the ground is made of. Each point goes
// through a fixed chain of sources and takes the first answer: in editor worlds the editor's
// ground-height hook, then the ground targets, then the outside terrains, then a world trace that
// ignores every road and junction. Game thread only.

/** What GetWaterLevel answers when there is no water level. */
inline constexpr float NoWaterLevel = -1e30f;

/**
 * Fills Heights and Found for the points not yet found. Both arrays are first sized to Points
 * (existing entries kept, new ones 0 and false, longer arrays cut); entries already found are left
 * alone, and a point no source answers keeps its height and stays not found. Nothing is filled
 * without a world.
 */
KESTRANE_API void QueryGroundHeights(UWorld* World, const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found);

/**
 * Traces straight down through Point (trace tag "KestraneGround"), against world-static objects
 * only and with complex collision, ignoring IgnoreActors; true with OutHeight = the hit's Z.
 * Instanced meshes (foliage, decoration) are stepped through by ignoring each one hit; after six
 * such hits, or with no hit or world, false.
 */
KESTRANE_API bool TraceGround(UWorld* World, const FVector2D& Point, float& OutHeight, const TArray<AActor*>& IgnoreActors = TArray<AActor*>());

/** True when the world has an outside terrain or a ground target. */
KESTRANE_API bool HasGround(const UWorld* World);

/** The sea level of the first outside terrain that answers one, else NoWaterLevel. */
KESTRANE_API float GetWaterLevel(const UWorld* World);
