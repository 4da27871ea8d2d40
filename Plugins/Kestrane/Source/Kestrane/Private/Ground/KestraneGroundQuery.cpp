#include "Ground/KestraneGroundQuery.h"

#include "CollisionQueryParams.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Editor/KestraneEditorHooks.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "Ground/KestraneGroundTargets.h"
#include "OutsideTerrain/KestraneBrackenfold.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** Ground traces run between these heights, cm: far beyond any terrain. */
	constexpr float TraceTop = 2000000.0f;
	constexpr float TraceBottom = -2000000.0f;
	/** Traces per point: instanced meshes stacked deeper than this hide the ground. */
	constexpr int32 MaxGroundTraces = 6;

	/** The sources a batch asks, collected once per batch. */
	struct FGroundSources
	{
		TArray<AActor*> Targets;
		TArray<AActor*> Terrains;
		/** Knows the shapers: roads and junctions never block their own ground traces. */
		const UKestraneWorldRegistry* Registry = nullptr;
	};

	FGroundSources CollectSources(UWorld& World)
	{
		FGroundSources Sources;
		FindBrackenfoldTerrains(&World, Sources.Terrains);
		FindGroundTargets(&World, Sources.Targets);
		Sources.Registry = UKestraneWorldRegistry::Get(&World);
		return Sources;
	}

	bool AskGroundTargets(const FGroundSources& Sources, const FVector& Location, float& OutHeight)
	{
		for (AActor* Target : Sources.Targets)
		{
			if (IKestraneGroundTarget::Execute_GetKestraneGroundHeight(Target, Location, OutHeight))
			{
				return true;
			}
		}
		return false;
	}

	bool AskOutsideTerrains(const FGroundSources& Sources, const FVector& Location, float& OutHeight)
	{
		static const FName GetHeightAtName(TEXT("GetHeightAt"));
		for (AActor* Terrain : Sources.Terrains)
		{
			double Height = 0.0;
			if (CallBrackenfoldQuery(Terrain, GetHeightAtName, &Location, Height))
			{
				OutHeight = static_cast<float>(Height);
				return true;
			}
		}
		return false;
	}

	/** Labels the plug-in's ground traces for debugging; made once, on first use. */
	FName GetGroundTraceTag()
	{
		static const FName TraceTag(TEXT("KestraneGround"));
		return TraceTag;
	}

	bool AllFound(const TArray<bool>& Found)
	{
		for (const bool bFound : Found)
		{
			if (!bFound)
			{
				return false;
			}
		}
		return true;
	}

	/** Sizes Heights and Found to Count, keeping existing entries and adding 0 and false. */
	void SizeResults(int32 Count, TArray<float>& Heights, TArray<bool>& Found)
	{
		Heights.SetNumZeroed(Count);
		Found.SetNumZeroed(Count);
	}
}

namespace
{
	/**
	 * The ground trace. An actor that PassThrough accepts is ignored once met and the trace
	 * repeated, which gives the same hit as ignoring all such actors from the start but costs
	 * nothing for those the line never meets; such passes do not count against MaxGroundTraces.
	 */
	bool TraceGroundThrough(UWorld& World, const FVector2D& Point, float& OutHeight, FCollisionQueryParams& Params, TFunctionRef<bool(const AActor&)> PassThrough)
	{
		const FCollisionObjectQueryParams ObjectParams(ECC_WorldStatic);
		const FVector Start(Point.X, Point.Y, TraceTop);
		const FVector End(Point.X, Point.Y, TraceBottom);
		int32 Traces = 0;
		while (Traces < MaxGroundTraces)
		{
			FHitResult Hit;
			if (!World.LineTraceSingleByObjectType(Hit, Start, End, ObjectParams, Params))
			{
				return false;
			}
			const AActor* const HitActor = Hit.GetActor();
			if (HitActor && PassThrough(*HitActor))
			{
				Params.AddIgnoredActor(HitActor);
				continue;
			}
			++Traces;
			UPrimitiveComponent* Component = Hit.GetComponent();
			if (Cast<UInstancedStaticMeshComponent>(Component))
			{
				Params.AddIgnoredComponent(Component);
				continue;
			}
			OutHeight = Hit.ImpactPoint.Z;
			return true;
		}
		return false;
	}

	bool TraceGroundPastShapers(UWorld& World, const FVector2D& Point, float& OutHeight, const UKestraneWorldRegistry* Registry)
	{
		FCollisionQueryParams Params(GetGroundTraceTag(), true);
		return TraceGroundThrough(World, Point, OutHeight, Params, [Registry](const AActor& Actor) { return Registry && Registry->IsListedShaper(&Actor); });
	}
}

void QueryGroundHeights(UWorld* World, const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)
{
	SizeResults(Points.Num(), Heights, Found);
	if (!World || Points.Num() == 0)
	{
		return;
	}
	if (!World->IsGameWorld() && FKestraneEditorHooks::GroundHeightHook)
	{
		FKestraneEditorHooks::GroundHeightHook(World, Points, Heights, Found);
		// The hook may have resized the arrays; every later step indexes them by point.
		SizeResults(Points.Num(), Heights, Found);
	}
	if (AllFound(Found))
	{
		return;
	}

	const FGroundSources Sources = CollectSources(*World);
	for (int32 Index = 0; Index < Points.Num(); ++Index)
	{
		if (Found[Index])
		{
			continue;
		}
		const FVector2D& Point = Points[Index];
		const FVector Location(Point.X, Point.Y, 0.0f);
		float Height = 0.0f;
		if (AskGroundTargets(Sources, Location, Height) || AskOutsideTerrains(Sources, Location, Height) || TraceGroundPastShapers(*World, Point, Height, Sources.Registry))
		{
			Heights[Index] = Height;
			Found[Index] = true;
		}
	}
}

bool TraceGround(UWorld* World, const FVector2D& Point, float& OutHeight, const TArray<AActor*>& IgnoreActors)
{
	if (!World)
	{
		return false;
	}
	FCollisionQueryParams Params(GetGroundTraceTag(), true);
	Params.AddIgnoredActors(IgnoreActors);
	return TraceGroundThrough(*World, Point, OutHeight, Params, [](const AActor&) { return false; });
}

bool HasGround(const UWorld* World)
{
	TArray<AActor*> Actors;
	FindBrackenfoldTerrains(World, Actors);
	if (Actors.Num() > 0)
	{
		return true;
	}
	FindGroundTargets(World, Actors);
	return Actors.Num() > 0;
}

float GetWaterLevel(const UWorld* World)
{
	static const FName GetSeaLevelName(TEXT("GetSeaLevel"));
	TArray<AActor*> Terrains;
	FindBrackenfoldTerrains(World, Terrains);
	for (AActor* Terrain : Terrains)
	{
		double SeaLevel = 0.0;
		if (CallBrackenfoldQuery(Terrain, GetSeaLevelName, nullptr, SeaLevel))
		{
			return static_cast<float>(SeaLevel);
		}
	}
	return NoWaterLevel;
}
