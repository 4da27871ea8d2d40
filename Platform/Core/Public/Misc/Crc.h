#pragma once

// Checksums and the engine's case-insensitive string hash.

#include "CoreTypes.h"

#include <array>

struct FCrc
{
	/** The most-significant-bit-first table of polynomial 0x04C11DB7 (T[1] = 0x04C11DB7) behind Strihash_DEPRECATED. */
	static const std::array<uint32, 256> CRCTable_DEPRECATED;

	/** The standard reflected CRC-32 (polynomial 0xEDB88320) of Length bytes, continued from CRC (inverted before and after, so chunks chain). */
	static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);

	/** MemCrc32 of the text up to its terminator, each UTF-16 code unit fed as four bytes (low, high, 0, 0); the empty text gives CRC. */
	static uint32 StrCrc32(const TCHAR* Data, uint32 CRC = 0);

	/** The engine's string hash: a-z folded to A-Z (nothing else folded), each code unit fed low byte then high byte through CRCTable_DEPRECATED from 0, no inversion. */
	static uint32 Strihash_DEPRECATED(const TCHAR* Data);
	/** Strihash_DEPRECATED of the first Len code units (terminators included). */
	static uint32 Strihash_DEPRECATED(int32 Len, const TCHAR* Data);
};
