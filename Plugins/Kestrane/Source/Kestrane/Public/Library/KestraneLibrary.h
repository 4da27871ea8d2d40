#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Networks/KestraneRoute.h"
#include "Networks/KestraneRouteSettings.h"
#include "KestraneLibrary.generated.h"

class AKestraneJunction;
class AKestraneRoad;
class UInstancedStaticMeshComponent;
class UKestraneProfile;
class UMaterialParameterCollection;

/**
 * Static road calls for Blueprints and game code. A context object without a world gives every
 * call its empty answer (none, false, an empty list, 0) and changes nothing.
 */
UCLASS()
class KESTRANE_API UKestraneLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** Path of the weather collection used when a call is given none. */
	static const TCHAR* DefaultWeatherCollectionPath;

	/**
	 * The road whose closest surface point is strictly nearer (3D) than MaxDistance (cm; 0 or less
	 * is unlimited), the first in iteration order on ties; channel roads take no part. The outputs
	 * are written only for the road returned.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane", meta = (WorldContext = "WorldContextObject"))
	static AKestraneRoad* FindNearestRoad(UObject* WorldContextObject, FVector Location, float MaxDistance, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation);

	/** Within the nearest road's carriageway half width plus Tolerance (cm) sideways and less than 400 cm above or below its surface. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane", meta = (WorldContext = "WorldContextObject"))
	static bool IsOnRoad(UObject* WorldContextObject, FVector Location, float Tolerance);

	/** Every road of the world in iteration order, channels included. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane", meta = (WorldContext = "WorldContextObject"))
	static TArray<AKestraneRoad*> GetAllRoads(UObject* WorldContextObject);

	/** Removes the instances standing where a road's or junction's ground shape has influence and an edge distance of at most Clearance (cm); returns how many went. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane", meta = (WorldContext = "WorldContextObject"))
	static int32 ClearInstancesOnRoads(UObject* WorldContextObject, UInstancedStaticMeshComponent* Component, float Clearance);

	/** The world's "Wetness" of Collection (the default collection when none); 0 when there is no collection. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Weather", meta = (WorldContext = "WorldContextObject"))
	static float GetRoadWetness(UObject* WorldContextObject, UMaterialParameterCollection* Collection);

	/** Sets the world's "Wetness" and "Puddles" of Collection (the default when none), each clamped to [0, 1] with a value that is not a number stored as 0; nothing without a collection. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Weather", meta = (WorldContext = "WorldContextObject"))
	static void SetRoadWeather(UObject* WorldContextObject, float Wetness, float Puddles, UMaterialParameterCollection* Collection);

	/**
	 * Spawns a road from Start to End that follows the ground with Profile and routes it with
	 * exactly Settings (never the profile's grade); none without a world or when spawning fails.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Routing", meta = (WorldContext = "WorldContextObject"))
	static AKestraneRoad* SpawnRoutedRoad(UObject* WorldContextObject, FVector Start, FVector End, UKestraneProfile* Profile, FKestraneRouteSettings Settings);

	/**
	 * Places a junction wherever Road crosses another road at most MaxHeightDifference (cm) above
	 * or below it, at least 1000 cm from both roads' ends and 2000 cm along Road from the last
	 * junction placed (the farther along Road wins), and splits both roads there. Channels and
	 * closed loops take no part. Returns the junctions made, farthest along Road first; a junction
	 * that could split neither road is taken away again and not returned.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Junctions")
	static TArray<AKestraneJunction*> CreateJunctionsAtCrossings(AKestraneRoad* Road, float MaxHeightDifference);

	/** The terrain route from Start to End in the context object's world, building nothing; returns its bFound (false and an empty route without a world). */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Routing", meta = (WorldContext = "WorldContextObject"))
	static bool FindRoute(UObject* WorldContextObject, FVector Start, FVector End, FKestraneRouteSettings Settings, FKestraneRoute& OutRoute);
};
