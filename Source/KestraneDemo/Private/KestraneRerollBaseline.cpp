/*
 * Helper functions that turn raw reroll measurements into comparable figures: the medians of both
 * halves of a sample series, a signed memory difference, and the time of a fixed square-root loop
 * that serves as a yardstick for frame times.
 */
#include "KestraneRerollBaseline.h"

#include "HAL/PlatformTime.h"

#include <cmath>

bool FindRerollMedians(const TArray<float>& Samples, float& OutFirst, float& OutSecond)
{
	OutFirst = 0.0f;
	OutSecond = 0.0f;
	// Integer division gives the odd sample to the second half: 5 split into 2 and 3, and 1 leaves
	// the first half empty.
	const int32 FirstCount = Samples.Num() / 2;
	const int32 SecondCount = Samples.Num() - FirstCount;
	if (FirstCount == 0 || SecondCount == 0)
	{
		return false;
	}
	TArray<float> First;
	TArray<float> Second;
	for (int32 Index = 0; Index < Samples.Num(); ++Index)
	{
		(Index < FirstCount ? First : Second).Add(Samples[Index]);
	}
	First.Sort();
	Second.Sort();
	// An even half yields its upper middle value: for 8 samples index 4, the fifth smallest.
	OutFirst = First[FirstCount / 2];
	OutSecond = Second[SecondCount / 2];
	return true;
}

double MemoryChangeMiB(uint64 From, uint64 To)
{
	// Unsigned subtraction would wrap when memory shrank, so the smaller value is taken off and
	// the sign added afterwards.
	const double Bytes = To >= From ? static_cast<double>(To - From) : -static_cast<double>(From - To);
	return Bytes / 1048576.0;
}

double TimeRerollWorkload(float& OutSum)
{
	constexpr int32 Count = 6000000;
	const double Start = FPlatformTime::Seconds();
	// volatile: the sum is the work; without it the loop may be left out or folded.
	volatile float Sum = 0.0f;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Sum = Sum + std::sqrt(static_cast<float>(Index));
	}
	const double Seconds = FPlatformTime::Seconds() - Start;
	OutSum = Sum;
	return Seconds;
}
