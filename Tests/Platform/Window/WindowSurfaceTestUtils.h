#pragma once

#include "CoreMinimal.h"

#include <SDL.h>

namespace WindowSurfaceTest
{
	/** The colour of the pixel at (X, Y) of a window's 32-bit surface, the top row first; opaque. */
	inline FColor ColorAt(SDL_Surface* Surface, int32 X, int32 Y)
	{
		const Uint32 Value = *reinterpret_cast<const Uint32*>(static_cast<const uint8*>(Surface->pixels) + Y * Surface->pitch + X * 4);
		Uint8 R = 0;
		Uint8 G = 0;
		Uint8 B = 0;
		SDL_GetRGB(Value, Surface->format, &R, &G, &B);
		return FColor(R, G, B, 255);
	}
}
