#pragma once

// What a road rebuild checks before it builds: geometry it cannot build soundly (non-finite, or
// so far out that single precision no longer moves a sample) and how many triangles a chunk may
// make, so the rebuild's budget is asked before anything is allocated.

#include "CoreMinimal.h"
#include "Road/KestranePathSample.h"

class USplineComponent;
class UKestraneProfile;
struct FKestraneCrossSection;
struct FKestraneMarking;

namespace KestraneBuildChecks
{
	/**
	 * Coordinates, tangents and widths beyond this are not built, cm (1,000 km, fifty times the
	 * engine's world): there a float's step is 8 cm and grows, so sampling would stand still.
	 */
	inline constexpr float MaxGeometryExtent = 1.0e8f;

	/** "" when every spline point's world location and tangents are finite and within MaxGeometryExtent, else why the road is not built. */
	FString FindBadSpline(const USplineComponent& Spline);

	/** "" when every sample's location, frame, scales, bank and ground height are finite and the location lies within MaxGeometryExtent, else why the road is not built. */
	FString FindBadPath(const TArray<FKestranePathSample>& Samples);

	/** "" when every part's width and heights are finite and each side stays within MaxGeometryExtent at the path's widest sample, else why the road is not built. */
	FString FindBadCrossSection(const FKestraneCrossSection& CrossSection, const TArray<FKestranePathSample>& Samples);

	/**
	 * At least as many triangles as one chunk over samples First..Last can make: span strips,
	 * skirts and deck undersides, NumCaps rounded caps, edge blend, the markings' strips (every
	 * dash a strip of its own) and the extrusions' sweeps and caps. Counted from the numbers of
	 * parts, markings and shape points alone, never by building; degenerate triangles the builder
	 * drops are counted too, so a plain road's estimate is somewhat above what it makes.
	 */
	int64 EstimateChunkTriangles(const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, const FKestraneCrossSection& CrossSection,
		const TArray<FKestraneMarking>& Markings, const UKestraneProfile& Profile, int32 NumCaps);

	/** Triangles one wire makes: a three-sided tube of eight rings' segments. */
	inline constexpr int64 TrianglesPerWire = 48;
}
