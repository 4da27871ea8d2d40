#pragma once

#include "CoreMinimal.h"

/** What one series of rerolls measures at its start, half-way and after each reroll. */
struct FKestraneRerollBaseline
{
	/** Live objects at the baseline. */
	int32 Objects = 0;
	/** Actors in the world at the baseline. */
	int32 Actors = 0;
	/** The network seed at the baseline. */
	int32 Seed = 0;
	/** Physical memory in use at the baseline, bytes. */
	uint64 Memory = 0;
	/** The same half-way through the series. */
	uint64 MemoryMid = 0;
	/** The network fingerprint at the baseline. */
	FString Fingerprint;
	/** One per reroll: its longest frame in units of WorkloadSeconds. */
	TArray<float> FrameSamples;
	/** The last time of the fixed workload, s (at least 0.001, so a sample never divides by 0). */
	float WorkloadSeconds = 1.0f;
};

/**
 * The medians of the first half of Samples (Num / 2 of them) and of the rest, each the element at
 * index Length / 2 of the sorted half (the upper median for even lengths). False, both 0, when a
 * half is empty (fewer than two samples).
 */
KESTRANEDEMO_API bool FindRerollMedians(const TArray<float>& Samples, float& OutFirst, float& OutSecond);

/** To - From in MiB (1,048,576 bytes), signed: memory that was given back shows negative. */
KESTRANEDEMO_API double MemoryChangeMiB(uint64 From, uint64 To);

/**
 * The fixed workload the frame samples are measured in: the single-precision sum of the square
 * roots of 0 to 5,999,999, timed; returns the seconds it took, the sum in OutSum (kept, so the
 * work cannot be left out).
 */
KESTRANEDEMO_API double TimeRerollWorkload(float& OutSum);
