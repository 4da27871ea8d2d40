/*
 * Converts between 8-bit sRGB colours and linear float colours. Decoding a byte colour linearises
 * R, G and B but scales alpha directly; encoding clamps first, optionally applies the sRGB curve,
 * then quantises.
 */
#include "Math/Color.h"

namespace
{
	float SRGBToLinear(uint8 Value)
	{
		const float C = Value / 255.0f;
		return C <= 0.04045f ? C / 12.92f : FMath::Pow((C + 0.055f) / 1.055f, 2.4f);
	}

	float LinearToSRGB(float C)
	{
		return C <= 0.0031308f ? C * 12.92f : FMath::Pow(C, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	// Expects C in 0..1, which ToFColor's clamps ensure. The 255.999 factor gives the 256 results
	// near-equal shares: 0.5 becomes 127 and 1.0 becomes 255 without overflowing.
	uint8 QuantizeUnit(float C)
	{
		return static_cast<uint8>(FMath::FloorToInt(C * 255.999f));
	}
}

FLinearColor::FLinearColor(const FColor& Color) : FLinearColor(FromSRGBColor(Color))
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(SRGBToLinear(Color.R), SRGBToLinear(Color.G), SRGBToLinear(Color.B), Color.A / 255.0f);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}
	return FColor(QuantizeUnit(FloatR), QuantizeUnit(FloatG), QuantizeUnit(FloatB), QuantizeUnit(FloatA));
}
