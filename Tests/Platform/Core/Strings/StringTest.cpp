/*
 * Fixes the behaviour of the string class from construction and encoding conversion through
 * editing, comparison, searching, splitting and path joining to number formatting and printf.
 * Larger groups are tables of inputs and expected texts, and failures are printed through a UTF-8
 * helper. Two rules recur: operators, hashing and searches ignore case by default while Equals
 * respects it, and out-of-range counts are clamped. Several checks pass a string its own text, so
 * the order of reading and writing inside those operations matters.
 */
#include "Containers/Map.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/Crc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
	/** Readable failure output for UTF-16 strings. */
	std::string Show(const FString& S)
	{
		return ToUtf8(S);
	}

	// Passed to Printf with %d below, where an enum value prints as its underlying number, here 2.
	enum class EColour : uint8
	{
		Red = 2,
	};
}

TEST(StringTest, ConstructionAndConversion)
{
	// Even an empty string must dereference to terminated text, because building a std::u16string
	// from null is undefined.
	EXPECT_EQ(std::u16string(*FString()), u"");
	EXPECT_EQ(FString(static_cast<const TCHAR*>(nullptr)).Len(), 0);
	EXPECT_EQ(FString(TEXT("abc")).Len(), 3);
	EXPECT_EQ(std::u16string(*FString(2, TEXT("abc"))), u"ab");
	// The count is an upper limit: asking for 9 characters stops at the end of the three that
	// exist.
	EXPECT_EQ(std::u16string(*FString(9, TEXT("abc"))), u"abc");
	EXPECT_TRUE(FString().IsEmpty());

	// UTF-8 in and out, including a character outside the 16-bit plane (a surrogate pair).
	const FString Mixed("Stra\xC3\x9F" "e \xF0\x9F\x9A\x97");
	EXPECT_EQ(std::u16string(*Mixed), u"Straße \U0001F697");
	// Length counts 16-bit units, not visible characters: six for the word, one for the blank and
	// two for the surrogate pair.
	EXPECT_EQ(Mixed.Len(), 9);
	// The literal is split after \x9F because a hex escape swallows each hex digit that follows,
	// and 'e' is one.
	EXPECT_EQ(ToUtf8(Mixed), "Stra\xC3\x9F" "e \xF0\x9F\x9A\x97");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Mixed)), ToUtf8(Mixed));
	EXPECT_EQ(std::u16string(UTF8_TO_TCHAR("\xC3\xA9")), u"é");
	EXPECT_EQ(FString(std::string("road")).Len(), 4);

	// Malformed input becomes U+FFFD; ANSI is Latin-1 with '?' beyond it.
	EXPECT_EQ(std::u16string(*FString("a\xFF" "b")), u"a\uFFFDb");
	// A two-byte sequence cut off after its first byte yields one replacement character.
	EXPECT_EQ(std::u16string(*FString("\xC3")), u"\uFFFD");
	// 0xD800 is the first half of a surrogate pair with no second half, so it is encoded as
	// U+FFFD, the bytes EF BF BD.
	const TCHAR LoneSurrogate[] = {u'x', 0xD800, 0};
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(LoneSurrogate)), "x\xEF\xBF\xBD");
	EXPECT_EQ(std::string(TCHAR_TO_ANSI(TEXT("é€"))), "\xE9?");
	EXPECT_EQ(std::u16string(ANSI_TO_TCHAR("\xE9")), u"é");
	EXPECT_EQ(FTCHARToUTF8(TEXT("é")).Length(), 2);
}

TEST(StringTest, AppendingAndAccess)
{
	FString S(TEXT("ab"));
	S += TEXT("cd");
	S += FString(TEXT("ef"));
	S += TEXT('g');
	S.AppendChar('h');
	EXPECT_TRUE(S.Equals(TEXT("abcdefgh")));
	EXPECT_TRUE((FString(TEXT("x")) + TEXT("y") + FString(TEXT("z"))).Equals(TEXT("xyz")));
	EXPECT_TRUE((TEXT("w") + FString(TEXT("x"))).Equals(TEXT("wx")));

	EXPECT_EQ(S[0], 'a');
	S[0] = 'A';
	EXPECT_EQ(S[0], 'A');
	// The string holds eight characters, so 7 is the last valid index and the length itself is
	// already out of bounds.
	EXPECT_DEATH((void)S[8], "out of bounds");

	FString Collected;
	for (TCHAR Char : S)
	{
		Collected.AppendChar(FChar::ToUpper(Char));
	}
	EXPECT_TRUE(Collected.Equals(TEXT("ABCDEFGH")));

	// Appending or assigning a string's own text.
	FString Self(TEXT("ab"));
	// The source lies in the buffer being grown, so its text must survive a reallocation. "ab"
	// becomes "abab", and appending the two characters from offset 1 adds "ba" to give "ababba".
	Self += Self;
	Self.AppendChars(*Self + 1, 2);
	EXPECT_TRUE(Self.Equals(TEXT("ababba")));
	// The new text is the tail of the old one, so it has to be taken before the old contents are
	// discarded.
	Self = *Self + 4;
	EXPECT_TRUE(Self.Equals(TEXT("ba")));

	S.Reset();
	EXPECT_TRUE(S.IsEmpty());
	EXPECT_EQ(std::u16string(*S), u"");
	S = TEXT("again");
	EXPECT_EQ(S.Len(), 5);
	S.Empty();
	EXPECT_EQ(S.Len(), 0);
}

TEST(StringTest, ComparisonIgnoresCaseUnlessAsked)
{
	const FString Road(TEXT("Road"));
	EXPECT_TRUE(Road == FString(TEXT("ROAD")));
	EXPECT_TRUE(Road == TEXT("road"));
	EXPECT_TRUE(TEXT("rOaD") == Road);
	EXPECT_TRUE(Road != TEXT("Roads"));
	// Equals respects case unless told otherwise, the opposite of operator==.
	EXPECT_FALSE(Road.Equals(TEXT("road")));
	EXPECT_TRUE(Road.Equals(TEXT("road"), ESearchCase::IgnoreCase));
	// 'R' is 0x52 and 'r' is 0x72, so the upper-case spelling comes first.
	EXPECT_LT(Road.Compare(TEXT("road")), 0);
	EXPECT_EQ(Road.Compare(TEXT("road"), ESearchCase::IgnoreCase), 0);
	EXPECT_GT(FString(TEXT("b")).Compare(TEXT("A"), ESearchCase::IgnoreCase), 0);

	// Case-insensitive ordering compares lower-cased characters: '_' sorts before letters.
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
	// Texts that differ in case alone are equivalent in this ordering, so neither is less than the
	// other.
	EXPECT_FALSE(FString(TEXT("APPLE")) < FString(TEXT("apple")));
	EXPECT_TRUE(FString(TEXT("A_")) < FString(TEXT("Aa")));
	EXPECT_TRUE(FString(TEXT("ab")) < FString(TEXT("abc")));

	// Hashing agrees with == and is the engine's case-insensitive string hash.
	EXPECT_EQ(GetTypeHash(FString(TEXT("Road"))), GetTypeHash(FString(TEXT("rOAD"))));
	EXPECT_EQ(GetTypeHash(FString(TEXT("Road"))), FCrc::Strihash_DEPRECATED(TEXT("Road")));
	TMap<FString, int32> Map;
	Map.Add(TEXT("Kerb"), 1);
	// The lookup succeeds because hash and equality both ignore case; if just one did, equal keys
	// could be missed.
	EXPECT_EQ(Map.FindRef(TEXT("KERB")), 1);
}

TEST(StringTest, Find)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Sub;
		ESearchCase::Type Case;
		ESearchDir::Type Dir;
		int32 Start;
		int32 Expected;
	};
	using enum ESearchCase::Type;
	using enum ESearchDir::Type;
	// A start of INDEX_NONE searches the whole text. Searching forward, a negative start counts as
	// 0 and one past the end finds nothing. Searching backward in "abcabc" from 5, the "bc" at 4
	// would end at 6, so the one at 1 is returned; from 2 even that one ends too late, at 3. An
	// empty search text is found at 0 going forward and at the length going backward.
	const FCase Cases[] = {
		{TEXT("abcABC"), TEXT("B"), IgnoreCase, FromStart, INDEX_NONE, 1},
		{TEXT("abcABC"), TEXT("B"), CaseSensitive, FromStart, INDEX_NONE, 4},
		{TEXT("abcABC"), TEXT("b"), IgnoreCase, FromEnd, INDEX_NONE, 4},
		{TEXT("abcABC"), TEXT("b"), CaseSensitive, FromEnd, INDEX_NONE, 1},
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromStart, 2, 4},
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromStart, -5, 1},
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromStart, 99, INDEX_NONE},
		// From the end, a match must end at or before the start position.
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromEnd, 5, 1},
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromEnd, 6, 4},
		{TEXT("abcabc"), TEXT("bc"), IgnoreCase, FromEnd, 2, INDEX_NONE},
		{TEXT("abc"), TEXT("abcd"), IgnoreCase, FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT("abc"), TEXT("x"), IgnoreCase, FromEnd, INDEX_NONE, INDEX_NONE},
		{TEXT("abc"), TEXT(""), IgnoreCase, FromStart, INDEX_NONE, 0},
		{TEXT("abc"), TEXT(""), IgnoreCase, FromEnd, INDEX_NONE, 3},
		{TEXT(""), TEXT("a"), IgnoreCase, FromStart, INDEX_NONE, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FString(Case.Text).Find(Case.Sub, Case.Case, Case.Dir, Case.Start), Case.Expected)
			<< Show(Case.Text) << " / " << Show(Case.Sub) << " start " << Case.Start;
	}
	// A null search text is not found, whereas an empty one is.
	EXPECT_EQ(FString(TEXT("abc")).Find(static_cast<const TCHAR*>(nullptr)), INDEX_NONE);
	EXPECT_TRUE(FString(TEXT("Highway")).Contains(TEXT("WAY")));
	EXPECT_FALSE(FString(TEXT("Highway")).Contains(TEXT("WAY"), ESearchCase::CaseSensitive));
}

TEST(StringTest, StartsAndEndsWith)
{
	const FString S(TEXT("RoadNetwork"));
	EXPECT_TRUE(S.StartsWith(TEXT("road")));
	EXPECT_FALSE(S.StartsWith(TEXT("road"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(S.EndsWith(FString(TEXT("WORK"))));
	EXPECT_FALSE(S.EndsWith(TEXT("Work!")));
	EXPECT_FALSE(S.StartsWith(TEXT("RoadNetworks")));
	// An empty prefix or suffix does not match, as in the engine.
	EXPECT_FALSE(S.StartsWith(TEXT("")));
	EXPECT_FALSE(S.EndsWith(TEXT("")));
	EXPECT_FALSE(FString().StartsWith(TEXT("a")));
}

TEST(StringTest, ReplaceAndReplaceInline)
{
	EXPECT_TRUE(FString(TEXT("a-b-A")).Replace(TEXT("a"), TEXT("xy")).Equals(TEXT("xy-b-xy")));
	EXPECT_TRUE(FString(TEXT("a-b-A")).Replace(TEXT("a"), TEXT("x"), ESearchCase::CaseSensitive).Equals(TEXT("x-b-A")));
	// Matches are taken from the left and do not overlap: the first two letters become "b" and the
	// single one left stays.
	EXPECT_TRUE(FString(TEXT("aaa")).Replace(TEXT("aa"), TEXT("b")).Equals(TEXT("ba")));
	// An empty search text leaves the string alone instead of matching between characters.
	EXPECT_TRUE(FString(TEXT("abc")).Replace(TEXT(""), TEXT("x")).Equals(TEXT("abc")));
	EXPECT_TRUE(FString(TEXT("abc")).Replace(TEXT("b"), TEXT("")).Equals(TEXT("ac")));
	// The replacement contains the search text, so the scan must go on after the inserted text;
	// rescanning it would never end.
	EXPECT_TRUE(FString(TEXT("a")).Replace(TEXT("a"), TEXT("aa")).Equals(TEXT("aa")));

	FString S(TEXT("x.y.z"));
	// The return value is the number of replacements made.
	EXPECT_EQ(S.ReplaceInline(TEXT("."), TEXT("/")), 2);
	EXPECT_TRUE(S.Equals(TEXT("x/y/z")));
	EXPECT_EQ(S.ReplaceInline(TEXT("?"), TEXT("!")), 0);
}

TEST(StringTest, SubstringsClampTheirCounts)
{
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	const FString S(TEXT("abcdef"));
	// Counts below zero act as 0 and counts beyond the end stop there. Mid measures its count from
	// the start as given, before clamping: Mid(-2, 4) covers positions -2 to 1, of which 0 and 1
	// exist, giving "ab".
	const FCase Cases[] = {
		{S.Left(2), TEXT("ab")},
		{S.Left(0), TEXT("")},
		{S.Left(-1), TEXT("")},
		{S.Left(99), TEXT("abcdef")},
		{S.Right(2), TEXT("ef")},
		{S.Right(99), TEXT("abcdef")},
		{S.Right(-3), TEXT("")},
		{S.Mid(2), TEXT("cdef")},
		{S.Mid(2, 2), TEXT("cd")},
		{S.Mid(4, 99), TEXT("ef")},
		{S.Mid(99), TEXT("")},
		{S.Mid(-2, 4), TEXT("ab")},
		{S.Mid(1, -1), TEXT("")},
		{S.LeftChop(2), TEXT("abcd")},
		{S.LeftChop(99), TEXT("")},
		{S.RightChop(2), TEXT("cdef")},
		{S.RightChop(99), TEXT("")},
		{S.RightChop(-1), TEXT("abcdef")},
	};
	// The rows do not store their input, so the index is what identifies a failing one.
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		EXPECT_TRUE(Cases[Index].Actual.Equals(Cases[Index].Expected, ESearchCase::CaseSensitive)) << "case " << Index << ": " << Show(Cases[Index].Actual);
	}
}

TEST(StringTest, TrimCaseAndReverse)
{
	const FString S(TEXT(" \t Lane 1 \r\n"));
	EXPECT_TRUE(S.TrimStartAndEnd().Equals(TEXT("Lane 1")));
	EXPECT_TRUE(S.TrimStart().Equals(TEXT("Lane 1 \r\n")));
	EXPECT_TRUE(S.TrimEnd().Equals(TEXT(" \t Lane 1")));
	EXPECT_TRUE(FString(TEXT("   ")).TrimStartAndEnd().IsEmpty());
	// Case conversion changes ASCII letters only, so 'é' here and 'É' below stay as they are.
	EXPECT_TRUE(FString(TEXT("MiXeD 1é")).ToUpper().Equals(TEXT("MIXED 1é")));
	EXPECT_TRUE(FString(TEXT("MiXeD 1É")).ToLower().Equals(TEXT("mixed 1É")));
	EXPECT_TRUE(FString(TEXT("abc")).Reverse().Equals(TEXT("cba")));
	EXPECT_TRUE(FString().Reverse().IsEmpty());
}

TEST(StringTest, SplitAndParseIntoArray)
{
	FString Left;
	FString Right;
	// The split happens at the first delimiter by default, and later ones stay in the right half;
	// FromEnd below splits at the last.
	EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right));
	EXPECT_TRUE(Left.Equals(TEXT("Key")));
	EXPECT_TRUE(Right.Equals(TEXT("Value=More")));
	EXPECT_TRUE(FString(TEXT("Key=Value=More")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_TRUE(Left.Equals(TEXT("Key=Value")));
	EXPECT_TRUE(Right.Equals(TEXT("More")));
	// Either half may be declined by passing null.
	EXPECT_TRUE(FString(TEXT("aXb")).Split(TEXT("x"), nullptr, &Right));
	EXPECT_TRUE(Right.Equals(TEXT("b")));
	EXPECT_FALSE(FString(TEXT("aXb")).Split(TEXT("x"), &Left, &Right, ESearchCase::CaseSensitive));
	EXPECT_TRUE(Right.Equals(TEXT("b"))) << "outputs stay untouched when there is no match";

	FString Self(TEXT("one,two"));
	// The left output is the string being split, so the right half must be taken before Self is
	// overwritten with "one".
	EXPECT_TRUE(Self.Split(TEXT(","), &Self, &Right));
	EXPECT_TRUE(Self.Equals(TEXT("one")));
	EXPECT_TRUE(Right.Equals(TEXT("two")));

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Delimiter;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// With empty pieces kept, n delimiters give n + 1 pieces: the four commas in "a,b,,c," give
	// five, the last one empty. Delimiters match with case, so "aXbxc" is cut at 'x' only. An
	// empty delimiter returns the whole text as one piece. Empty text gives no piece when culling
	// and one empty piece otherwise.
	const FCase Cases[] = {
		{TEXT("a,b,,c,"), TEXT(","), true, {TEXT("a"), TEXT("b"), TEXT("c")}},
		{TEXT("a,b,,c,"), TEXT(","), false, {TEXT("a"), TEXT("b"), TEXT(""), TEXT("c"), TEXT("")}},
		{TEXT(",a"), TEXT(","), false, {TEXT(""), TEXT("a")}},
		{TEXT("a::b"), TEXT("::"), true, {TEXT("a"), TEXT("b")}},
		{TEXT("aXbxc"), TEXT("x"), true, {TEXT("aXb"), TEXT("c")}},
		{TEXT("abc"), TEXT(""), true, {TEXT("abc")}},
		{TEXT(""), TEXT(","), true, {}},
		{TEXT(""), TEXT(","), false, {TEXT("")}},
	};
	for (const FCase& Case : Cases)
	{
		// The leftover entry shows that the output array is cleared rather than appended to.
		TArray<FString> Out = {FString(TEXT("stale"))};
		EXPECT_EQ(FString(Case.Text).ParseIntoArray(Out, Case.Delimiter, Case.bCullEmpty), Case.Expected.Num()) << Show(Case.Text);
		// Stops the test on a count mismatch, because the loop below indexes Expected by the size
		// of Out.
		ASSERT_EQ(Out.Num(), Case.Expected.Num()) << Show(Case.Text);
		for (int32 Index = 0; Index < Out.Num(); ++Index)
		{
			EXPECT_TRUE(Out[Index].Equals(Case.Expected[Index])) << Show(Case.Text) << " piece " << Index;
		}
	}

	EXPECT_TRUE(FString::Join({FString(TEXT("a")), FString(TEXT("b")), FString(TEXT("c"))}, TEXT(", ")).Equals(TEXT("a, b, c")));
	EXPECT_TRUE(FString::Join({}, TEXT(",")).IsEmpty());
}

TEST(StringTest, PathJoinPutsExactlyOneSlash)
{
	struct FCase
	{
		const TCHAR* Lhs;
		const TCHAR* Rhs;
		const TCHAR* Expected;
	};
	// Slashes at the seam collapse into one, even for "Saved/" with "//Screenshots", and a
	// trailing backslash counts as a separator. An empty left side adds nothing, so "/abs" stays
	// absolute, while an empty right side still ends the path with a slash.
	const FCase Cases[] = {
		{TEXT("Saved"), TEXT("Screenshots"), TEXT("Saved/Screenshots")},
		{TEXT("Saved/"), TEXT("Screenshots"), TEXT("Saved/Screenshots")},
		{TEXT("Saved"), TEXT("/Screenshots"), TEXT("Saved/Screenshots")},
		{TEXT("Saved/"), TEXT("//Screenshots"), TEXT("Saved/Screenshots")},
		{TEXT("C:\\Saved\\"), TEXT("Shot.png"), TEXT("C:\\Saved\\Shot.png")},
		{TEXT(""), TEXT("/abs"), TEXT("/abs")},
		{TEXT("dir"), TEXT(""), TEXT("dir/")},
		{TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE((FString(Case.Lhs) / Case.Rhs).Equals(Case.Expected)) << Show(Case.Lhs) << " / " << Show(Case.Rhs);
		// The in-place operator must agree with operator/ on the same rows.
		FString Joined(Case.Lhs);
		Joined /= FString(Case.Rhs);
		EXPECT_TRUE(Joined.Equals(Case.Expected));
	}
}

TEST(StringTest, NumbersAsText)
{
	EXPECT_TRUE(FString::FromInt(-42).Equals(TEXT("-42")));
	// The magnitude of this value does not fit in int32, so a conversion that negates first would
	// overflow.
	EXPECT_TRUE(FString::FromInt(std::numeric_limits<int32>::min()).Equals(TEXT("-2147483648")));

	struct FCase
	{
		double Value;
		int32 MinFractionalDigits;
		const TCHAR* Expected;
	};
	// Values are rounded to six decimals, then trailing zeros are dropped down to the requested
	// minimum. 1e-7 rounds to 0.000000 and shortens to "0.0", and a negative value that rounds to
	// zero loses its sign. A minimum above six pads with zeros, as the row asking for 8 shows.
	const FCase Cases[] = {
		{1.0, 1, TEXT("1.0")},
		{0.25, 1, TEXT("0.25")},
		{-3.5, 1, TEXT("-3.5")},
		{1e-7, 1, TEXT("0.0")},
		{-1e-7, 1, TEXT("0.0")},
		{-0.0, 1, TEXT("0.0")},
		{0.1234567, 1, TEXT("0.123457")},
		{12.0, 0, TEXT("12")},
		{12.5, 3, TEXT("12.500")},
		{2.0, 8, TEXT("2.00000000")},
		{1e10, 1, TEXT("10000000000.0")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(FString::SanitizeFloat(Case.Value, Case.MinFractionalDigits).Equals(Case.Expected)) << Case.Value << " gives " << Show(FString::SanitizeFloat(Case.Value, Case.MinFractionalDigits));
	}
	// Infinity gets no fractional digits despite the minimum.
	EXPECT_TRUE(FString::SanitizeFloat(std::numeric_limits<double>::infinity()).Equals(TEXT("inf")));

	EXPECT_TRUE(LexToString(7).Equals(TEXT("7")));
	EXPECT_TRUE(LexToString(uint64(18446744073709551615ull)).Equals(TEXT("18446744073709551615")));
	// An 8-bit integer must print as a number and not as a character.
	EXPECT_TRUE(LexToString(int8(-5)).Equals(TEXT("-5")));
	EXPECT_TRUE(LexToString(2.5f).Equals(TEXT("2.5")));
	EXPECT_TRUE(LexToString(true).Equals(TEXT("true")));
	EXPECT_TRUE(LexToString(TEXT("x")).Equals(TEXT("x")));
	EXPECT_EQ(FCString::Atoi(*FString(TEXT(" 12abc"))), 12);

	struct FNumericCase
	{
		const TCHAR* Text;
		bool bNumeric;
	};
	// Accepted texts have an optional sign, digits and at most one dot on either side of them,
	// with at least one digit. Exponents, blanks, hex prefixes and "inf" are refused, although the
	// parsing functions may read some of these.
	const FNumericCase NumericCases[] = {
		{TEXT("12"), true}, {TEXT("-1.5"), true}, {TEXT("+3"), true}, {TEXT(".5"), true}, {TEXT("5."), true},
		{TEXT(""), false}, {TEXT("-"), false}, {TEXT("."), false}, {TEXT("1.2.3"), false}, {TEXT("1e5"), false},
		{TEXT(" 1"), false}, {TEXT("0x10"), false}, {TEXT("inf"), false},
	};
	for (const FNumericCase& Case : NumericCases)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << Show(Case.Text);
	}
}

// Arguments are consumed from left to right, and a star takes one too: "%*d" with 4 and 1 pads 1
// to four columns. A missing argument prints as 0, an empty string or 0.000000 depending on the
// conversion, and a surplus one is ignored. An unknown or unfinished conversion is copied to the
// output unchanged.
TEST(StringTest, PrintfFollowsTheCLibrary)
{
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Read as unsigned 32 bits, -1 is 2^32 - 1, hence 4294967295 for %u and ffffffff for %x.
	const int32 Negative = -1;
	// Ties are decided on the stored binary value: 0.25 is exact and goes to the even 0.2, while
	// 0.35 and 1.005 are stored slightly low and round down. Integers too wide for their
	// conversion keep the low bits: 4294967297 is 2^32 + 1 and prints 1 with %d, and 300 - 256
	// leaves 44 with %hhd. Floating values given to %d are cut toward zero, so -3.99 prints -3.
	const FCase Cases[] = {
		// Rounding of the C library: halves to even on the exact binary value.
		{FString::Printf(TEXT("%.0f"), 2.5), TEXT("2")},
		{FString::Printf(TEXT("%.0f"), 3.5), TEXT("4")},
		{FString::Printf(TEXT("%.0f"), 0.5), TEXT("0")},
		{FString::Printf(TEXT("%.0f"), -0.5), TEXT("-0")},
		{FString::Printf(TEXT("%+.0f"), 0.4), TEXT("+0")},
		{FString::Printf(TEXT("%+.0f"), -3.7), TEXT("-4")},
		{FString::Printf(TEXT("%.1f"), 0.25), TEXT("0.2")},
		{FString::Printf(TEXT("%.1f"), 0.35), TEXT("0.3")},
		{FString::Printf(TEXT("%.2f"), 1.005), TEXT("1.00")},
		{FString::Printf(TEXT("%.2f"), 2.675f), TEXT("2.67")},
		{FString::Printf(TEXT("%f"), 1.5f), TEXT("1.500000")},
		{FString::Printf(TEXT("%e"), 12345.678), TEXT("1.234568e+04")},
		{FString::Printf(TEXT("%g"), 0.0001), TEXT("0.0001")},
		{FString::Printf(TEXT("%g"), 1e20), TEXT("1e+20")},
		// Integers, widths and flags.
		{FString::Printf(TEXT("%d|%i"), 42, -7), TEXT("42|-7")},
		{FString::Printf(TEXT("%02d:%02d"), 5, 30), TEXT("05:30")},
		{FString::Printf(TEXT("[%5d][%-5d]"), 42, 42), TEXT("[   42][42   ]")},
		{FString::Printf(TEXT("%08x"), 0xBEEFu), TEXT("0000beef")},
		{FString::Printf(TEXT("%X"), 255), TEXT("FF")},
		{FString::Printf(TEXT("%u"), 3000000000u), TEXT("3000000000")},
		{FString::Printf(TEXT("%lld|%llu|%ld"), int64(-9000000000), uint64(18000000000u), int64(1) << 40), TEXT("-9000000000|18000000000|1099511627776")},
		{FString::Printf(TEXT("%*d|%-*d|%.*f"), 4, 1, 3, 2, 1, 0.25), TEXT("   1|2  |0.2")},
		{FString::Printf(TEXT("%d"), EColour::Red), TEXT("2")},
		{FString::Printf(TEXT("%d %d"), true, 'A'), TEXT("1 65")},
		// Strings and characters.
		{FString::Printf(TEXT("<%s>"), TEXT("road")), TEXT("<road>")},
		{FString::Printf(TEXT("<%s>"), *FString(TEXT("lane"))), TEXT("<lane>")},
		{FString::Printf(TEXT("<%6s|%-6s|%.2s>"), TEXT("ab"), TEXT("cd"), TEXT("efgh")), TEXT("<    ab|cd    |ef>")},
		{FString::Printf(TEXT("%s"), "utf\xC3\xA9"), TEXT("utfé")},
		{FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), TEXT("(null)")},
		{FString::Printf(TEXT("%c%c"), TEXT('o'), 'k'), TEXT("ok")},
		{FString::Printf(TEXT("100%%")), TEXT("100%")},
		{FString::Printf(TEXT("plain")), TEXT("plain")},
		// Mismatched or missing arguments are converted, never undefined.
		{FString::Printf(TEXT("%d"), 3.99), TEXT("3")},
		{FString::Printf(TEXT("%d"), -3.99), TEXT("-3")},
		{FString::Printf(TEXT("%d"), std::nan("")), TEXT("0")},
		{FString::Printf(TEXT("%d"), 1e300), TEXT("-1")},
		{FString::Printf(TEXT("%.1f"), 3), TEXT("3.0")},
		{FString::Printf(TEXT("%u"), Negative), TEXT("4294967295")},
		{FString::Printf(TEXT("%x"), Negative), TEXT("ffffffff")},
		{FString::Printf(TEXT("%d"), int64(4294967297)), TEXT("1")},
		{FString::Printf(TEXT("%hhd"), 300), TEXT("44")},
		{FString::Printf(TEXT("%s|%s"), 12, 2.5), TEXT("12|2.5")},
		{FString::Printf(TEXT("[%d][%s][%f]")), TEXT("[0][][0.000000]")},
		{FString::Printf(TEXT("%d"), 1, 2), TEXT("1")},
		{FString::Printf(TEXT("%y|%"), 1), TEXT("%y|%")},
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		// Case must be respected here to tell the output of %x from that of %X.
		EXPECT_TRUE(Cases[Index].Actual.Equals(Cases[Index].Expected, ESearchCase::CaseSensitive))
			<< "case " << Index << ": got \"" << Show(Cases[Index].Actual) << "\", expected \"" << Show(Cases[Index].Expected) << "\"";
	}

	// Long output is not cut at any buffer size.
	EXPECT_EQ(FString::Printf(TEXT("%300d"), 1).Len(), 300);
	// One digit, the dot and 200 decimals make 202.
	EXPECT_EQ(FString::Printf(TEXT("%.200f"), 1.0).Len(), 202);
}
