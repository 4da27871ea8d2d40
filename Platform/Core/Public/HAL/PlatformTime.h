#pragma once

#include "CoreTypes.h"

/** The monotonic high-resolution clock. Never goes backwards and is unaffected by changes of the wall clock. */
struct FPlatformTime
{
	/** Seconds since an arbitrary fixed origin (the system's boot), from the monotonic clock. */
	static double Seconds();

	/** The same clock in microsecond cycles, truncated to 32 bits: wraps every 71.6 minutes, so use it for short spans only. */
	static uint32 Cycles();

	/** The same clock in nanosecond cycles. */
	static uint64 Cycles64();

	/** Seconds per Cycles() unit: 1e-6. */
	static double GetSecondsPerCycle();

	/** Seconds per Cycles64() unit: 1e-9. */
	static double GetSecondsPerCycle64();

	/** Milliseconds in a span of Cycles() units. */
	static float ToMilliseconds(uint32 CycleDiff);

	/** Milliseconds in a span of Cycles64() units. */
	static double ToMilliseconds64(uint64 CycleDiff);
};
