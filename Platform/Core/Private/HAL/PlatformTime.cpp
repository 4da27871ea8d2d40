/*
 * Reads one monotonic clock, which wall-clock changes do not set back, in seconds, microseconds or
 * nanoseconds.
 */
#include "HAL/PlatformTime.h"

#include <ctime>

namespace
{
	uint64 MonotonicNanoseconds()
	{
		timespec Now;
		clock_gettime(CLOCK_MONOTONIC, &Now);
		return uint64(Now.tv_sec) * 1000000000ull + uint64(Now.tv_nsec);
	}
}

double FPlatformTime::Seconds()
{
	// Exact in a double for over 100 days of uptime, and finer than a microsecond for years.
	return double(MonotonicNanoseconds()) * 1e-9;
}

uint32 FPlatformTime::Cycles()
{
	// Microseconds in 32 bits wrap after about 71 minutes; unsigned subtraction still gives the
	// right difference for shorter spans.
	return uint32(MonotonicNanoseconds() / 1000ull);
}

uint64 FPlatformTime::Cycles64()
{
	return MonotonicNanoseconds();
}

double FPlatformTime::GetSecondsPerCycle()
{
	return 1e-6;
}

double FPlatformTime::GetSecondsPerCycle64()
{
	return 1e-9;
}

float FPlatformTime::ToMilliseconds(uint32 CycleDiff)
{
	// Only for differences of Cycles, not Cycles64: 2500 gives 2.5 ms.
	return float(double(CycleDiff) * GetSecondsPerCycle() * 1000.0);
}

double FPlatformTime::ToMilliseconds64(uint64 CycleDiff)
{
	return double(CycleDiff) * GetSecondsPerCycle64() * 1000.0;
}
