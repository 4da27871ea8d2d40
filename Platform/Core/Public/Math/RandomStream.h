#pragma once

// The engine's seeded random stream: a 32-bit linear congruential state, the same on every machine.

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <bit>

/**
 * Every draw first advances State = State * 196314165 + 907633515 (mod 2^32) and then reads the new
 * state. Draws are const, as the engine's: the state is mutable so that a const stream can be drawn from.
 */
class FRandomStream
{
public:
	/** Seed 0. */
	constexpr FRandomStream() = default;
	constexpr FRandomStream(int32 InSeed) : InitialSeed(InSeed), Seed(static_cast<uint32>(InSeed)) {}

	/** Sets both the initial and the current seed. */
	constexpr void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = static_cast<uint32>(InSeed);
	}

	/** Back to the initial seed: the same draws again. */
	constexpr void Reset() const { Seed = static_cast<uint32>(InitialSeed); }

	constexpr int32 GetInitialSeed() const { return InitialSeed; }
	/** The state after the last draw, as a signed value. */
	constexpr int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }

	/** In [0, 1): the float with bits 0x3F800000 | (State >> 9), minus 1. */
	float GetFraction() const
	{
		MutateSeed();
		return std::bit_cast<float>(0x3F800000u | (Seed >> 9)) - 1.0f;
	}

	/** The new state itself. */
	constexpr uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}

	/** Same as GetFraction. */
	float FRand() const { return GetFraction(); }

	/** Min + (Max - Min) * FRand(): in [Min, Max) up to rounding. */
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * FRand(); }

	/** In [0, A - 1] from one draw; A <= 0 gives 0 without drawing. */
	int32 RandHelper(int32 A) const { return (A > 0) ? FMath::Min(FMath::TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0; }

	/** In [Min, Max], inclusive, from one draw; Max < Min gives Min without drawing. */
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
		if (Range <= INT32_MAX)
		{
			return Min + RandHelper(static_cast<int32>(Range));
		}
		// Ranges wider than int32 (where the engine overflows) take the same formula in 64 bits.
		const int64 Offset = FMath::Min(static_cast<int64>(FRand() * static_cast<float>(Range)), Range - 1);
		return static_cast<int32>(Min + Offset);
	}

	/** A uniformly distributed unit vector: three draws per try, tries whose squared size is above 1 or below 1e-4 rejected. */
	FVector GetUnitVector() const;
	/** Same as GetUnitVector. */
	FVector VRand() const { return GetUnitVector(); }

private:
	constexpr void MutateSeed() const { Seed = Seed * 196314165u + 907633515u; }

	int32 InitialSeed = 0;
	mutable uint32 Seed = 0;
};
