#pragma once

#include "CoreMinimal.h"

/** Scrambles a seed combination (xor-shift-multiply, unsigned 32-bit) so neighbouring inputs start unrelated random streams. */
uint32 KestraneMixSeed(uint32 X);

/**
 * Builds the plug-in's input checksums: a buffer of little-endian int32 values, most of them
 * quantised to a tenth of their unit, hashed with the standard CRC-32 (initial value 0).
 */
class FKestraneChecksum
{
public:
	/** Q(v) = floor(10 v + 0.5): a tenth of a centimetre (or degree) decides whether inputs changed. */
	static int32 Quantize(float Value) { return FMath::FloorToInt(Value * 10.0f + 0.5f); }
	static int32 Quantize(double Value) { return static_cast<int32>(std::floor(Value * 10.0 + 0.5)); }

	/** Appends Q(Value). */
	void AddQuantized(float Value) { AddRaw(Quantize(Value)); }
	void AddQuantized(double Value) { AddRaw(Quantize(Value)); }

	/** Appends a boolean or enumerator as Q of 0/1 or of its value. */
	void AddQuantized(bool bValue) { AddRaw(Quantize(bValue ? 1.0f : 0.0f)); }
	template <typename EnumType> requires std::is_enum_v<EnumType>
	void AddQuantized(EnumType Value) { AddRaw(Quantize(static_cast<float>(static_cast<int32>(Value)))); }

	/** Appends a value as it is. */
	void AddRaw(int32 Value)
	{
		if (NumPending == PendingCapacity)
		{
			Flush();
		}
		const uint32 Bits = static_cast<uint32>(Value);
		Pending[NumPending] = static_cast<uint8>(Bits);
		Pending[NumPending + 1] = static_cast<uint8>(Bits >> 8);
		Pending[NumPending + 2] = static_cast<uint8>(Bits >> 16);
		Pending[NumPending + 3] = static_cast<uint8>(Bits >> 24);
		NumPending += 4;
	}
	void AddRaw(uint32 Value) { AddRaw(static_cast<int32>(Value)); }

	/** CRC-32 of the buffer so far. */
	uint32 GetCrc() const;

private:
	/** Folds the pending bytes into Crc: the CRC of a buffer continues from the CRC of what came before it. */
	void Flush();

	/** Bytes held before they are folded in, a multiple of 4. */
	static constexpr int32 PendingCapacity = 1024;

	uint32 Crc = 0;
	int32 NumPending = 0;
	uint8 Pending[PendingCapacity];
};
