#pragma once

// One text for a whole built network, to compare two builds: every road's spline points and
// built length, every junction's location and arm count, all printed exactly enough to tell
// any float apart.

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "Junctions/KestraneJunction.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"

inline FString NetworkFingerprint(const AKestraneNetwork& Network)
{
	FString Text = FString::Printf(TEXT("Seed %d\n"), Network.Seed);
	for (const AKestraneRoad* Road : Network.Roads)
	{
		Text += FString::Printf(TEXT("Road %.9g:"), Road->GetRoadLength());
		for (int32 Point = 0; Point < Road->Spline->GetNumberOfSplinePoints(); ++Point)
		{
			const FVector Location = Road->Spline->GetLocationAtSplinePoint(Point, ESplineCoordinateSpace::World);
			Text += FString::Printf(TEXT(" (%.9g %.9g %.9g)"), Location.X, Location.Y, Location.Z);
		}
		Text += TEXT("\n");
	}
	for (const AKestraneJunction* Junction : Network.Junctions)
	{
		const FVector Location = Junction->GetActorLocation();
		Text += FString::Printf(TEXT("Junction (%.9g %.9g %.9g) %d\n"), Location.X, Location.Y, Location.Z, Junction->GetArmCount());
	}
	return Text;
}
