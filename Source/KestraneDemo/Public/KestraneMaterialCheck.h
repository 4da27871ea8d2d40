#pragma once

// Whether the plug-in's materials on a map would render as authored.

#include "CoreMinimal.h"

class UWorld;

/**
 * Counts the distinct problems of the plug-in's materials (those under "/Kestrane/") on the
 * registered mesh and decal components of World: no material, the engine's default material, a
 * base material that is missing or the default, a missing usage flag for instanced or spline
 * meshes, no compiled shaders (only asked when the process can render). A problem counts once per
 * problem, material and component class. Meshes are looked at when their owner's class is the
 * plug-in's or the demo's (its path holds "Kestrane") or the material is the plug-in's; decals
 * whatever their owner. OutMaterialCount gets the number of distinct plug-in materials seen.
 */
KESTRANEDEMO_API int32 CheckMaterials(const UWorld* World, int32& OutMaterialCount);
