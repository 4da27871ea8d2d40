#pragma once

// The shared operations on a built path: frames, curvature, interpolation at a distance, slices.
// A vector counts as nearly zero when every component is at most 1e-4 in size; normalising gives
// the zero vector below a squared length of 1e-8.

#include "CoreMinimal.h"
#include "Road/KestranePathSample.h"

/** The path sampler gives up after this many steps (the path then ends early); it also bounds the chunk breaks, each of which is a sample. */
inline constexpr int32 KestraneMaxPathSteps = 199999;

/**
 * Recomputes Forward, Right and Up of every sample from the neighbouring locations and Bank.
 * Forward keeps the slope; Right and Up are the flat frame turned by Bank (positive lowers the
 * right side). Where the path has no horizontal direction the previous flat direction is carried
 * on, starting with +X.
 */
KESTRANE_API void UpdateFrames(TArray<FKestranePathSample>& Samples);

/**
 * Recomputes every Curvature (radians per cm, positive turning towards +Y): the heading change
 * between the neighbours' flat directions over their distance, smoothed by a triangular weight
 * over Window cm (half window at least 1). All 0 with two samples or fewer.
 */
KESTRANE_API void ComputeCurvature(TArray<FKestranePathSample>& Samples, float Window);

/**
 * The path at Distance, interpolated between the two samples around it. At a sample's distance
 * the location, frame and scalars are that sample's whichever neighbouring segment is used, so
 * chunks meet seamlessly. Clamps to copies of the first and last sample (which keep their own
 * Distance); a default sample when there are none.
 * Hint (optional) is the segment index to try first, clamped to the path; it is updated to the
 * segment found, so callers walking forward find each segment in constant time. bBridge comes
 * from the nearer sample (the later one exactly halfway); bHasGround needs both.
 */
KESTRANE_API FKestranePathSample InterpolatePath(const TArray<FKestranePathSample>& Samples, double Distance, int32* Hint = nullptr);

/**
 * OutSlice (emptied first) becomes the path from From to To: the interpolated sample at From,
 * every sample with index in [FirstIndex, LastIndex] strictly between From + 0.5 and To - 0.5,
 * and the interpolated sample at To. Empty when From >= To or there are no samples.
 * FirstIndex and LastIndex must be valid indices (the samples nearest to From and To).
 */
KESTRANE_API void SliceSamples(const TArray<FKestranePathSample>& Samples, int32 FirstIndex, int32 LastIndex, double From, double To, TArray<FKestranePathSample>& OutSlice);

/** 3t^2 - 2t^3 of t clamped to [0, 1]. */
KESTRANE_API float SmoothStep01(float T);

// Steps of AKestraneRoad::BuildPath that need no road, so each can be checked on its own.

/** Junction trims that leave less than 100 cm of a spline of SplineLength are scaled down together until they leave exactly that (or nothing is trimmed on a spline shorter than 100 cm). */
KESTRANE_API void FitJunctionTrims(double SplineLength, double& InOutStartTrim, double& InOutEndTrim);

/**
 * OutBreaks (emptied first): StartDistance + k * ChunkLength while before EndDistance - ChunkLength / 4,
 * so the last chunk is more than 0.25 and at most 1.25 chunk lengths. ChunkLength <= 0 makes no
 * breaks; at most 199,999 (no path has more samples than that, and each break is a sample).
 */
KESTRANE_API void MakeChunkBreaks(double StartDistance, double EndDistance, float ChunkLength, TArray<double>& OutBreaks);

/** End taper factor at Distance: 0.08 outside the path, rising by smoothstep to 1 over max(TaperLength, 50) cm from each tapered end; the smaller of the two ends. */
KESTRANE_API float TaperScaleAt(double Distance, double StartDistance, double EndDistance, float TaperLength, bool bTaperStart, bool bTaperEnd);

/**
 * OutCrossings (emptied first): the 3D points where the path crosses itself in XY, testing every
 * segment against every later one at least MinPathGap cm further along (touching boxes count).
 * A crossing met by several segment pairs at a shared sample is reported once.
 */
KESTRANE_API void FindSelfCrossings(const TArray<FKestranePathSample>& Samples, double MinPathGap, TArray<FVector>& OutCrossings);
