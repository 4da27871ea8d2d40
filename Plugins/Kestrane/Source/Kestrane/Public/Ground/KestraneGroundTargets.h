#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneGroundStamp.h"

class AActor;
class AKestraneShaper;
class UWorld;

// Handing a shaper's ground stamps to the world's terrains and taking them back. Terrains are the
// ground targets (actors implementing UKestraneGroundTarget) and, except on network clients, the
// outside terrains (KestraneBrackenfold.h). Game thread only.

/** Every live actor of the world's active levels whose class implements UKestraneGroundTarget, in iteration order; empty without a world. */
KESTRANE_API void FindGroundTargets(const UWorld* World, TArray<AActor*>& OutActors);

/**
 * Hands Stamps to the terrains and then makes Applied (the shaper's AppliedStamps) a copy of them.
 * Each outside terrain first loses the edits matching Applied, then gets Stamps written; each
 * ground target gets ApplyKestraneStamps(Shaper, Stamps), on a client only when it asks for stamps
 * there. Returns the edits written plus the stamps handed to targets; 0, with Applied unchanged,
 * without a world.
 */
KESTRANE_API int32 ApplyStampsToTargets(UWorld* World, AKestraneShaper* Shaper, const TArray<FKestraneGroundStamp>& Stamps, TArray<FKestraneGroundStamp>& Applied);

/**
 * Takes Applied back: outside terrains lose the matching edits, ground targets get
 * RemoveKestraneStamps(Shaper) (on a client only those that ask for stamps there). Then Applied
 * is emptied, keeping its storage. Nothing without a world.
 */
KESTRANE_API void RemoveStampsFromTargets(UWorld* World, AKestraneShaper* Shaper, TArray<FKestraneGroundStamp>& Applied);
