#include "Library/KestraneLibrary.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Ground/KestraneShaper.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Materials/MaterialParameterCollection.h"
#include "Networks/KestraneRouteSearch.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneCrossSectionSpan.h"
#include "Road/KestranePath.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

#include <limits>

const TCHAR* UKestraneLibrary::DefaultWeatherCollectionPath = TEXT("/Kestrane/Materials/MPC_Kestrane_Weather.MPC_Kestrane_Weather");

namespace
{
	/** Farther than this above or below the surface a point is not on the road, cm. */
	constexpr float OnRoadHeightLimit = 400.0f;

	UWorld* GetContextWorld(const UObject* WorldContextObject)
	{
		return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	}

	/** Channels are water courses, not roads anyone drives or stands on. */
	bool TakesPartInNearestSearch(const AKestraneRoad& Road)
	{
		return Road.GetProfileOrDefault()->Ground.Mode != EKestraneGroundMode::Channel;
	}

	/**
	 * How far Location is from Road's surface. The closest point's lateral offset runs on past the
	 * road's edges, where the surface would stretch sideways without end and a point beside one
	 * road would lie "on" every other road of its height; there the distance is taken to the
	 * outer edge on that side instead.
	 */
	double GapToSurface(const AKestraneRoad& Road, const FVector& Location, float Distance, float Lateral, const FVector& SurfaceLocation)
	{
		const FKestranePathSample Sample = InterpolatePath(Road.Samples, Distance);
		TArray<FKestraneCrossSectionSpan> Spans;
		Road.CrossSection.GetSpans(Lateral >= 0.0f, Sample.WidthScale, Sample.TaperScale, Sample.bBridge, Spans);
		const float Edge = Spans.Num() > 0 ? Spans.Last().OuterOffset : 0.0f;
		if (FMath::Abs(Lateral) <= Edge)
		{
			return FVector::Dist(SurfaceLocation, Location);
		}
		return FVector::Dist(Road.GetSurfaceLocation(Distance, Lateral >= 0.0f ? Edge : -Edge), Location);
	}

	UMaterialParameterCollection* GetWeatherCollection(UMaterialParameterCollection* Collection)
	{
		return Collection ? Collection : LoadObject<UMaterialParameterCollection>(nullptr, UKestraneLibrary::DefaultWeatherCollectionPath);
	}

	/** A plain clamp would turn NaN into 1 (fully wet); an unknown value is taken as dry instead. */
	float ClampWeather(float Value)
	{
		return FMath::IsNaN(Value) ? 0.0f : FMath::Clamp(Value, 0.0f, 1.0f);
	}
}

AKestraneRoad* UKestraneLibrary::FindNearestRoad(UObject* WorldContextObject, FVector Location, float MaxDistance, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation)
{
	const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetContextWorld(WorldContextObject));
	if (!Registry)
	{
		return nullptr;
	}
	AKestraneRoad* Nearest = nullptr;
	int64 NearestScanIndex = 0;
	double Best = MaxDistance > 0.0f ? double(MaxDistance) : std::numeric_limits<double>::max();
	// Nearest first, so only the roads that can still beat the best are asked; of two at the same
	// distance the one a scan meets first wins, as in a walk over every road.
	Registry->VisitRoadsNear(Location, Best, [&](AKestraneRoad& Road, int64 ScanIndex, const FKestranePathBlocks& PathBlocks)
	{
		if (!TakesPartInNearestSearch(Road))
		{
			return;
		}
		float Distance = 0.0f;
		float Lateral = 0.0f;
		FVector SurfaceLocation = FVector::ZeroVector;
		if (!Road.FindClosestPointWithBlocks(Location, Distance, Lateral, SurfaceLocation, &PathBlocks))
		{
			return;
		}
		const double Gap = GapToSurface(Road, Location, Distance, Lateral, SurfaceLocation);
		if (Gap < Best || (Gap == Best && Nearest && ScanIndex < NearestScanIndex))
		{
			Best = Gap;
			Nearest = &Road;
			NearestScanIndex = ScanIndex;
			OutDistance = Distance;
			OutLateral = Lateral;
			OutSurfaceLocation = SurfaceLocation;
		}
	});
	return Nearest;
}

bool UKestraneLibrary::IsOnRoad(UObject* WorldContextObject, FVector Location, float Tolerance)
{
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector SurfaceLocation = FVector::ZeroVector;
	const AKestraneRoad* const Road = FindNearestRoad(WorldContextObject, Location, 0.0f, Distance, Lateral, SurfaceLocation);
	return Road
		&& FMath::Abs(Lateral) <= Road->GetHalfWidthAt(Distance) + Tolerance
		&& FMath::Abs(Location.Z - SurfaceLocation.Z) < OnRoadHeightLimit;
}

TArray<AKestraneRoad*> UKestraneLibrary::GetAllRoads(UObject* WorldContextObject)
{
	TArray<AKestraneRoad*> Roads;
	if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetContextWorld(WorldContextObject)))
	{
		Registry->GetRoads(Roads);
	}
	return Roads;
}

int32 UKestraneLibrary::ClearInstancesOnRoads(UObject* WorldContextObject, UInstancedStaticMeshComponent* Component, float Clearance)
{
	UWorld* const World = GetContextWorld(WorldContextObject);
	if (!World || !Component)
	{
		return 0;
	}
	TArray<AKestraneShaper*> Shapers;
	if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
	{
		Registry->GetShapers(Shapers);
	}
	TArray<const FKestraneGroundShape*> Shapes;
	for (const AKestraneShaper* const Shaper : Shapers)
	{
		if (Shaper->GroundShape.HasContent())
		{
			Shapes.Add(&Shaper->GroundShape);
		}
	}

	TArray<int32> Marked;
	for (int32 Index = 0; Index < Component->GetInstanceCount(); ++Index)
	{
		FTransform InstanceTransform;
		if (!Component->GetInstanceTransform(Index, InstanceTransform, true))
		{
			continue;
		}
		const FVector Point = InstanceTransform.GetLocation();
		for (const FKestraneGroundShape* Shape : Shapes)
		{
			// The box test comes first so that only instances near a shape pay for Evaluate.
			const FBox2D& Bounds = Shape->Bounds;
			if (!(Point.X > Bounds.Min.X && Point.X < Bounds.Max.X && Point.Y > Bounds.Min.Y && Point.Y < Bounds.Max.Y))
			{
				continue;
			}
			FKestraneGroundEval Eval;
			if (Shape->Evaluate(Point, Point.Z, Eval) && Eval.EdgeDistance <= Clearance)
			{
				Marked.Add(Index);
				break;
			}
		}
	}
	// From the highest index down, so the indices still to remove stay valid.
	for (int32 Position = Marked.Num() - 1; Position >= 0; --Position)
	{
		Component->RemoveInstance(Marked[Position]);
	}
	return Marked.Num();
}

float UKestraneLibrary::GetRoadWetness(UObject* WorldContextObject, UMaterialParameterCollection* Collection)
{
	UMaterialParameterCollection* const Weather = GetWeatherCollection(Collection);
	if (!Weather || !GetContextWorld(WorldContextObject))
	{
		return 0.0f;
	}
	return UKismetMaterialLibrary::GetScalarParameterValue(WorldContextObject, Weather, FName(TEXT("Wetness")));
}

void UKestraneLibrary::SetRoadWeather(UObject* WorldContextObject, float Wetness, float Puddles, UMaterialParameterCollection* Collection)
{
	UMaterialParameterCollection* const Weather = GetWeatherCollection(Collection);
	if (!Weather || !GetContextWorld(WorldContextObject))
	{
		return;
	}
	UKismetMaterialLibrary::SetScalarParameterValue(WorldContextObject, Weather, FName(TEXT("Wetness")), ClampWeather(Wetness));
	UKismetMaterialLibrary::SetScalarParameterValue(WorldContextObject, Weather, FName(TEXT("Puddles")), ClampWeather(Puddles));
}

AKestraneRoad* UKestraneLibrary::SpawnRoutedRoad(UObject* WorldContextObject, FVector Start, FVector End, UKestraneProfile* Profile, FKestraneRouteSettings Settings)
{
	UWorld* const World = GetContextWorld(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	const FTransform SpawnTransform(Start);
	AKestraneRoad* const Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), SpawnTransform);
	if (!Road)
	{
		return nullptr;
	}
	Road->Profile = Profile;
	// The caller's settings are the whole recipe: the profile's grade does not override them.
	Road->bRouteWithProfileGrade = false;
	Road->HeightMode = EKestraneHeightMode::FollowGround;
	Road->RouteSettings = Settings;
	if (Road->Spline)
	{
		Road->Spline->SetSplinePoints({ Start, End }, ESplineCoordinateSpace::World, true);
	}
	Road->FinishSpawning(SpawnTransform);
	Road->RouteBetween(Start, End);
	return Road;
}

bool UKestraneLibrary::FindRoute(UObject* WorldContextObject, FVector Start, FVector End, FKestraneRouteSettings Settings, FKestraneRoute& OutRoute)
{
	UWorld* const World = GetContextWorld(WorldContextObject);
	if (!World)
	{
		OutRoute = FKestraneRoute();
		return false;
	}
	return FindTerrainRoute(World, Start, End, Settings, OutRoute);
}
