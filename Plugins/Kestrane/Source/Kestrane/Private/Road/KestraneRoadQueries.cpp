/*
 * Answers questions about a built road, such as where its surface, lanes and nearest point lie, by
 * interpolating the path samples and reading the cross-section at that place. Distances are
 * measured along the spline, so on a road trimmed at a junction the first sample lies beyond zero.
 * Without samples, location and rotation fall back to the spline and then to the actor. The
 * searches for an exit or end point read the spline directly and need no built path. Nothing here
 * changes the road.
 */
#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Math/RotationMatrix.h"
#include "Road/KestraneCrossSectionSpan.h"
#include "Road/KestranePath.h"
#include "Road/KestranePathBlocks.h"
#include "Road/KestraneProfile.h"

#include <limits>

namespace
{
	/** Surface height of the road's cross-section at a signed offset, with the sample's scales; bridges leave the verges out as the deck does. */
	float SurfaceHeightAt(const FKestraneCrossSection& CrossSection, const FKestranePathSample& Sample, float Lateral)
	{
		return CrossSection.HeightAtOffset(Lateral, Sample.WidthScale, Sample.TaperScale, Sample.bBridge);
	}
}

FVector AKestraneRoad::GetSurfaceLocation(float Distance, float Lateral) const
{
	if (Samples.Num() > 0)
	{
		const FKestranePathSample Sample = InterpolatePath(Samples, Distance);
		return Sample.Location + Lateral * Sample.Right + SurfaceHeightAt(CrossSection, Sample, Lateral) * Sample.Up;
	}
	// With no samples there is no frame to offset from, so Lateral is ignored and the bare spline
	// point is returned.
	if (Spline)
	{
		return Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
	}
	return GetActorLocation();
}

// Measures the right side alone, so a cross-section with unequal sides reports its right half.
// Before a build the answer is the unscaled width.
float AKestraneRoad::GetHalfWidthAt(float Distance) const
{
	if (Samples.Num() > 0)
	{
		const FKestranePathSample Sample = InterpolatePath(Samples, Distance);
		return CarriagewayEdgeOffset(CrossSection, true, Sample.WidthScale, Sample.TaperScale);
	}
	return CarriagewayEdgeOffset(CrossSection, true, 1.0f, 1.0f);
}

// Lane 0 is the one nearest the centre. With surfaces from 0 to 350 and 350 to 700, lane 0 gives
// 175 and lane 1 gives 525; lanes 5 and -1 also give 525.
FVector AKestraneRoad::GetLaneCenter(int32 Lane, bool bForward, float Distance) const
{
	FKestranePathSample Sample;
	if (Samples.Num() > 0)
	{
		Sample = InterpolatePath(Samples, Distance);
	}
	// Traffic in the path's direction keeps to the right unless the profile drives on the left.
	const bool bRightSide = bForward != GetProfileOrDefault()->bLeftHandTraffic;
	TArray<FKestraneCrossSectionSpan> Spans;
	CrossSection.GetSpans(bRightSide, Sample.WidthScale, Sample.TaperScale, Sample.bBridge, Spans);

	// Stays 0, the path line itself, when the side has no surface part.
	float Centre = 0.0f;
	int32 SurfaceIndex = 0;
	for (const FKestraneCrossSectionSpan& Span : Spans)
	{
		if (Span.Kind != EKestranePartKind::Surface)
		{
			continue;
		}
		// Running on past the last lane leaves the outermost one, which also answers negative indices.
		Centre = 0.5f * (Span.InnerOffset + Span.OuterOffset);
		if (SurfaceIndex == Lane)
		{
			break;
		}
		++SurfaceIndex;
	}
	// Span offsets grow outwards on both sides, while Lateral is positive to the right, so the
	// left side is negated.
	return GetSurfaceLocation(Distance, bRightSide ? Centre : -Centre);
}

FRotator AKestraneRoad::GetRotationAtDistance(float Distance) const
{
	if (Samples.Num() > 0)
	{
		const FKestranePathSample Sample = InterpolatePath(Samples, Distance);
		// Forward is kept exactly as X, and Up only settles the roll around it.
		return FRotationMatrix::MakeFromXZ(Sample.Forward, Sample.Up).Rotator();
	}
	if (Spline)
	{
		return Spline->GetRotationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
	}
	return GetActorRotation();
}

bool AKestraneRoad::FindClosestPoint(FVector WorldLocation, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation) const
{
	return FindClosestPointWithBlocks(WorldLocation, OutDistance, OutLateral, OutSurfaceLocation, nullptr);
}

// Returns false and leaves the outputs untouched when there are fewer than two samples.
bool AKestraneRoad::FindClosestPointWithBlocks(const FVector& WorldLocation, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation, const FKestranePathBlocks* Blocks) const
{
	if (Samples.Num() < 2)
	{
		return false;
	}
	const double BestDistance = FindClosestPathDistance(Samples, WorldLocation, Blocks);
	const FKestranePathSample Sample = InterpolatePath(Samples, BestDistance);
	OutDistance = float(BestDistance);
	// Only the part along Right counts: a point 300 to the right and 50 above the path gives 300.
	OutLateral = FVector::DotProduct(WorldLocation - Sample.Location, Sample.Right);
	OutSurfaceLocation = Sample.Location + OutLateral * Sample.Right + SurfaceHeightAt(CrossSection, Sample, OutLateral) * Sample.Up;
	return true;
}

// Counts the built path, not the spline: a 10000 cm spline trimmed by 500 at both ends gives 9000.
float AKestraneRoad::GetRoadLength() const
{
	return Samples.Num() < 2 ? 0.0f : float(Samples.Last().Distance - Samples[0].Distance);
}

float AKestraneRoad::GetStartDistance() const
{
	return float(StartDistance);
}

float AKestraneRoad::GetEndDistance() const
{
	return float(EndDistance);
}

bool AKestraneRoad::IsBridgeAt(float Distance) const
{
	for (const FKestraneSpan& Span : BridgeSpans)
	{
		if (Span.Start <= Distance && Distance <= Span.End)
		{
			return true;
		}
	}
	return false;
}

TArray<FKestraneSpan> AKestraneRoad::GetBridgeSpans() const
{
	return BridgeSpans;
}

TArray<FVector> AKestraneRoad::GetSelfCrossings() const
{
	return SelfCrossings;
}

int32 AKestraneRoad::GetDecorationCount() const
{
	int32 Count = 0;
	for (const UHierarchicalInstancedStaticMeshComponent* Component : DecorationComponents)
	{
		if (Component)
		{
			Count += Component->GetInstanceCount();
		}
	}
	return Count;
}

int32 AKestraneRoad::GetWireCount() const
{
	return WireCount;
}

// The quick layout states its lane number; otherwise the surface parts of the right side are
// counted, whatever the left side holds.
int32 AKestraneRoad::GetLanesPerSide() const
{
	const UKestraneProfile* const ActiveProfile = GetProfileOrDefault();
	if (ActiveProfile->bUseQuickLayout)
	{
		return ActiveProfile->LanesPerSide;
	}
	int32 Lanes = 0;
	for (const FKestraneCrossSectionPart& Part : CrossSection.RightParts)
	{
		if (Part.Kind == EKestranePartKind::Surface)
		{
			++Lanes;
		}
	}
	return Lanes;
}

// Callers use the result without a null check, so the fallback must always exist.
const UKestraneProfile* AKestraneRoad::GetProfileOrDefault() const
{
	return Profile ? Profile : GetFallbackProfile();
}

UMaterialInterface* AKestraneRoad::GetSurfaceMaterial() const
{
	return SurfaceMaterialOverride ? SurfaceMaterialOverride : GetProfileOrDefault()->GetMaterialForKind(EKestranePartKind::Surface);
}

// Walks inwards from the chosen end in coarse steps until a point leaves the circle, then bisects
// that step. The result is measured from that end, and height is ignored. The end itself is taken
// as inside without a test.
float AKestraneRoad::FindExitDistance(const FVector& Center, float Radius, bool bFromStart) const
{
	if (!Spline)
	{
		return 0.0f;
	}
	const float Length = Spline->GetSplineLength();
	const float Step = FMath::Max(0.1f * Radius, 20.0f);
	auto IsOutside = [this, &Center, Radius, Length, bFromStart](float Along)
	{
		const FVector Point = Spline->GetLocationAtDistanceAlongSpline(bFromStart ? Along : Length - Along, ESplineCoordinateSpace::World);
		return (Point - Center).Size2D() >= Radius;
	};

	float Inside = 0.0f;
	float Outside = Step;
	for (;;)
	{
		// A circle holding the whole first half is answered short of the middle, so both ends still keep a piece.
		if (Outside > 0.5f * Length)
		{
			// With a length of 3000 and a radius of 2000 the step is 200; if all points up to 1400
			// are inside, 1600 passes the middle and the answer is 1350.
			return 0.45f * Length;
		}
		if (IsOutside(Outside))
		{
			break;
		}
		Inside = Outside;
		Outside += Step;
	}
	// Sixteen halvings shrink a step of 100 cm to about 0.0015 cm. Outside is returned, so the
	// answer is on the outer side of the border.
	for (int32 Iteration = 0; Iteration < 16; ++Iteration)
	{
		const float Middle = 0.5f * (Inside + Outside);
		if (IsOutside(Middle))
		{
			Outside = Middle;
		}
		else
		{
			Inside = Middle;
		}
	}
	return Outside;
}

// Gives the spline's own end point, before any junction trim. On a closed loop the last point is
// not the first one again.
FVector AKestraneRoad::GetEndLocation(bool bStart) const
{
	if (!Spline || Spline->GetNumberOfSplinePoints() == 0)
	{
		return GetActorLocation();
	}
	return Spline->GetLocationAtSplinePoint(bStart ? 0 : Spline->GetNumberOfSplinePoints() - 1, ESplineCoordinateSpace::World);
}
