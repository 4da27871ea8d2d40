/*
 * Rebuilds a road actor from its spline and profile, in one pass that first removes everything
 * generated before. The order matters: the cross-section and budget come before the path, and the
 * path's samples before the meshes and the report. The junctions at its ends are rebuilt after the
 * road itself, and also once it is destroyed.
 */
#include "Road/KestraneRoad.h"

#include "Common/KestraneDestroyComponents.h"
#include "Common/KestraneLog.h"
#include "Components/DecalComponent.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Junctions/KestraneJunction.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** Length of a new road's spline along +X, cm. */
	constexpr float DefaultSplineLength = 4000.0f;
}

AKestraneRoad::AKestraneRoad()
{
	Spline = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
	SetRootComponent(Spline);
	Spline->SetSplinePoints({ FVector::ZeroVector, FVector(DefaultSplineLength, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
	Spline->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void AKestraneRoad::BeginPlay()
{
	// Comes before the base call, so the BeginPlay event already finds a built road. One that
	// OnConstruction has built is not built again.
	if (!bBuilt)
	{
		Rebuild();
	}
	Super::BeginPlay();
}

void AKestraneRoad::OnConstruction(const FTransform& Transform)
{
	Rebuild();
}

void AKestraneRoad::Destroyed()
{
	// Kept in locals, so the calls after the base class has run do not depend on the fields still
	// being set.
	AKestraneJunction* const OldStart = StartJunction;
	AKestraneJunction* const OldEnd = EndJunction;
	Super::Destroyed();
	RebuildJunction(OldStart);
	RebuildJunction(OldEnd);
}

void AKestraneRoad::RebuildRoad()
{
	Rebuild();
}

void AKestraneRoad::Rebuild()
{
	// The junction rebuilds and OnRebuilt below run while bRebuilding is still set, so a call from
	// them back into this road returns here instead of recursing. Any early return added after the
	// flag is set must clear it, or the road never rebuilds again.
	if (bRebuilding || HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	if (!Spline)
	{
		UE_LOG(LogKestrane, Warning, TEXT("%s: not rebuilt: the road has no spline"), *GetName());
		return;
	}
	bRebuilding = true;

	UKestraneProfile* const ActiveProfile = Profile ? Profile : GetFallbackProfile();
	ClearGenerated();
	FillCrossSection(*ActiveProfile);
	BuildPath(*ActiveProfile);
	BuildGroundShape(*ActiveProfile);
	NoteShapeChanged();
	// One segment needs two samples. With fewer, the road stays empty, but the report, the
	// junctions and the listeners still get their turn.
	if (Samples.Num() >= 2)
	{
		BuildChunks(*ActiveProfile);
		BuildBridgePiers(*ActiveProfile);
		if (bDecoration)
		{
			BuildDecoration(*ActiveProfile);
		}
		if (bDecals)
		{
			BuildDecals(*ActiveProfile);
		}
	}

	bBuilt = true;
	WriteBuildReport();

	// A junction at both ends is rebuilt twice: each end may have changed its arm.
	RebuildJunction(StartJunction);
	RebuildJunction(EndJunction);

	// Told last, so listeners find the road, its report and its junctions already rebuilt.
	NotifyGroundChanged();
	OnRebuilt.Broadcast(this);
	bRebuilding = false;
}

void AKestraneRoad::FillCrossSection(const UKestraneProfile& ActiveProfile)
{
	// The budget starts over and the old problem is dropped on each rebuild, so an earlier refusal
	// does not outlast a corrected profile. Every step that draws on the budget has to come after
	// this.
	Budget.Start(TriangleBudget, InstanceBudget);
	BuildProblem.Reset();
	// Every part makes at least two triangles per path segment, so a side of a billion lanes is
	// refused before its part list is built; BuildPath then builds no path.
	if (Budget.Fits(EKestraneBudget::Triangles, 2 * (ActiveProfile.GetMaxPartCount(true) + ActiveProfile.GetMaxPartCount(false))))
	{
		CrossSection.Fill(ActiveProfile);
	}
	else
	{
		CrossSection = FKestraneCrossSection();
		BuildProblem = TEXT("Not built: the cross-section alone is ") + Budget.Describe();
	}
}

void AKestraneRoad::ClearGenerated()
{
	// A new list of generated components must be cleared here too, or its old components outlive
	// the rebuild.
	KestraneDestroyComponents(ChunkMeshes);
	KestraneDestroyComponents(BakedComponents);
	KestraneDestroyComponents(DecorationComponents);
	KestraneDestroyComponents(DecalComponents);
	KestraneDestroyComponents(WireMeshes);
	WireCount = 0;
}

void AKestraneRoad::WriteBuildReport()
{
	// Must come first, as both warnings print the text it writes. A normal build logs nothing.
	WriteBuildText();
	if (!BuildProblem.IsEmpty() || Budget.IsExceeded())
	{
		UE_LOG(LogKestrane, Warning, TEXT("%s: %s"), *GetName(), *BuildInfo);
	}
	else if (Samples.Num() < 2)
	{
		UE_LOG(LogKestrane, Warning, TEXT("%s: built no geometry: %s (spline %d points, %.0f cm from %.0f to %.0f cm)"), *GetName(), *BuildInfo,
			Spline ? Spline->GetNumberOfSplinePoints() : 0, Spline ? Spline->GetSplineLength() : 0.0f, StartDistance, EndDistance);
	}
}

void AKestraneRoad::WriteBuildText()
{
	// Checked before the sample count: a refused cross-section leaves no path either, and would
	// otherwise be reported as too short.
	if (!BuildProblem.IsEmpty())
	{
		BuildInfo = BuildProblem;
		return;
	}
	if (Samples.Num() < 2)
	{
		BuildInfo = TEXT("Too short to build (the junctions take up the whole spline)");
		return;
	}

	// Distances are in cm, so a path from 500 to 13000 is reported as 125 m.
	const double LengthMetres = (Samples.Last().Distance - Samples[0].Distance) * 0.01;
	// ChunkMeshes holds a marking component beside each chunk's surface, so it counts components,
	// not chunks: the chunks are the path's pieces between its breaks.
	const int32 BuiltChunks = ChunkMeshes.Num() > 0 ? ChunkBreaks.Num() + 1 : 0;
	const int32 Chunks = FMath::Max(BuiltChunks, BakedComponents.Num());
	BuildInfo = FString::Printf(TEXT("%.0f m, %d chunks, %d triangles, %d decoration items, %d bridges"),
		LengthMetres, Chunks, TriangleCount, GetDecorationCount(), BridgeSpans.Num());

	if (SelfCrossings.Num() > 0)
	{
		BuildInfo += FString::Printf(TEXT(" | crosses itself %d times: add a junction there or raise one part for a bridge"), SelfCrossings.Num());
	}
	if (BakedMeshes.Num() > 0)
	{
		BuildInfo += TEXT(" | baked: press Unbake to see spline changes");
	}
	if (Budget.IsExceeded())
	{
		BuildInfo += TEXT(" | ") + Budget.Describe();
	}
}

// Serves Rebuild and Destroyed alike: an end without a junction is skipped, and so is a junction
// that is itself being destroyed.
void AKestraneRoad::RebuildJunction(AKestraneJunction* Junction)
{
	if (Junction && !Junction->IsActorBeingDestroyed())
	{
		Junction->Rebuild();
	}
}
