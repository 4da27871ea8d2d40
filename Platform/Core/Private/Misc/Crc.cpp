/*
 * Computes two separate families of 32-bit hashes from lookup tables built at compile time.
 * MemCrc32 and StrCrc32 share the reflected table and invert the CRC on entry and exit, so a
 * result can be passed back in to continue over more data. The Strihash_DEPRECATED overloads start
 * from zero, fold ASCII case and use the MSB-first table, so their values can't be compared with
 * the others.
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

	constexpr std::array<uint32, 256> MakeMsbFirstTable(uint32 Polynomial)
	{
		std::array<uint32, 256> Table{};
		for (uint32 Index = 0; Index < 256; ++Index)
		{
			// The byte starts in the top bits because this form shifts left; entry 1 comes out as
			// the polynomial itself.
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

	/**
	 * Slicing-by-8: table K gives the CRC of a byte followed by K zero bytes, so eight bytes are
	 * folded in with eight independent lookups instead of eight dependent steps.
	 */
	constexpr std::array<std::array<uint32, 256>, 8> MakeSlicingTables()
	{
		std::array<std::array<uint32, 256>, 8> Tables{};
		Tables[0] = CRCTable32;
		for (int32 Slice = 1; Slice < 8; ++Slice)
		{
			for (uint32 Index = 0; Index < 256; ++Index)
			{
				const uint32 Previous = Tables[Slice - 1][Index];
				// Same as CrcStep(Previous, 0): one more zero byte.
				Tables[Slice][Index] = (Previous >> 8) ^ CRCTable32[Previous & 0xFF];
			}
		}
		return Tables;
	}

	constexpr std::array<std::array<uint32, 256>, 8> CRCSlices = MakeSlicingTables();

	/** Four bytes as a little-endian word, read from any alignment (compilers make this one load). */
	uint32 LoadLittleEndian32(const uint8* Bytes)
	{
		return uint32(Bytes[0]) | (uint32(Bytes[1]) << 8) | (uint32(Bytes[2]) << 16) | (uint32(Bytes[3]) << 24);
	}

	constexpr uint32 CrcStep(uint32 Crc, uint32 Byte)
	{
		return (Crc >> 8) ^ CRCTable32[(Crc ^ Byte) & 0xFF];
	}

	constexpr TCHAR ToUpperAscii(TCHAR Ch)
	{
		return (Ch >= u'a' && Ch <= u'z') ? static_cast<TCHAR>(Ch - (u'a' - u'A')) : Ch;
	}

	uint32 StrihashStep(uint32 Hash, TCHAR Ch)
	{
		const TCHAR Upper = ToUpperAscii(Ch);
		// Low byte first, then high. A right shift with an MSB-first table matches neither usual
		// CRC form, so changing either one changes the hashes.
		Hash = (Hash >> 8) ^ FCrc::CRCTable_DEPRECATED[(Hash ^ (Upper & 0xFF)) & 0xFF];
		Hash = (Hash >> 8) ^ FCrc::CRCTable_DEPRECATED[(Hash ^ (Upper >> 8)) & 0xFF];
		return Hash;
	}
}

// constinit makes the table ready before dynamic initialisers in other translation units can hash
// anything.
constinit const std::array<uint32, 256> FCrc::CRCTable_DEPRECATED = MakeMsbFirstTable(0x04C11DB7u);

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	CRC = ~CRC;
	int32 Index = 0;
	for (; Index + 8 <= Length; Index += 8)
	{
		// The running CRC reaches only the first four bytes; byte 0 has seven bytes after it,
		// hence table 7 below.
		const uint32 Low = LoadLittleEndian32(Bytes + Index) ^ CRC;
		const uint32 High = LoadLittleEndian32(Bytes + Index + 4);
		CRC = CRCSlices[7][Low & 0xFF] ^ CRCSlices[6][(Low >> 8) & 0xFF] ^ CRCSlices[5][(Low >> 16) & 0xFF] ^ CRCSlices[4][Low >> 24]
			^ CRCSlices[3][High & 0xFF] ^ CRCSlices[2][(High >> 8) & 0xFF] ^ CRCSlices[1][(High >> 16) & 0xFF] ^ CRCSlices[0][High >> 24];
	}
	for (; Index < Length; ++Index)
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
		// Each UTF-16 unit counts as four bytes: 'A' feeds 41 00 00 00.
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

// Hashes exactly Len units, zeros included, rather than stopping at a terminator.
uint32 FCrc::Strihash_DEPRECATED(int32 Len, const TCHAR* Data)
{
	uint32 Hash = 0;
	for (int32 Index = 0; Index < Len; ++Index)
	{
		Hash = StrihashStep(Hash, Data[Index]);
	}
	return Hash;
}
