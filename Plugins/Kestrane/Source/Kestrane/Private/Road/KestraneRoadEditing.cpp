#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Editor/KestraneEditorHooks.h"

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
		if (Found[Index])
		{
			const FVector Dropped(Locations[Index].X, Locations[Index].Y, Heights[Index] + HeightOffset);
			Spline->SetLocationAtSplinePoint(Index, Dropped, ESplineCoordinateSpace::World, false);
		}
	}
	Spline->UpdateSpline();
	Rebuild();
}

void AKestraneRoad::BakeToStaticMeshes()
{
	FKestraneEditorHooks::SendCommand(this, TEXT("Bake"));
}

void AKestraneRoad::Unbake()
{
	BakedMeshes.Empty();
	Rebuild();
}

void AKestraneRoad::SetSurfaceMaterial(UMaterialInterface* NewMaterial)
{
	SurfaceMaterialOverride = NewMaterial;
	Rebuild();
}
