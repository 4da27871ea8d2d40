#pragma once

#include "CoreMinimal.h"

/**
 * Four octaves of seeded value noise at (X, Y), in [-1, 1): each octave 2.1 times the frequency
 * and 0.45 times the amplitude of the one before, corner values hashed from the integer cell and
 * blended with smoothstep weights. One unit of X or Y is one cell of the first octave.
 */
KESTRANE_API float FractalNoise(float X, float Y, int32 Seed);
