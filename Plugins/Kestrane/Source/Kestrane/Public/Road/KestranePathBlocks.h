#pragma once

#include "CoreMinimal.h"

struct FKestranePathSample;

/**
 * Boxes over runs of a path's segments, so a closest-point search measures only the runs that can
 * hold the nearest point. Built from one set of samples and good for those samples only.
 */
struct KESTRANE_API FKestranePathBlocks
{
	/** Segments (sample i to i + 1) per box. */
	static constexpr int32 SegmentsPerBlock = 16;

	/** Box b holds the sample locations of segments [b * SegmentsPerBlock, (b + 1) * SegmentsPerBlock). */
	TArray<FBox> Boxes;
	/** The number of samples the boxes were built from; a search over other samples ignores them. */
	int32 NumSamples = 0;

	void Build(const TArray<FKestranePathSample>& Samples);
	void Reset();
};

/**
 * Distance along the path of the point of its polyline (3D) nearest Location: for each segment the
 * nearest point (t = dot(P - A, B - A) / |B - A|² clamped to [0, 1], 0 for a segment shorter than
 * 0.01 cm), the nearest of all, the first segment on ties. Samples holds at least two samples.
 * Blocks, when built from these samples, only lets the search skip segments: the answer is the same.
 */
KESTRANE_API double FindClosestPathDistance(const TArray<FKestranePathSample>& Samples, const FVector& Location, const FKestranePathBlocks* Blocks = nullptr);
