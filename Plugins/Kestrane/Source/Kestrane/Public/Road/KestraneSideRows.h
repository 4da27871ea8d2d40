#pragma once

#include "CoreMinimal.h"
#include "Road/KestraneCrossSectionSpan.h"

/**
 * One side of a run of path samples, as the span strips and the skirt read it: the spans of every
 * sample and their boundary points. Plain data: KestraneSurface::GatherSideRows fills it for a
 * road; another caller (a junction corner) may fill Spans and Points itself and hand it on.
 */
struct FKestraneSideRows
{
	/** +1 right, -1 left. */
	float SideSign = 1.0f;
	/** Samples of the run. */
	int32 NumSamples = 0;
	/** Spans per sample; 0 builds nothing. */
	int32 NumSpans = 0;
	/** NumSpans spans per sample, sample after sample. */
	TArray<FKestraneCrossSectionSpan> Spans;
	/** NumSpans + 1 boundary points per sample (heights not applied): the first span's inner edge, then each span's outer edge. */
	TArray<FVector> Points;
	/** Bottom of the skirt or deck side at each sample; empty when the side made none. */
	TArray<FVector> Bottoms;

	const FKestraneCrossSectionSpan& Span(int32 Sample, int32 Index) const
	{
		return Spans[Sample * NumSpans + Index];
	}

	const FVector& Point(int32 Sample, int32 Line) const
	{
		return Points[Sample * (NumSpans + 1) + Line];
	}
};
