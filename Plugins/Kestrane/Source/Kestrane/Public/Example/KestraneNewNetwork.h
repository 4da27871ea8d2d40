#pragma once

// New road networks on request (the example game's R and N keys) and the road spots that players
// and cars are put on. Game thread only.

#include "CoreMinimal.h"

class AKestraneRoad;
class UObject;
class UWorld;

/**
 * The server's side of a new-network request for World's network (FindNetwork): nothing without
 * one or without its authority, and nothing within 0.75 s of game time of the last accepted
 * request for the same world (one remembered world and time for the whole process, so a request
 * for another world always passes). With bPreviousSeed and a previous seed, Seed and PreviousSeed
 * swap and the network generates; otherwise it randomises its seed (AKestraneNetwork::RandomizeSeed).
 * Then every example terrain of the world flushes its shape, every example car is put on a road
 * off the bridges (the n-th from 0 in scan order 700 n cm along) and every player's example
 * character is placed on the network.
 */
KESTRANE_API void RegenerateNetwork(UWorld* World, bool bPreviousSeed);

/**
 * A spot on the road nearest to Location (any distance): the nearest distance along it plus
 * OffsetAlong (cm), kept 300 cm inside the built part of the road (a built part shorter than
 * 600 cm gives its start plus 300). With bAvoidBridges, a spot on a bridge moves in steps of
 * 400 cm, ahead first, then back, from that kept distance until it is off every bridge; a road
 * that is a bridge all along keeps the last spot tried. OutYaw is the road's yaw there, degrees.
 * False, with the outputs untouched, when the world has no road.
 */
KESTRANE_API bool FindRoadSpot(UObject* WorldContextObject, const FVector& Location, float OffsetAlong, bool bAvoidBridges, float& OutYaw, AKestraneRoad*& OutRoad, float& OutDistance);
