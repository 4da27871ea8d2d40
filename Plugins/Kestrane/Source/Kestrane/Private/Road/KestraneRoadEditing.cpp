/*
 * Carries out edits to a road: each changes the spline, the junction links, the baked meshes or
 * the surface material in place, then calls Rebuild so the result follows. Creating junctions and
 * baking are instead handed on, to the library and the editor hooks, with no rebuild here.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Editor/KestraneEditorHooks.h"
#include "Junctions/KestraneJunction.h"
#include "Library/KestraneLibrary.h"
#include "World/KestraneWorldRegistry.h"

#include <limits>

namespace
{
	/** How far above or below this road the editor action still joins another road, cm. */
	constexpr float CrossingHeightTolerance = 300.0f;

	/** The junction nearest to Point in X and Y that is closer than its own SnapDistance; the first of equals; none out of reach. */
	AKestraneJunction* FindJunctionInReach(const TArray<AKestraneJunction*>& Junctions, const FVector& Point)
	{
		AKestraneJunction* Nearest = nullptr;
		double NearestDistance = std::numeric_limits<double>::infinity();
		for (AKestraneJunction* Junction : Junctions)
		{
			const double Distance = FVector::Dist2D(Junction->GetActorLocation(), Point);
			// Reach is each junction's own: one 300 away with a SnapDistance of 200 is passed over
			// for one 800 away with 1000.
			if (Distance < Junction->SnapDistance && Distance < NearestDistance)
			{
				Nearest = Junction;
				NearestDistance = Distance;
			}
		}
		return Nearest;
	}
}

void AKestraneRoad::DropPointsToGround()
{
	if (!Spline)
	{
		return;
	}
	const int32 PointCount = Spline->GetNumberOfSplinePoints();
	TArray<FVector> Locations;
	TArray<FVector2D> Points;
	Locations.Reserve(PointCount);
	Points.Reserve(PointCount);
	for (int32 Index = 0; Index < PointCount; ++Index)
	{
		const FVector Location = Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
		Locations.Add(Location);
		Points.Add(FVector2D(Location.X, Location.Y));
	}
	TArray<float> Heights;
	TArray<bool> Found;
	QueryGround(Points, Heights, Found);

	for (int32 Index = 0; Index < PointCount; ++Index)
	{
		// Points without ground keep their height; ground at 1200 with a HeightOffset of 5 puts a
		// point at 1205.
		if (Found[Index])
		{
			const FVector Dropped(Locations[Index].X, Locations[Index].Y, Heights[Index] + HeightOffset);
			// False defers the spline's recalculation, so the single UpdateSpline after the loop
			// must stay.
			Spline->SetLocationAtSplinePoint(Index, Dropped, ESplineCoordinateSpace::World, false);
		}
	}
	Spline->UpdateSpline();
	Rebuild();
}

void AKestraneRoad::SnapEndsToJunctions()
{
	const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetWorld());
	if (!Registry || !Spline)
	{
		return;
	}
	TArray<AKestraneJunction*> Junctions;
	Registry->GetJunctions(Junctions);
	for (const bool bStart : { true, false })
	{
		// A reference to the member itself, so the assignment below links the road; an end already
		// linked is left alone.
		AKestraneJunction*& EndJunctionRef = bStart ? StartJunction : EndJunction;
		if (EndJunctionRef)
		{
			continue;
		}
		AKestraneJunction* const Junction = FindJunctionInReach(Junctions, GetEndLocation(bStart));
		if (Junction)
		{
			EndJunctionRef = Junction;
			const int32 PointIndex = bStart ? 0 : Spline->GetNumberOfSplinePoints() - 1;
			Spline->SetLocationAtSplinePoint(PointIndex, Junction->GetActorLocation(), ESplineCoordinateSpace::World);
		}
	}
	Rebuild();
}

void AKestraneRoad::CreateJunctionsAtCrossings()
{
	UKestraneLibrary::CreateJunctionsAtCrossings(this, CrossingHeightTolerance);
}

void AKestraneRoad::BakeToStaticMeshes()
{
	FKestraneEditorHooks::SendCommand(this, TEXT("Bake"));
}

void AKestraneRoad::Unbake()
{
	// With no baked mesh left, BuildChunks generates chunks again.
	BakedMeshes.Empty();
	Rebuild();
}

void AKestraneRoad::SetSurfaceMaterial(UMaterialInterface* NewMaterial)
{
	// Reaches generated surfaces through GetSurfaceInputs; while baked meshes are shown,
	// BuildChunks returns before using it.
	SurfaceMaterialOverride = NewMaterial;
	Rebuild();
}
