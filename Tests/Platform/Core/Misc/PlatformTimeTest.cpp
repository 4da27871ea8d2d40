/*
 * Checks that the clocks do not run backwards and that each one, converted with its own factor,
 * shows at least the length of a real sleep.
 */
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(PlatformTimeTest, ClocksNeverGoBackAndShareTheirUnits)
{
	double LastSeconds = FPlatformTime::Seconds();
	uint64 LastCycles64 = FPlatformTime::Cycles64();
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		const double Seconds = FPlatformTime::Seconds();
		const uint64 Cycles64 = FPlatformTime::Cycles64();
		// Equal readings are allowed, since two calls may fall within one step of the clock.
		ASSERT_GE(Seconds, LastSeconds);
		ASSERT_GE(Cycles64, LastCycles64);
		LastSeconds = Seconds;
		LastCycles64 = Cycles64;
	}

	// Only lower bounds: a sleep lasts at least as long as asked, so each clock must show the span in seconds.
	const double StartSeconds = FPlatformTime::Seconds();
	// All start values are read before the sleep and all end values after it, so each span
	// contains the full 20 ms.
	const uint32 StartCycles = FPlatformTime::Cycles();
	const uint64 StartCycles64 = FPlatformTime::Cycles64();
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	const double Seconds = FPlatformTime::Seconds() - StartSeconds;
	// Unsigned subtraction stays right if the 32-bit counter wraps once: from 0xFFFFFFF0 to 0x10
	// is 0x20, or 32 cycles.
	const double FromCycles = double(FPlatformTime::Cycles() - StartCycles) * FPlatformTime::GetSecondsPerCycle();
	const double FromCycles64 = double(FPlatformTime::Cycles64() - StartCycles64) * FPlatformTime::GetSecondsPerCycle64();
	EXPECT_GE(Seconds, 0.02);
	EXPECT_GE(FromCycles, 0.02);
	EXPECT_GE(FromCycles64, 0.02);
	EXPECT_GE(FPlatformTime::ToMilliseconds(FPlatformTime::Cycles() - StartCycles), 20.0f);
	EXPECT_GE(FPlatformTime::ToMilliseconds64(FPlatformTime::Cycles64() - StartCycles64), 20.0);
}
