/*
 * Checks the CRC functions against fixed values and against one another. The byte-wise CRC is
 * tested first, and the string CRC is then recomputed through it on an expanded copy of the text.
 * The older case-folding hash has its own table and expected values, which must stay stable
 * wherever its results are stored or compared.
 */
#include "Misc/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CrcTest, MemCrc32IsTheStandardCrc32)
{
	const char* Check = "123456789";
	EXPECT_EQ(FCrc::MemCrc32(Check, 9), 0xCBF43926u);
	// With no bytes the incoming CRC is returned unchanged, whether 0 or 0x1234.
	EXPECT_EQ(FCrc::MemCrc32(Check, 0), 0u);
	EXPECT_EQ(FCrc::MemCrc32(Check, 0, 0x1234u), 0x1234u);
	// Chunks chain through the CRC argument.
	EXPECT_EQ(FCrc::MemCrc32(Check + 4, 5, FCrc::MemCrc32(Check, 4)), 0xCBF43926u);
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
			// Low byte, high byte, then two zeros: U+03A9 becomes A9 03 00 00. "Road" therefore
			// feeds 16 bytes, not 4 or 8.
			Expanded += {static_cast<char>(Unit & 0xFF), static_cast<char>(Unit >> 8), '\0', '\0'};
		}
		EXPECT_EQ(FCrc::StrCrc32(Case.Text), Case.Expected);
		EXPECT_EQ(FCrc::StrCrc32(Case.Text), FCrc::MemCrc32(Expanded.data(), static_cast<int32>(Expanded.size())));
	}
	// Chaining works at code unit boundaries, so "Ro" followed by "ad" equals "Road".
	EXPECT_EQ(FCrc::StrCrc32(TEXT("ad"), FCrc::StrCrc32(TEXT("Ro"))), FCrc::StrCrc32(TEXT("Road")));
}

TEST(CrcTest, StrihashTableAndCaseFolding)
{
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[0], 0u);
	EXPECT_EQ(FCrc::CRCTable_DEPRECATED[1], 0x04C11DB7u);
	// Entry 2 is entry 1 shifted left by one bit, which shows that this table works from the high
	// bit down.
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

	// The length overload reads just the first 4 units, and a length of 0 gives the empty hash.
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(4, TEXT("Posts")), FCrc::Strihash_DEPRECATED(TEXT("Post")));
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(0, TEXT("Posts")), 0u);
}
