#pragma once

// Maps: JSON files under the content roots (see ContentLoader.h for the roots and value shapes).
//
//   { "Actors": [
//       { "Class": "/Script/Kestrane.KestraneRoad",      // or "KestraneRoad"; an actor class
//         "Name": "Road_Valley",                         // optional: the actor's name in its level
//         "Location": [0, 0, 0], "Rotation": [0, 90, 0], "Scale": [1, 1, 1],   // optional (cm, degrees P Y R)
//         "Properties": { "Profile": "/Kestrane/Profiles/PF_Kestrane_Highway.PF_Kestrane_Highway" },
//         "Components": { "StaticMeshComponent": { "StaticMesh": "/Game/Meshes/SM_Ground.SM_Ground" } },
//         "SplinePoints": [ [0, 0, 0],                  // a location, relative to the actor
//                           { "Location": [5000, 0, 0], "ArriveTangent": [...], "LeaveTangent": [...],
//                             "Type": "Curve" } ],      // tangents make the point CurveCustomTangent
//         "ClosedLoop": false } ] }
//
// A property referring to an actor takes the "Name" of an actor listed before it in the same map
// ("StartJunction": "Junction_Cross"); a name no earlier actor has is an error of that field.
// "Components" sets properties of the actor's default subobjects by name; "SplinePoints" and
// "ClosedLoop" set the actor's first spline component (its points become Curve points unless a
// Type or tangents are given). Type is Linear, Curve, Constant, CurveClamped or CurveCustomTangent.

#include "CoreMinimal.h"

class UWorld;

struct ENGINE_API FMapLoader
{
	/**
	 * Loads the map at MapPath ("/Game/Maps/Demo", "/Game/Maps/Demo.Demo", or a name alone, "Demo",
	 * for "/Game/Maps/Demo"; an object name other than the map's, "/Game/Maps/Demo.Other", is an error) into
	 * the world's persistent level: each actor is spawned deferred at its transform and gets its
	 * properties, components' properties and spline points, in file order. The world's map name
	 * becomes the map's short name.
	 * - Editor worlds give each actor its PostLoad and finish its spawn (FinishSpawning:
	 *   construction step, then BeginPlay when play has begun) before the next one is read, as
	 *   placing them would.
	 * - Game worlds load the level as a game does: editor-only actors (AActor::IsEditorOnly) are
	 *   left out, no construction step runs, every loaded actor gets its PostLoad once the whole
	 *   map is spawned, and when play has begun every loaded actor then begins play, in file order.
	 * An actor with a bad entry is skipped (nothing of it stays): its error is logged and added to
	 * OutError (one line each), and the others load. False, with the error logged and in OutError,
	 * when the file is missing or is no map; then nothing is spawned and the map name is unchanged.
	 */
	static bool LoadMap(UWorld* World, const FString& MapPath, FString& OutError);
};
