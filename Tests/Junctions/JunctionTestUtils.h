#pragma once

// A world with one junction and straight roads meeting it, and ways to read what it built.

#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "RoadChunkTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

class FJunctionWorldTest : public FGameWorldTest
{
protected:
	/** The unit XY direction at an angle in degrees from +X towards +Y. */
	static FVector DirectionAt(float Degrees)
	{
		const double Radians = Degrees * 3.14159265358979323846 / 180.0;
		return FVector(static_cast<float>(std::cos(Radians)), static_cast<float>(std::sin(Radians)), 0.0f);
	}

	/**
	 * A straight road of Length between the junction centre and the point out at Degrees: starting at
	 * the junction (bAtStart) or ending there. Built once; RebuildWithRoads brings every trim up to date.
	 */
	AKestraneRoad* AddArm(AKestraneJunction* Junction, float Degrees, UKestraneProfile* Profile = nullptr, bool bAtStart = true, float Length = 6000.0f)
	{
		const FVector Centre = Junction->GetActorLocation();
		const FVector Outer = Centre + DirectionAt(Degrees) * Length;
		return AddRoad(Junction, bAtStart ? Centre : Outer, bAtStart ? Outer : Centre, Profile, bAtStart);
	}

	AKestraneRoad* AddRoad(AKestraneJunction* Junction, const FVector& From, const FVector& To, UKestraneProfile* Profile, bool bAtStart)
	{
		return AddPolyline(Junction, { From, To }, Profile, bAtStart);
	}

	AKestraneRoad* AddPolyline(AKestraneJunction* Junction, const TArray<FVector>& Points, UKestraneProfile* Profile, bool bAtStart)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->HeightMode = EKestraneHeightMode::Spline;
		Road->Profile = Profile;
		Road->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World);
		(bAtStart ? Road->StartJunction : Road->EndJunction) = Junction;
		Road->Rebuild();
		return Road;
	}

	/** The default profile (one 350 cm lane, a 50 cm shoulder and a 100 cm verge per side) with a material per kind and a marking material. */
	static UKestraneProfile* NewProfile()
	{
		using KestraneChunkTest::NewMaterial;
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->SurfaceMaterial = NewMaterial(TEXT("Surface"));
		Profile->ShoulderMaterial = NewMaterial(TEXT("Shoulder"));
		Profile->CurbMaterial = NewMaterial(TEXT("Curb"));
		Profile->SidewalkMaterial = NewMaterial(TEXT("Sidewalk"));
		Profile->VergeMaterial = NewMaterial(TEXT("Verge"));
		Profile->MarkingMaterial = NewMaterial(TEXT("Marking"));
		return Profile;
	}

	/** Horizontal distance of a point from the junction centre. */
	static float RadiusOf(const AKestraneJunction* Junction, const FVector& Point)
	{
		const FVector Centre = Junction->GetCentre();
		return FVector2D(Point.X - Centre.X, Point.Y - Centre.Y).Size();
	}

	static float Degrees(float Degrees)
	{
		return Degrees * (UE_PI / 180.0f);
	}
};
