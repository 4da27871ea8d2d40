#include "Road/KestraneBuildChecks.h"

#include "Components/SplineComponent.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneExtrusion.h"
#include "Road/KestraneMarking.h"
#include "Road/KestraneProfile.h"

namespace
{
	using KestraneBuildChecks::MaxGeometryExtent;

	/** A rounded cap is a rim of 12 steps with its skirt; this bounds its triangles generously. */
	constexpr int64 RoundedCapTriangles = 128;

	/** The edge blend lays three strips of two triangles per segment on each side. */
	constexpr int64 EdgeBlendTrianglesPerSegment = 12;

	/** Per segment beyond the span strips: a skirt or deck side on each side and a deck underside. */
	constexpr int64 SkirtTrianglesPerSegment = 6;

	/** The dash period never falls below this, cm (as the markings draw them). */
	constexpr double MinDashPeriod = 20.0;

	bool IsFiniteVector(const FVector& V)
	{
		return !V.ContainsNaN();
	}

	bool IsWithinExtent(const FVector& V)
	{
		return IsFiniteVector(V) && FMath::Abs(V.X) <= MaxGeometryExtent && FMath::Abs(V.Y) <= MaxGeometryExtent && FMath::Abs(V.Z) <= MaxGeometryExtent;
	}

	bool IsWithinExtent(float Value)
	{
		return FMath::IsFinite(Value) && FMath::Abs(Value) <= MaxGeometryExtent;
	}

	/** The widest a side can get: its parts' widths added up, at the larger of the width scale and 1 (kinds that do not scale). */
	double SideExtent(const TArray<FKestraneCrossSectionPart>& Parts, double WidthScale)
	{
		double Sum = 0.0;
		for (const FKestraneCrossSectionPart& Part : Parts)
		{
			Sum += FMath::Abs(static_cast<double>(Part.Width));
		}
		return Sum * FMath::Max(WidthScale, 1.0);
	}

	/** The estimate as a count, saturating far below int64's end, so a huge estimate never wraps to a negative count. */
	int64 ToCount(double Value)
	{
		constexpr double Largest = 4.0e18;
		return Value >= Largest ? static_cast<int64>(Largest) : static_cast<int64>(FMath::Max(Value, 0.0));
	}
}

FString KestraneBuildChecks::FindBadSpline(const USplineComponent& Spline)
{
	for (int32 Point = 0; Point < Spline.GetNumberOfSplinePoints(); ++Point)
	{
		if (!IsWithinExtent(Spline.GetLocationAtSplinePoint(Point, ESplineCoordinateSpace::World))
			|| !IsWithinExtent(Spline.GetArriveTangentAtSplinePoint(Point, ESplineCoordinateSpace::World))
			|| !IsWithinExtent(Spline.GetLeaveTangentAtSplinePoint(Point, ESplineCoordinateSpace::World)))
		{
			return FString::Printf(TEXT("Not built: spline point %d has a location or tangent that is not finite or lies beyond 1000 km"), Point);
		}
	}
	return FString();
}

FString KestraneBuildChecks::FindBadPath(const TArray<FKestranePathSample>& Samples)
{
	for (const FKestranePathSample& Sample : Samples)
	{
		const TCHAR* Bad = nullptr;
		if (!IsWithinExtent(Sample.Location))
		{
			Bad = TEXT("location");
		}
		else if (!IsFiniteVector(Sample.Forward) || !IsFiniteVector(Sample.Right) || !IsFiniteVector(Sample.Up))
		{
			Bad = TEXT("direction");
		}
		else if (!FMath::IsFinite(Sample.WidthScale) || !FMath::IsFinite(Sample.TaperScale))
		{
			Bad = TEXT("width");
		}
		else if (!FMath::IsFinite(Sample.Bank) || !FMath::IsFinite(Sample.GroundZ))
		{
			Bad = TEXT("bank or ground height");
		}
		if (Bad)
		{
			return FString::Printf(TEXT("Not built: the path's %s is not finite or beyond 1000 km at %.0f cm along the spline (WidthMultiplier, HeightOffset, the spline and the road's transform)"),
				Bad, Sample.Distance);
		}
	}
	return FString();
}

FString KestraneBuildChecks::FindBadCrossSection(const FKestraneCrossSection& CrossSection, const TArray<FKestranePathSample>& Samples)
{
	double WidestScale = 1.0;
	for (const FKestranePathSample& Sample : Samples)
	{
		WidestScale = FMath::Max(WidestScale, static_cast<double>(Sample.WidthScale) * FMath::Max(Sample.TaperScale, 1.0f));
	}
	for (const bool bRight : { true, false })
	{
		const TArray<FKestraneCrossSectionPart>& Parts = CrossSection.GetParts(bRight);
		for (const FKestraneCrossSectionPart& Part : Parts)
		{
			if (!IsWithinExtent(Part.Width) || !IsWithinExtent(Part.InnerHeight) || !IsWithinExtent(Part.OuterHeight))
			{
				return FString::Printf(TEXT("Not built: part %s on the %s has a width or height that is not finite or beyond 1000 km"),
					*Part.Name.ToString(), bRight ? TEXT("right") : TEXT("left"));
			}
		}
		if (SideExtent(Parts, WidestScale) > MaxGeometryExtent)
		{
			return FString::Printf(TEXT("Not built: the %s side is wider than 1000 km (its parts' widths times WidthMultiplier)"), bRight ? TEXT("right") : TEXT("left"));
		}
	}
	return FString();
}

int64 KestraneBuildChecks::EstimateChunkTriangles(const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, const FKestraneCrossSection& CrossSection,
	const TArray<FKestraneMarking>& Markings, const UKestraneProfile& Profile, int32 NumCaps)
{
	if (First < 0 || First >= Last || Last >= Samples.Num())
	{
		return 0;
	}
	const double NumSamples = Last - First + 1;
	const double Segments = NumSamples - 1.0;
	const double Length = Samples[Last].Distance - Samples[First].Distance;

	// Runs of one bridge state: each is swept separately and may add its own cap and slice ends.
	double Runs = 0.0;
	for (int32 RunStart = First; RunStart < Last; ++Runs)
	{
		RunStart = KestraneChunk::FindBridgeRun(Samples, RunStart, Last).Last;
	}

	const double Parts = static_cast<double>(CrossSection.RightParts.Num()) + CrossSection.LeftParts.Num();
	const bool bEdgeBlend = Profile.EdgeBlendMaterial != nullptr;
	double Triangles = Segments * (2.0 * Parts + SkirtTrianglesPerSegment + (bEdgeBlend ? EdgeBlendTrianglesPerSegment : 0)) + NumCaps * RoundedCapTriangles;

	for (const FKestraneMarking& Marking : Markings)
	{
		if (!Marking.Material)
		{
			continue;
		}
		const double Passes = Marking.bMirror ? 2.0 : 1.0;
		// Every interval is a strip over the samples inside it plus its two interpolated ends.
		const double Period = FMath::Max(static_cast<double>(Marking.DashLength) + Marking.GapLength, MinDashPeriod);
		const double Intervals = Marking.bDashed ? (FMath::IsFinite(Period) ? Length / Period + 2.0 : 1.0) : 1.0;
		Triangles += Passes * 2.0 * (NumSamples + 2.0 * Intervals);
	}

	for (const FKestraneExtrusion& Extrusion : Profile.Extrusions)
	{
		const double Points = Extrusion.Shape.Num();
		if (!Extrusion.bEnabled || Points < 2.0)
		{
			continue;
		}
		const double Sides = Extrusion.bBothSides ? 2.0 : 1.0;
		const double Faces = Extrusion.bClosed ? Points : 2.0 * (Points - 1.0);
		// A stretch per run, each over its samples and two interpolated ends; closed shapes cap both ends.
		const double StretchSamples = NumSamples + 3.0 * Runs;
		const double Caps = Extrusion.bClosed ? 2.0 * Runs * Points : 0.0;
		Triangles += Sides * (Faces * 2.0 * StretchSamples + Caps);
	}
	return ToCount(Triangles);
}
