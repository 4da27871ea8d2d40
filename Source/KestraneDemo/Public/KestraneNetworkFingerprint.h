#pragma once

// One line of text for the road network a world holds, so that two moments can be compared.

#include "CoreMinimal.h"

class UWorld;

/**
 * "seed=%d roads=%d junctions=%d hash=%08x ground=%08x stamps=%d": the last network actor's seed,
 * the numbers of roads and junctions, the CRC of their sorted entries (RoadFingerprintEntry,
 * JunctionFingerprintEntry) and the last example terrain's height hash and stamp count (each 0
 * when there is none). Taking it brings the example terrains' shaping up to date. The outputs
 * given receive seed, roads and junctions.
 */
KESTRANEDEMO_API FString NetworkFingerprint(UWorld* World, int32* OutSeed = nullptr, int32* OutRoadCount = nullptr, int32* OutJunctionCount = nullptr);

/** "%d,%d;" per spline point (world X and Y in decimetres, rounded half up), then "len=%d" (metres). */
KESTRANEDEMO_API FString RoadFingerprintEntry(const TArray<FVector>& SplinePoints, float RoadLength);

/** "J%d,%d,%d": location X and Y in decimetres (rounded half up) and the arm count. */
KESTRANEDEMO_API FString JunctionFingerprintEntry(const FVector& Location, int32 ArmCount);

/** The fingerprint text of entries: sorted ignoring case, joined with "|", hashed with the string CRC. */
KESTRANEDEMO_API FString FormatNetworkFingerprint(TArray<FString> Entries, int32 Seed, int32 RoadCount, int32 JunctionCount, int32 GroundHash, int32 StampCount);
