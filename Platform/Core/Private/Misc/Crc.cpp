/*
 * Computes CRC-32 checksums of memory and strings, plus a separate case-insensitive string hash.
 * Each has its own compile-time table, and the two are not interchangeable.
 */
#include "Misc/Crc.h"

namespace
{
	constexpr std::array<uint32, 256> MakeReflectedTable(uint32 Polynomial)
	{
		std::array<uint32, 256> Table{};
		for (uint32 Index = 0; Index < 256; ++Index)
		{
			uint32 Crc = Index;
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Crc = (Crc & 1u) ? (Crc >> 1) ^ Polynomial : (Crc >> 1);
			}
			Table[Index] = Crc;
		}
		return Table;
	}

	// Processes bits from the top down, so the index starts in the highest byte, whereas the
	// reflected table starts in the lowest.
	constexpr std::array<uint32, 256> MakeMsbFirstTable(uint32 Polynomial)
	{
		std::array<uint32, 256> Table{};
		for (uint32 Index = 0; Index < 256; ++Index)
		{
			uint32 Crc = Index << 24;
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Crc = (Crc & 0x80000000u) ? (Crc << 1) ^ Polynomial : (Crc << 1);
			}
			Table[Index] = Crc;
		}
		return Table;
	}

	constexpr std::array<uint32, 256> CRCTable32 = MakeReflectedTable(0xEDB88320u);

	constexpr uint32 CrcStep(uint32 Crc, uint32 Byte)
	{
		return (Crc >> 8) ^ CRCTable32[(Crc ^ Byte) & 0xFF];
	}

	constexpr TCHAR ToUpperAscii(TCHAR Ch)
	{
		return (Ch >= u'a' && Ch <= u'z') ? static_cast<TCHAR>(Ch - (u'a' - u'A')) : Ch;
	}

	// Feeds the low byte, then the high byte, of the upper-cased character. It pairs a right shift
	// with the top-bit-first table, so results differ from a standard CRC; changing either half
	// changes the hashes.
	uint32 StrihashStep(uint32 Hash, TCHAR Ch)
	{
		const TCHAR Upper = ToUpperAscii(Ch);
		Hash = (Hash >> 8) ^ FCrc::CRCTable_DEPRECATED[(Hash ^ (Upper & 0xFF)) & 0xFF];
		Hash = (Hash >> 8) ^ FCrc::CRCTable_DEPRECATED[(Hash ^ (Upper >> 8)) & 0xFF];
		return Hash;
	}
}

// Constant initialisation makes the table available to hashes computed during static start-up.
constinit const std::array<uint32, 256> FCrc::CRCTable_DEPRECATED = MakeMsbFirstTable(0x04C11DB7u);

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// Inverting on entry undoes the inversion on return, so passing an earlier result as CRC
	// continues it as if both blocks were one.
	CRC = ~CRC;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = CrcStep(CRC, Bytes[Index]);
	}
	return ~CRC;
}

uint32 FCrc::StrCrc32(const TCHAR* Data, uint32 CRC)
{
	CRC = ~CRC;
	for (; *Data; ++Data)
	{
		// Each character counts as four bytes, low byte first, so 'A' is fed as 41 00 00 00 and
		// matches a CRC over 32-bit characters.
		const uint32 Ch = static_cast<uint16>(*Data);
		CRC = CrcStep(CRC, Ch & 0xFF);
		CRC = CrcStep(CRC, Ch >> 8);
		CRC = CrcStep(CRC, 0);
		CRC = CrcStep(CRC, 0);
	}
	return ~CRC;
}

uint32 FCrc::Strihash_DEPRECATED(const TCHAR* Data)
{
	uint32 Hash = 0;
	for (; *Data; ++Data)
	{
		Hash = StrihashStep(Hash, *Data);
	}
	return Hash;
}

// Does not stop at a NUL; for text without one it equals the other overload.
uint32 FCrc::Strihash_DEPRECATED(int32 Len, const TCHAR* Data)
{
	uint32 Hash = 0;
	for (int32 Index = 0; Index < Len; ++Index)
	{
		Hash = StrihashStep(Hash, Data[Index]);
	}
	return Hash;
}
