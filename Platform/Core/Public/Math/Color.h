#pragma once

// Colours: FLinearColor (linear floats) and FColor (8-bit, stored B, G, R, A as the engine's).

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

struct FColor;

/** Default construction gives transparent black (the engine leaves the components uninitialised). */
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	static const FLinearColor White;
	/** (0.5, 0.5, 0.5) in linear space. */
	static const FLinearColor Gray;
	static const FLinearColor Black;
	/** (0, 0, 0, 0). */
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr explicit FLinearColor(EForceInit) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	/** Decodes an sRGB colour, as FromSRGBColor. */
	FLinearColor(const FColor& Color);

	/** R, G and B decoded from sRGB with the exact sRGB curve; A divided by 255. */
	static FLinearColor FromSRGBColor(const FColor& Color);

	/** Each component clamped to [0, 1]; with bSRGB, R, G and B encoded with the sRGB curve; then floor(x * 255.999). */
	FColor ToFColor(bool bSRGB) const;

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	/** Scales all four components, alpha included. */
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	constexpr FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	constexpr FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	constexpr FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	constexpr FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	constexpr FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }

	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	/** Every component within Tolerance of C's. */
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance && FMath::Abs(A - C.A) <= Tolerance;
	}
};

constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color * Scalar;
}

inline constexpr FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f);

/** Default construction gives transparent black (the engine leaves the components uninitialised). */
struct alignas(4) FColor
{
	// Memory order B, G, R, A: read as a little-endian 32-bit word the colour is 0xAARRGGBB.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;

	constexpr FColor() = default;
	constexpr explicit FColor(EForceInit) {}
	/** Arguments in R, G, B, A order, whatever the memory order. */
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	/** Each byte divided by 255, with no sRGB decoding. */
	constexpr FLinearColor ReinterpretAsLinear() const { return FLinearColor(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f); }

	constexpr bool operator==(const FColor& C) const { return B == C.B && G == C.G && R == C.R && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
};

static_assert(sizeof(FColor) == 4, "FColor is one 32-bit word");

namespace ColorConversion
{
	/** The sRGB encoding curve of a linear value in [0, 1]. */
	inline float LinearToSRGB(float C)
	{
		return C <= 0.0031308f ? C * 12.92f : FMath::Pow(C, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	/** A value in [0, 1] to 8 bits: floor(C * 255.999). */
	inline uint8 QuantizeUnit(float C)
	{
		return static_cast<uint8>(FMath::FloorToInt(C * 255.999f));
	}
}

// Inline: mesh building converts every vertex colour.
inline FColor FLinearColor::ToFColor(bool bSRGB) const
{
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = ColorConversion::LinearToSRGB(FloatR);
		FloatG = ColorConversion::LinearToSRGB(FloatG);
		FloatB = ColorConversion::LinearToSRGB(FloatB);
	}
	using ColorConversion::QuantizeUnit;
	return FColor(QuantizeUnit(FloatR), QuantizeUnit(FloatG), QuantizeUnit(FloatB), QuantizeUnit(FloatA));
}

inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
