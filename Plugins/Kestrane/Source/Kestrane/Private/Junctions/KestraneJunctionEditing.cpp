// The junction's editing actions: connecting nearby road ends, dropping onto the ground with its
// road ends, and splitting a road that passes through it.

#include "Junctions/KestraneJunction.h"

#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** A split keeps this much road on both sides of the junction, cm. */
	constexpr float MinSplitEndDistance = 1000.0f;

	/** Both halves of a split road meet the junction with tangents this long, cm. */
	constexpr float SplitTangentLength = 1500.0f;

	/** The world's open roads that have a spline, in scan order. */
	TArray<AKestraneRoad*> GetOpenRoads(const UWorld* World)
	{
		TArray<AKestraneRoad*> Roads;
		if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
		{
			Registry->GetRoads(Roads);
		}
		Roads.RemoveAll([](const AKestraneRoad* Road) { return !Road->Spline || Road->Spline->IsClosedLoop(); });
		return Roads;
	}

	void MoveEndPoint(USplineComponent& Spline, bool bAtStart, const FVector& WorldLocation)
	{
		Spline.SetLocationAtSplinePoint(bAtStart ? 0 : Spline.GetNumberOfSplinePoints() - 1, WorldLocation, ESplineCoordinateSpace::World);
	}

	TArray<FKestraneSplinePointRecord> RecordSplinePoints(const USplineComponent& Spline)
	{
		TArray<FKestraneSplinePointRecord> Records;
		const int32 PointCount = Spline.GetNumberOfSplinePoints();
		Records.Reserve(PointCount);
		for (int32 Index = 0; Index < PointCount; ++Index)
		{
			FKestraneSplinePointRecord& Record = Records.AddDefaulted_GetRef();
			Record.Location = Spline.GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
			Record.ArriveTangent = Spline.GetArriveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World);
			Record.LeaveTangent = Spline.GetLeaveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World);
			Record.Scale = Spline.GetScaleAtSplinePoint(Index);
			Record.PointType = Spline.GetSplinePointType(Index);
		}
		return Records;
	}

	/**
	 * A road spawned from a template starts with the template's saved results too. They describe
	 * what was done for the template: its bake would show the whole old road on the new half, and
	 * its applied stamps and landscape record would make the new half's next apply or restore take
	 * back the template's edits. The new half has done nothing yet.
	 */
	void ForgetTemplateResults(AKestraneRoad& Road)
	{
		Road.BakedMeshes.Empty();
		Road.AppliedStamps.Empty();
		Road.LandscapeFootprint.Empty();
		Road.AppliedGroundHash = 0;
	}
}

void AKestraneJunction::ConnectNearbyRoads()
{
	if (!GetWorld())
	{
		return;
	}
	const FVector Centre = GetActorLocation();
	for (AKestraneRoad* const Road : GetOpenRoads(GetWorld()))
	{
		for (const bool bAtStart : { true, false })
		{
			AKestraneJunction*& EndJunction = bAtStart ? Road->StartJunction : Road->EndJunction;
			if (EndJunction || FVector::Dist2D(Road->GetEndLocation(bAtStart), Centre) > SnapDistance)
			{
				continue;
			}
			EndJunction = this;
			MoveEndPoint(*Road->Spline, bAtStart, Centre);
		}
	}
	RebuildWithRoads();
}

void AKestraneJunction::SnapToGround()
{
	const FVector Centre = GetActorLocation();
	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(GetWorld(), { FVector2D(Centre.X, Centre.Y) }, Heights, Found);
	if (Found.Num() == 0 || !Found[0])
	{
		return;
	}
	SetActorLocation(FVector(Centre.X, Centre.Y, Heights[0]), false, nullptr, ETeleportType::None);
	CollectArms();
	const FVector Snapped = GetActorLocation();
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		if (AKestraneRoad* const Road = Arm.Road.Get(); Road && Road->Spline)
		{
			MoveEndPoint(*Road->Spline, Arm.bAtStart, Snapped);
		}
	}
	RebuildWithRoads();
}

void AKestraneJunction::SplitRoadThroughHere()
{
	SplitNearestRoad();
}

AKestraneRoad* AKestraneJunction::SplitNearestRoad()
{
	UWorld* const World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	const FVector Centre = GetActorLocation();

	AKestraneRoad* Chosen = nullptr;
	float ChosenKey = 0.0f;
	float ChosenOffset = 0.0f;
	for (AKestraneRoad* const Road : GetOpenRoads(World))
	{
		const USplineComponent& Spline = *Road->Spline;
		if (Spline.GetNumberOfSplinePoints() < 2)
		{
			continue;
		}
		const float Key = Spline.FindInputKeyClosestToWorldLocation(Centre);
		const float Offset = FVector::Dist2D(Spline.GetLocationAtSplineInputKey(Key, ESplineCoordinateSpace::World), Centre);
		const float Along = Spline.GetDistanceAlongSplineAtSplineInputKey(Key);
		const bool bQualifies = Offset < SnapDistance && Along > MinSplitEndDistance && Along < Spline.GetSplineLength() - MinSplitEndDistance;
		if (bQualifies && (!Chosen || Offset < ChosenOffset))
		{
			Chosen = Road;
			ChosenKey = Key;
			ChosenOffset = Offset;
		}
	}
	if (!Chosen)
	{
		return nullptr;
	}

	const USplineComponent& ChosenSpline = *Chosen->Spline;
	const TArray<FKestraneSplinePointRecord> Records = RecordSplinePoints(ChosenSpline);
	FKestraneSplinePointRecord SplitPoint;
	SplitPoint.Location = Centre;
	SplitPoint.ArriveTangent = ChosenSpline.GetDirectionAtSplineInputKey(ChosenKey, ESplineCoordinateSpace::World) * SplitTangentLength;
	SplitPoint.LeaveTangent = SplitPoint.ArriveTangent;
	SplitPoint.Scale = ChosenSpline.GetScaleAtSplineInputKey(ChosenKey);
	// The split point's tangents are its own: restored as a custom-tangent point it keeps them.
	SplitPoint.PointType = ESplinePointType::CurveCustomTangent;

	const int32 LastBefore = FMath::FloorToInt(ChosenKey);
	TArray<FKestraneSplinePointRecord> FirstPart(Records.GetData(), LastBefore + 1);
	FirstPart.Add(SplitPoint);
	TArray<FKestraneSplinePointRecord> SecondPart;
	SecondPart.Add(SplitPoint);
	SecondPart.Append(Records.GetData() + LastBefore + 1, Records.Num() - LastBefore - 1);

	// Deferred, so that the new road is first built, and begins play, as the second part alone.
	FActorSpawnParameters Parameters;
	Parameters.Template = Chosen;
	Parameters.OverrideLevel = Chosen->GetLevel();
	Parameters.bDeferConstruction = true;
	const FTransform SpawnTransform = Chosen->GetRootComponent() ? Chosen->GetActorTransform() : FTransform::Identity;
	AKestraneRoad* const NewRoad = World->SpawnActor<AKestraneRoad>(Chosen->GetClass(), SpawnTransform, Parameters);
	if (!NewRoad)
	{
		return nullptr;
	}
	ForgetTemplateResults(*NewRoad);

	RestoreSplinePoints(*Chosen->Spline, FirstPart);
	RestoreSplinePoints(*NewRoad->Spline, SecondPart);
	NewRoad->EndJunction = Chosen->EndJunction;
	NewRoad->StartJunction = this;
	NewRoad->Seed = Chosen->Seed + 1;
	Chosen->EndJunction = this;
	Chosen->CachedPathKey = 0;
	NewRoad->CachedPathKey = 0;
	NewRoad->FinishSpawning(SpawnTransform);

	Chosen->Rebuild();
	NewRoad->Rebuild();
	if (NewRoad->EndJunction)
	{
		NewRoad->EndJunction->Rebuild();
	}
	Rebuild();
	return NewRoad;
}

void AKestraneJunction::RestoreSplinePoints(USplineComponent& Spline, const TArray<FKestraneSplinePointRecord>& Records)
{
	TArray<FVector> Locations;
	Locations.Reserve(Records.Num());
	for (const FKestraneSplinePointRecord& Record : Records)
	{
		Locations.Add(Record.Location);
	}
	Spline.SetSplinePoints(Locations, ESplineCoordinateSpace::World, false);
	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		const FKestraneSplinePointRecord& Record = Records[Index];
		Spline.SetTangentsAtSplinePoint(Index, Record.ArriveTangent, Record.LeaveTangent, ESplineCoordinateSpace::World, false);
		Spline.SetSplinePointType(Index, Record.PointType, false);
		Spline.SetScaleAtSplinePoint(Index, Record.Scale, false);
	}
	Spline.UpdateSpline();
}
