/*
 * Converts 8-bit sRGB colours to linear floats; alpha is only rescaled.
 */
#include "Math/Color.h"

namespace
{
	float SRGBToLinear(uint8 Value)
	{
		const float C = Value / 255.0f;
		// Bytes up to 10 take the straight segment near black.
		return C <= 0.04045f ? C / 12.92f : FMath::Pow((C + 0.055f) / 1.055f, 2.4f);
	}
}

FLinearColor::FLinearColor(const FColor& Color) : FLinearColor(FromSRGBColor(Color))
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(SRGBToLinear(Color.R), SRGBToLinear(Color.G), SRGBToLinear(Color.B), Color.A / 255.0f);
}
