/*
 * Pins the C-string and character helpers to exact results: number parsing, comparison, searching,
 * character classes and case change. Repeated checks are driven by tables, where one loop passes a
 * row through several functions and so holds them to the same expectation. The remaining checks
 * are single calls for limits and edge cases. The tests share no state, so their order does not
 * matter.
 */
#include "Misc/CString.h"
#include "Misc/Char.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CStringTest, IntegerReadsLikeTheCLibrary)
{
	struct FCase
	{
		const TCHAR* Text;
		int64 Expected;
	};
	// Parsing skips leading blanks, takes an optional sign and stops at the first character that
	// is not a decimal digit. With no digit read the result is 0, which is why "- 5" fails at the
	// blank after the sign. "0x1F" gives 0 because the base is ten: the '0' is read and 'x' ends
	// the number.
	const FCase Cases[] = {
		{TEXT("42"), 42},
		{TEXT("  \t-17xyz"), -17},
		{TEXT("+8"), 8},
		{TEXT("3.9"), 3},
		{TEXT("007"), 7},
		{TEXT(""), 0},
		{TEXT("abc"), 0},
		{TEXT("- 5"), 0},
		{TEXT("0x1F"), 0},
		{TEXT("12é"), 12},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FCString::Atoi(Case.Text), Case.Expected);
		EXPECT_EQ(FCString::Atoi64(Case.Text), Case.Expected);
	}
	// Out of range saturates.
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), std::numeric_limits<int32>::max());
	EXPECT_EQ(FCString::Atoi(TEXT("-99999999999")), std::numeric_limits<int32>::min());
	// The text that saturates in 32 bits fits in 64 and must come back exact; the next one, about
	// 1e20, exceeds the int64 maximum of about 9.2e18.
	EXPECT_EQ(FCString::Atoi64(TEXT("99999999999")), 99999999999);
	EXPECT_EQ(FCString::Atoi64(TEXT("99999999999999999999")), std::numeric_limits<int64>::max());

	TCHAR* End = nullptr;
	const TCHAR* Text = TEXT("ff rest");
	// In base 16 "ff" is 15 * 16 + 15 = 255, and End is left on the blank that stopped the scan.
	EXPECT_EQ(FCString::Strtoi(Text, &End, 16), 255);
	EXPECT_EQ(End, Text + 2);
	// Base 0 lets the prefix choose the base, and a null end pointer is accepted.
	EXPECT_EQ(FCString::Strtoi(TEXT("0x10"), nullptr, 0), 16);
	EXPECT_EQ(FCString::Strtoi(TEXT("zz"), &End, 10), 0);

	// The exponent belongs to the number, so 2.5 * 100 is read before 'm' ends it.
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT(" 2.5e2m")), 250.0f);
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT("-.5")), -0.5f);
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT("x")), 0.0f);
	EXPECT_TRUE(std::isinf(FCString::Atof(TEXT("inf"))));
	// Neighbouring doubles near 0.1 are about 1.4e-17 apart, so this tolerance accepts nothing but
	// the nearest double itself.
	EXPECT_NEAR(FCString::Atod(TEXT("0.1")), 0.1, 1e-17);
}

TEST(CStringTest, ComparisonsAndSearches)
{
	EXPECT_EQ(FCString::Strlen(TEXT("abc")), 3);
	EXPECT_EQ(FCString::Strlen(TEXT("")), 0);
	EXPECT_EQ(FCString::Strcmp(TEXT("abc"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Strcmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_LT(FCString::Strcmp(TEXT("ab"), TEXT("abc")), 0);
	EXPECT_EQ(FCString::Stricmp(TEXT("ABC"), TEXT("abc")), 0);
	EXPECT_GT(FCString::Stricmp(TEXT("b"), TEXT("A")), 0);
	// Ignoring case compares lower-case letters, so '_' (0x5F) orders before 'A' and 'a'.
	EXPECT_LT(FCString::Stricmp(TEXT("_"), TEXT("A")), 0);
	// With case respected the order flips, because 'A' is 0x41 and lies below 0x5F.
	EXPECT_GT(FCString::Strcmp(TEXT("_"), TEXT("A")), 0);
	// Characters above 0x7FFF compare as unsigned code units.
	EXPECT_GT(FCString::Strcmp(TEXT("\uFFFF"), TEXT("a")), 0);
	EXPECT_EQ(FCString::Strncmp(TEXT("abcX"), TEXT("abcY"), 3), 0);
	EXPECT_NE(FCString::Strncmp(TEXT("abcX"), TEXT("abcY"), 4), 0);
	EXPECT_EQ(FCString::Strnicmp(TEXT("ROADS"), TEXT("roadwork"), 4), 0);

	const TCHAR* Text = TEXT("The Road Network");
	EXPECT_EQ(FCString::Strstr(Text, TEXT("Road")), Text + 4);
	EXPECT_EQ(FCString::Strstr(Text, TEXT("road")), nullptr);
	EXPECT_EQ(FCString::Stristr(Text, TEXT("NETWORK")), Text + 9);
	// An empty search text matches at the very start.
	EXPECT_EQ(FCString::Stristr(Text, TEXT("")), Text);
	EXPECT_EQ(FCString::Stristr(TEXT(""), TEXT("a")), nullptr);
}

TEST(CStringTest, CharacterClasses)
{
	struct FCase
	{
		TCHAR Char;
		bool bUpper, bLower, bAlpha, bDigit, bWhite, bPunct;
		TCHAR Upper, Lower;
	};
	// Classes and case change cover ASCII only: 'é' belongs to no class and keeps its value both
	// ways. '~' (0x7E) is still punctuation, while the control character 0x7F is not.
	const FCase Cases[] = {
		{'a', false, true, true, false, false, false, 'A', 'a'},
		{'Z', true, false, true, false, false, false, 'Z', 'z'},
		{'5', false, false, false, true, false, false, '5', '5'},
		{' ', false, false, false, false, true, false, ' ', ' '},
		{'\t', false, false, false, false, true, false, '\t', '\t'},
		{'\r', false, false, false, false, true, false, '\r', '\r'},
		{'_', false, false, false, false, false, true, '_', '_'},
		{'~', false, false, false, false, false, true, '~', '~'},
		{0x7F, false, false, false, false, false, false, 0x7F, 0x7F},
		{u'é', false, false, false, false, false, false, u'é', u'é'},
	};
	for (const FCase& Case : Cases)
	{
		// The cast prints the character code, which stays readable for a tab or 0x7F.
		EXPECT_EQ(FChar::IsUpper(Case.Char), Case.bUpper) << int(Case.Char);
		EXPECT_EQ(FChar::IsLower(Case.Char), Case.bLower) << int(Case.Char);
		EXPECT_EQ(FChar::IsAlpha(Case.Char), Case.bAlpha) << int(Case.Char);
		EXPECT_EQ(FChar::IsDigit(Case.Char), Case.bDigit) << int(Case.Char);
		EXPECT_EQ(FChar::IsAlnum(Case.Char), Case.bAlpha || Case.bDigit) << int(Case.Char);
		EXPECT_EQ(FChar::IsWhitespace(Case.Char), Case.bWhite) << int(Case.Char);
		EXPECT_EQ(FChar::IsPunct(Case.Char), Case.bPunct) << int(Case.Char);
		EXPECT_EQ(FChar::ToUpper(Case.Char), Case.Upper) << int(Case.Char);
		EXPECT_EQ(FChar::ToLower(Case.Char), Case.Lower) << int(Case.Char);
	}
}
