/*
 * Draws a random direction by sampling a cube and rejecting points outside the unit ball, which
 * would favour the corners.
 */
#include "Math/RandomStream.h"

FVector FRandomStream::GetUnitVector() const
{
	FVector Result;
	float Length = 0.0f;
	do
	{
		Result.X = GetFraction() * 2.0f - 1.0f;
		Result.Y = GetFraction() * 2.0f - 1.0f;
		Result.Z = GetFraction() * 2.0f - 1.0f;
		// Near-zero lengths are also rejected, because GetUnsafeNormal divides by the length.
		Length = Result.SizeSquared();
	}
	while (Length > 1.0f || Length < UE_KINDA_SMALL_NUMBER);
	return Result.GetUnsafeNormal();
}
