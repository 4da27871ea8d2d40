// Junctions where a road crosses other roads at about its height: the library's
// CreateJunctionsAtCrossings.

#include "Library/KestraneLibrary.h"

#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "Junctions/KestraneJunction.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

#include <limits>

namespace
{
	/** Surface samples along a road are at most this far apart, cm. */
	constexpr float CrossingSampleSpacing = 200.0f;

	/** No road is sampled more finely than this many segments. */
	constexpr int32 MaxCrossingSegments = 20000;

	/** Segments whose XY spans have a cross product below this (cm^2) are parallel: they never cross. */
	constexpr double ParallelCross = 0.001;

	/** A crossing this close to either road's end is left alone, cm. */
	constexpr double MinCrossingEndDistance = 1000.0;

	/** Junctions along the road stand at least this far apart, cm. */
	constexpr float MinJunctionSpacing = 2000.0f;

	/** The reach a crossing junction splits the two roads with, cm. */
	constexpr float CrossingSnapDistance = 600.0f;

	/** One place where the road meets another. */
	struct FKestraneCrossing
	{
		/** Along the given road, cm. */
		float Distance = 0.0f;
		/** Where they meet: the mean of the two roads' points, in X and Y and in height. */
		FVector Location = FVector::ZeroVector;
	};

	/** A road's centre-line surface points and their distances along it. */
	struct FKestraneRoadSamples
	{
		TArray<FVector> Points;
		TArray<double> Distances;
		double Length = 0.0;
		FBox2D Bounds = FBox2D(ForceInit);
	};

	bool TakesPartInCrossings(const AKestraneRoad& Road)
	{
		return Road.Spline && !Road.Spline->IsClosedLoop() && Road.GetProfileOrDefault()->Ground.Mode != EKestraneGroundMode::Channel;
	}

	/** n + 1 surface points at equal steps over the spline's length, n = ceil(L / 200) clamped to [1, 20000]. */
	FKestraneRoadSamples SampleRoadForCrossings(const AKestraneRoad& Road)
	{
		FKestraneRoadSamples Samples;
		Samples.Length = Road.Spline->GetSplineLength();
		const int32 Segments = FMath::Clamp(FMath::CeilToInt(static_cast<float>(Samples.Length / CrossingSampleSpacing)), 1, MaxCrossingSegments);
		Samples.Points.Reserve(Segments + 1);
		Samples.Distances.Reserve(Segments + 1);
		for (int32 Index = 0; Index <= Segments; ++Index)
		{
			const double Distance = Index * Samples.Length / Segments;
			const FVector Point = Road.GetSurfaceLocation(static_cast<float>(Distance), 0.0f);
			Samples.Points.Add(Point);
			Samples.Distances.Add(Distance);
			Samples.Bounds += FVector2D(Point.X, Point.Y);
		}
		return Samples;
	}

	double Cross2D(double AX, double AY, double BX, double BY)
	{
		return AX * BY - AY * BX;
	}

	FBox2D SegmentBounds(const FVector& From, const FVector& To)
	{
		FBox2D Box(ForceInit);
		Box += FVector2D(From.X, From.Y);
		Box += FVector2D(To.X, To.Y);
		return Box;
	}

	bool InUnitRange(double T)
	{
		return T >= 0.0 && T < 1.0;
	}

	bool AwayFromEnds(double Distance, double Length)
	{
		return Distance >= MinCrossingEndDistance && Distance <= Length - MinCrossingEndDistance;
	}

	/**
	 * Every place where a segment of A crosses a segment of B in XY, away from both roads' ends and
	 * within MaxHeightDifference in height. Segment pairs whose boxes do not meet cannot cross, so
	 * only the segments of A over B's box are tested against B's segments.
	 */
	void FindCrossings(const FKestraneRoadSamples& A, const FKestraneRoadSamples& B, float MaxHeightDifference, TArray<FKestraneCrossing>& OutCrossings)
	{
		if (!A.Bounds.Intersect(B.Bounds))
		{
			return;
		}
		for (int32 I = 1; I < A.Points.Num(); ++I)
		{
			const FVector& A0 = A.Points[I - 1];
			const FVector& A1 = A.Points[I];
			const FBox2D SegmentA = SegmentBounds(A0, A1);
			if (!SegmentA.Intersect(B.Bounds))
			{
				continue;
			}
			const double AX = double(A1.X) - A0.X;
			const double AY = double(A1.Y) - A0.Y;
			for (int32 M = 0; M + 1 < B.Points.Num(); ++M)
			{
				const FVector& B0 = B.Points[M];
				const FVector& B1 = B.Points[M + 1];
				if (!SegmentA.Intersect(SegmentBounds(B0, B1)))
				{
					continue;
				}
				const double BX = double(B1.X) - B0.X;
				const double BY = double(B1.Y) - B0.Y;
				const double C = Cross2D(AX, AY, BX, BY);
				if (FMath::Abs(C) < ParallelCross)
				{
					continue;
				}
				const double OX = double(B0.X) - A0.X;
				const double OY = double(B0.Y) - A0.Y;
				const double TA = Cross2D(OX, OY, BX, BY) / C;
				const double TB = Cross2D(OX, OY, AX, AY) / C;
				if (!InUnitRange(TA) || !InUnitRange(TB))
				{
					continue;
				}
				const double DistanceA = FMath::Lerp(A.Distances[I - 1], A.Distances[I], TA);
				const double DistanceB = FMath::Lerp(B.Distances[M], B.Distances[M + 1], TB);
				if (!AwayFromEnds(DistanceA, A.Length) || !AwayFromEnds(DistanceB, B.Length))
				{
					continue;
				}
				const double HeightA = FMath::Lerp(double(A0.Z), double(A1.Z), TA);
				const double HeightB = FMath::Lerp(double(B0.Z), double(B1.Z), TB);
				if (FMath::Abs(HeightA - HeightB) > MaxHeightDifference)
				{
					continue;
				}
				FKestraneCrossing& Crossing = OutCrossings.AddDefaulted_GetRef();
				Crossing.Distance = static_cast<float>(DistanceA);
				Crossing.Location = FVector(
					static_cast<float>((A0.X + TA * AX + B0.X + TB * BX) / 2.0),
					static_cast<float>((A0.Y + TA * AY + B0.Y + TB * BY) / 2.0),
					static_cast<float>((HeightA + HeightB) / 2.0));
			}
		}
	}
}

TArray<AKestraneJunction*> UKestraneLibrary::CreateJunctionsAtCrossings(AKestraneRoad* Road, float MaxHeightDifference)
{
	TArray<AKestraneJunction*> Junctions;
	UWorld* const World = Road ? Road->GetWorld() : nullptr;
	const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World);
	if (!Registry || !TakesPartInCrossings(*Road))
	{
		return Junctions;
	}

	const FKestraneRoadSamples RoadSamples = SampleRoadForCrossings(*Road);
	TArray<FKestraneCrossing> Crossings;
	TArray<AKestraneRoad*> Others;
	Registry->GetRoads(Others);
	for (const AKestraneRoad* Other : Others)
	{
		if (Other != Road && TakesPartInCrossings(*Other))
		{
			FindCrossings(RoadSamples, SampleRoadForCrossings(*Other), MaxHeightDifference, Crossings);
		}
	}

	// Farthest along the road first, so that splitting the road at one junction leaves the
	// distances of the ones still to come as they were. Stable: equal distances keep their order.
	Crossings.StableSort([](const FKestraneCrossing& A, const FKestraneCrossing& B) { return A.Distance > B.Distance; });

	float Last = std::numeric_limits<float>::max();
	for (const FKestraneCrossing& Crossing : Crossings)
	{
		if (Last - Crossing.Distance < MinJunctionSpacing)
		{
			continue;
		}
		Last = Crossing.Distance;
		AKestraneJunction* const Junction = World->SpawnActor<AKestraneJunction>(Crossing.Location, FRotator::ZeroRotator);
		if (!Junction)
		{
			continue;
		}
		Junction->SnapDistance = CrossingSnapDistance;
		// The first split takes the nearer of the two roads, the second the other one.
		const bool bSplitFirst = Junction->SplitNearestRoad() != nullptr;
		const bool bSplitSecond = Junction->SplitNearestRoad() != nullptr;
		if (!bSplitFirst && !bSplitSecond)
		{
			// The split's own reach and end tests turned both roads down: no junction joins them.
			Junction->Destroy();
			continue;
		}
		Junction->RebuildWithRoads();
		Junctions.Add(Junction);
	}
	return Junctions;
}
