#include "Example/KestraneFractalNoise.h"

#include "Common/KestraneChecksum.h"

namespace
{
	constexpr int32 Octaves = 4;
	constexpr float Persistence = 0.45f;
	constexpr float Lacunarity = 2.1f;
	/** Maps the low 16 bits of a corner hash onto [-1, 1): the float nearest 2 / 65535. */
	constexpr float CornerScale = 65537.0f / 2147483648.0f;

	/** The hashed value of integer corner (CX, CY) under state S. */
	float CornerValue(uint32 S, int32 CX, int32 CY)
	{
		const uint32 Hash = KestraneMixSeed(S ^ (static_cast<uint32>(CX) * 0x9E3779B1u) ^ (static_cast<uint32>(CY) * 0x85EBCA77u - 1043382333u));
		return static_cast<float>(Hash & 0xFFFFu) * CornerScale - 1.0f;
	}

	float Fade(float T)
	{
		return (3.0f - 2.0f * T) * T * T;
	}
}

float FractalNoise(float X, float Y, int32 Seed)
{
	uint32 S = 1210254125u - static_cast<uint32>(Seed) * 1028477379u;
	float Frequency = 1.0f;
	float Amplitude = 1.0f;
	float Sum = 0.0f;
	float Total = 0.0f;
	for (int32 Octave = 0; Octave < Octaves; ++Octave)
	{
		const float PX = Frequency * X;
		const float PY = Frequency * Y;
		const int32 IX = FMath::FloorToInt(PX);
		const int32 IY = FMath::FloorToInt(PY);
		const float UX = Fade(FMath::Clamp(PX - static_cast<float>(IX), 0.0f, 1.0f));
		const float UY = Fade(FMath::Clamp(PY - static_cast<float>(IY), 0.0f, 1.0f));
		// Neighbouring cells wrap like the rest of the integer arithmetic.
		const int32 IX1 = static_cast<int32>(static_cast<uint32>(IX) + 1u);
		const int32 IY1 = static_cast<int32>(static_cast<uint32>(IY) + 1u);
		const float Bottom = FMath::Lerp(CornerValue(S, IX, IY), CornerValue(S, IX1, IY), UX);
		const float Top = FMath::Lerp(CornerValue(S, IX, IY1), CornerValue(S, IX1, IY1), UX);
		Sum += FMath::Lerp(Bottom, Top, UY) * Amplitude;
		Total += Amplitude;
		Amplitude *= Persistence;
		Frequency *= Lacunarity;
		S -= 797000175u;
	}
	return Sum / Total;
}
