#pragma once

// Height passes over a path, shared by road heights and the terrain route search. SmoothHeights and
// LimitGrade change only Location.Z, walk the samples in order of distance and leave pinned samples
// as they are. ComputePathHeights is a road's whole height pass, callable without a road. Pinned
// holds one flag per sample (non-zero = pinned); none, or a missing entry, pins nothing.

#include "CoreMinimal.h"
#include "Road/KestraneHeightInputs.h"
#include "Road/KestranePathSample.h"

/**
 * Weighted moving average of the heights over Window cm (a triangle weight, scaled by each
 * sample's share of the path length). The window shrinks towards the ends, so the first and last
 * samples keep their heights. Nothing with at most two samples or Window <= 1.
 */
KESTRANE_API void SmoothHeights(TArray<FKestranePathSample>& Samples, float Window, const TArray<uint8>* Pinned = nullptr);

/**
 * Limits the grade between neighbours to MaxGrade (a fraction: 0.12 is 12 %), two forward and
 * backward passes. Between two consecutive pinned samples that need more, the allowed grade rises
 * to 1.02 times what they need. Nothing with at most one sample or MaxGrade <= 0.
 */
KESTRANE_API void LimitGrade(TArray<FKestranePathSample>& Samples, float MaxGrade, const TArray<uint8>* Pinned = nullptr);

/**
 * The height pass of a sampled path (widths and tapers set): GroundZ and bHasGround from one batch
 * of QueryGround (points in, heights and found flags out), heights on the ground, blended into the
 * junction heights, smoothed, kept downhill, grade-limited and raised above the ground as Inputs
 * ask, then banks from the curvature and the frames. Leaves bBridge alone. Nothing below two samples.
 */
KESTRANE_API void ComputePathHeights(const FKestraneHeightInputs& Inputs, TFunctionRef<void(const TArray<FVector2D>&, TArray<float>&, TArray<bool>&)> QueryGround, TArray<FKestranePathSample>& Samples);
