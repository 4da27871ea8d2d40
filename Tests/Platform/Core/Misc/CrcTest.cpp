/*
 * Checks the FCrc functions against fixed values and against each other. MemCrc32 is also compared
 * with a slow bitwise version, and StrCrc32 with MemCrc32 over text widened to four bytes per code
 * unit. Passing one call's result as the next call's CRC must equal a single call over all the
 * bytes.
 */
#include "Misc/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CrcTest, MemCrc32IsTheStandardCrc32)
{
	const char* Check = "123456789";
	EXPECT_EQ(FCrc::MemCrc32(Check, 9), 0xCBF43926u);
	EXPECT_EQ(FCrc::MemCrc32(Check, 0), 0u);
	EXPECT_EQ(FCrc::MemCrc32(Check, 0, 0x1234u), 0x1234u);
	// Chunks chain through the CRC argument.
	EXPECT_EQ(FCrc::MemCrc32(Check + 4, 5, FCrc::MemCrc32(Check, 4)), 0xCBF43926u);
}

TEST(CrcTest, MemCrc32MatchesABitwiseCrcAtEveryLengthAndAlignment)
{
	// The reference: the reflected CRC-32 one bit at a time, with no tables.
	const auto Bitwise = [](const uint8* Bytes, int32 Length, uint32 Crc)
	{
		// Inverted here and again on return, so one result can be passed straight in as the next
		// start value, and a length of 0 returns Crc unchanged.
		Crc = ~Crc;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Crc ^= Bytes[Index];
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Crc = (Crc & 1u) ? (Crc >> 1) ^ 0xEDB88320u : (Crc >> 1);
			}
		}
		return ~Crc;
	};
	// The furthest read ends at offset 7 + length 70 = 77, inside the 80 bytes.
	uint8 Data[80];
	for (int32 Index = 0; Index < 80; ++Index)
	{
		// 37 is odd, so the 80 bytes all differ and a misplaced read changes the result.
		Data[Index] = static_cast<uint8>(Index * 37 + 11);
	}
	for (int32 Offset = 0; Offset < 8; ++Offset)
	{
		for (int32 Length = 0; Length <= 70; ++Length)
		{
			EXPECT_EQ(FCrc::MemCrc32(Data + Offset, Length, 0x9E3779B9u), Bitwise(Data + Offset, Length, 0x9E3779B9u)) << "offset " << Offset << ", length " << Length;
		}
		// A split anywhere gives the whole buffer's CRC.
		const uint32 Whole = FCrc::MemCrc32(Data + Offset, 70);
		for (int32 Split = 0; Split <= 70; ++Split)
		{
			EXPECT_EQ(FCrc::MemCrc32(Data + Offset + Split, 70 - Split, FCrc::MemCrc32(Data + Offset, Split)), Whole) << "offset " << Offset << ", split " << Split;
		}
	}
}

TEST(CrcTest, StrCrc32FeedsFourBytesPerCodeUnit)
{
	struct FCase
	{
		const TCHAR* Text;
		uint32 Expected;
	};
	const FCase Cases[] = {
		{TEXT("Road"), 0x5181955Au},
		{u"\u03A9r", 0x20FE5144u},
		{TEXT(""), 0u},
	};
	for (const FCase& Case : Cases)
	{
		const std::u16string Text(Case.Text);
		std::string Expanded;
		for (const char16_t Unit : Text)
		{
			// Low byte first, then two zeros: 0x03A9 becomes A9 03 00 00. The list form appends
			// the zeros, where a C string would stop at them.
			Expanded += {static_cast<char>(Unit & 0xFF), static_cast<char>(Unit >> 8), '\0', '\0'};
		}
		EXPECT_EQ(FCrc::StrCrc32(Case.Text), Case.Expected);
		EXPECT_EQ(FCrc::StrCrc32(Case.Text), FCrc::MemCrc32(Expanded.data(), static_cast<int32>(Expanded.size())));
	}
	EXPECT_EQ(FCrc::StrCrc32(TEXT("ad"), FCrc::StrCrc32(TEXT("Ro"))), FCrc::StrCrc32(TEXT("Road")));
}

TEST(CrcTest, StrihashTableAndCaseFolding)
{
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[0], 0u);
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[1], 0x04C11DB7u);
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[2], 0x09823B6Eu);
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[255], 0xB1F740B4u);

	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("Posts")), 0x726AB9EDu);
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("POSTS")), 0x726AB9EDu);
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("posts")), 0x726AB9EDu);
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("Post")), 0xE694024Bu);
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("")), 0u);
	// Only a-z fold: other letters keep their case.
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(u"\u00E9"), 0xFAD53083u);
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(u"\u00C9"), 0x3FE4354Cu);

	// The count limits the hash to the first 4 characters.
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(4, TEXT("Posts")), FCrc::Strihash_DEPRECATED(TEXT("Post")));
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(0, TEXT("Posts")), 0u);
}
