/*
 * Checks how FParse reads switches and values from a command line, mostly with tables of named
 * cases run through one loop per test. Param answers whether a bare switch is present, and the
 * Value overloads find a "Name=" match and convert what follows to text, integers or floats. The
 * overloads differ in how they treat quotes, which the tables pin down. Outputs start with a
 * marker value, so a failed lookup can be seen to leave them alone. The last test runs whole
 * command lines through both functions.
 */
#include "Misc/Parse.h"

#include <gtest/gtest.h>

namespace
{
	struct FParamCase
	{
		const char* Name;
		const TCHAR* Stream;
		bool bPresent;
	};

	struct FValueCase
	{
		const char* Name;
		const TCHAR* Stream;
		const TCHAR* Match;
		// When set, a comma or closing parenthesis also ends an unquoted value; blanks, tabs and
		// line ends do so either way.
		bool bStopOnSeparator;
		bool bFound;
		// Null where nothing is found; the loop then expects the marker text instead and does not
		// read this.
		const TCHAR* Expected;
	};

	struct FIntCase
	{
		const char* Name;
		const TCHAR* Stream;
		bool bFound;
		// For cases that are not found this is 99, the value the loop puts in beforehand.
		int32 Expected;
	};
}

TEST(ParseTest, SwitchTest)
{
	// A switch counts when a dash or slash stands before it, that dash is not glued to a preceding
	// letter, and the name ends at a blank or the end of the line. So "-KestraneInputTest=1" is
	// not the bare switch, and text inside double quotes is passed over. A rejected occurrence
	// does not end the search: "x-KestraneInputTest -KestraneInputTest" is still found through its
	// second one.
	const FParamCase Cases[] = {
		{"dash", TEXT("-KestraneInputTest"), true},
		{"slash", TEXT("/KestraneInputTest"), true},
		{"after other switches", TEXT("Map -Foo -KestraneInputTest"), true},
		{"before other switches", TEXT("-KestraneInputTest -KestraneNet=server"), true},
		{"tab separated", TEXT("-Foo\t-KestraneInputTest\t-Bar"), true},
		{"after a quoted value", TEXT("-KestranePrefix=\"a b\" -KestraneInputTest"), true},
		{"second occurrence counts", TEXT("x-KestraneInputTest -KestraneInputTest"), true},
		{"empty line", TEXT(""), false},
		{"dash glued behind a letter", TEXT("x-KestraneInputTest"), false},
		{"longer name", TEXT("-KestraneInputTestX"), false},
		{"value switch of the same name", TEXT("-KestraneInputTest=1"), false},
		{"inside double quotes", TEXT("-KestranePrefix=\"a -KestraneInputTest\""), false},
	};
	for (const FParamCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Stream, TEXT("KestraneInputTest")), Case.bPresent) << Case.Name;
	}
	EXPECT_FALSE(FParse::Param(nullptr, TEXT("KestraneInputTest")));
	// The line has a bare dash followed by a blank, which an empty name would match if it were not
	// ruled out.
	EXPECT_FALSE(FParse::Param(TEXT("- -"), TEXT("")));
}

TEST(ParseTest, StringValue)
{
	// The match needs no dash, but a letter or digit directly before it rules it out, while an
	// underscore does not. For "a,b)c d" the value is "a,b)c" without the separator stop, as only
	// the blank ends it; with the stop, "a,b" gives "a". A quoted value runs to the closing quote
	// or the end of the line, and keeps blanks and commas whatever the flag says. An empty value
	// still counts as found, so callers can tell "-KestraneNet=" from a missing switch.
	const FValueCase Cases[] = {
		{"plain", TEXT("-KestraneNet=server"), TEXT("KestraneNet="), true, true, TEXT("server")},
		{"letter case of the value kept", TEXT("-KestraneNet=SERVER"), TEXT("KestraneNet="), true, true, TEXT("SERVER")},
		{"switch in any case", TEXT("-kestranenet=client"), TEXT("KestraneNet="), true, true, TEXT("client")},
		{"empty value still found", TEXT("-KestraneNet="), TEXT("KestraneNet="), true, true, TEXT("")},
		{"without dash", TEXT("KestraneNet=a"), TEXT("KestraneNet="), true, true, TEXT("a")},
		{"ends at blank", TEXT("-KestranePrefix=shot -KestraneInputTest"), TEXT("KestranePrefix="), true, true, TEXT("shot")},
		{"ends at tab", TEXT("-KestranePrefix=a\tb"), TEXT("KestranePrefix="), true, true, TEXT("a")},
		{"ends at line end", TEXT("-KestranePrefix=a\r\nb"), TEXT("KestranePrefix="), true, true, TEXT("a")},
		{"leading blanks skipped", TEXT("-KestranePrefix=  \tshot"), TEXT("KestranePrefix="), true, true, TEXT("shot")},
		{"stops at comma", TEXT("-KestranePrefix=a,b"), TEXT("KestranePrefix="), true, true, TEXT("a")},
		{"stops at parenthesis", TEXT("-KestranePrefix=a)b"), TEXT("KestranePrefix="), true, true, TEXT("a")},
		{"separators kept without stop", TEXT("-KestranePrefix=a,b)c d"), TEXT("KestranePrefix="), false, true, TEXT("a,b)c")},
		{"views read whole", TEXT("-KestraneShots -KestraneViews=0,0,+500,1000,0,+0;100,100,800,0,0,0,60 -nullrhi"), TEXT("KestraneViews="), false, true, TEXT("0,0,+500,1000,0,+0;100,100,800,0,0,0,60")},
		{"quoted keeps blanks and commas", TEXT("-KestranePrefix=\"my shots, 2\" -X"), TEXT("KestranePrefix="), true, true, TEXT("my shots, 2")},
		{"unterminated quote runs to the end", TEXT("-KestranePrefix=\"my shots"), TEXT("KestranePrefix="), true, true, TEXT("my shots")},
		{"empty quotes", TEXT("-KestranePrefix=\"\" -X"), TEXT("KestranePrefix="), true, true, TEXT("")},
		{"first occurrence wins", TEXT("-KestranePrefix=one -KestranePrefix=two"), TEXT("KestranePrefix="), true, true, TEXT("one")},
		{"glued behind a letter", TEXT("-XKestranePrefix=a"), TEXT("KestranePrefix="), true, false, nullptr},
		{"glued behind a digit", TEXT("-1KestranePrefix=a"), TEXT("KestranePrefix="), true, false, nullptr},
		{"behind an underscore", TEXT("_KestranePrefix=a"), TEXT("KestranePrefix="), true, true, TEXT("a")},
		{"inside quotes skipped", TEXT("-Other=\"-KestranePrefix=a\""), TEXT("KestranePrefix="), true, false, nullptr},
		{"found after quotes", TEXT("-Other=\"-KestranePrefix=a\" -KestranePrefix=b"), TEXT("KestranePrefix="), true, true, TEXT("b")},
		{"absent", TEXT("-KestraneShots"), TEXT("KestranePrefix="), true, false, nullptr},
	};
	for (const FValueCase& Case : Cases)
	{
		FString Value(TEXT("untouched"));
		EXPECT_EQ(FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator), Case.bFound) << Case.Name;
		// Expected is converted only when the case is found, since it is null otherwise.
		EXPECT_EQ(ToUtf8(Value), ToUtf8(FString(Case.bFound ? Case.Expected : TEXT("untouched")))) << Case.Name;
	}
}

TEST(ParseTest, IntegerValue)
{
	// Unlike the text overload, the integer one also matches inside quotes, so
	// "-Other=\"-KestraneSeed=8\"" gives 8. It does not strip quotes from the value either:
	// reading "\"8\"" stops at the quote and gives 0. True means only that the name was found, so
	// a result of 0 may come from "abc" or from an empty value.
	const FIntCase Cases[] = {
		{"plain", TEXT("-KestraneSeed=42"), true, 42},
		{"negative", TEXT("-KestraneSeed=-7"), true, -7},
		{"leading blank skipped", TEXT("-KestraneSeed= 12"), true, 12},
		{"stops at the first non-digit", TEXT("-KestraneSeed=3x9 -A"), true, 3},
		{"no digits reads 0", TEXT("-KestraneSeed=abc"), true, 0},
		{"empty reads 0", TEXT("-KestraneSeed="), true, 0},
		{"any case", TEXT("-kestraneseed=5"), true, 5},
		{"quoted text is not skipped", TEXT("-Other=\"-KestraneSeed=8\""), true, 8},
		{"a quoted number reads 0", TEXT("-KestraneSeed=\"8\""), true, 0},
		{"glued behind a letter", TEXT("-XKestraneSeed=5"), false, 99},
		{"absent", TEXT("-KestraneRerolls=4"), false, 99},
	};
	for (const FIntCase& Case : Cases)
	{
		// No case holds 99 as its number, so 99 afterwards means that nothing was written.
		int32 Value = 99;
		EXPECT_EQ(FParse::Value(Case.Stream, TEXT("KestraneSeed="), Value), Case.bFound) << Case.Name;
		EXPECT_EQ(Value, Case.Expected) << Case.Name;
	}
}

TEST(ParseTest, UnsignedAndFloatValue)
{
	uint32 Unsigned = 0;
	// 4000000000 is above the int32 maximum of 2147483647, so it comes out right only if it is
	// read as unsigned.
	EXPECT_TRUE(FParse::Value(TEXT("-N=4000000000"), TEXT("N="), Unsigned));
	EXPECT_EQ(Unsigned, 4000000000u);
	EXPECT_TRUE(FParse::Value(TEXT("-N=-1"), TEXT("N="), Unsigned));
	// A negative number wraps around: -1 becomes 2^32 - 1 = 4294967295.
	EXPECT_EQ(Unsigned, 0xFFFFFFFFu);

	float Float = 7.0f;
	EXPECT_TRUE(FParse::Value(TEXT("-Scale=2.5 -B"), TEXT("Scale="), Float));
	// A tolerance of zero asks for the exact value, which works because 2.5, -100, 0 and 7 are all
	// exact in a float.
	EXPECT_NEAR(Float, 2.5f, 0.0f);
	EXPECT_TRUE(FParse::Value(TEXT("-Scale=-1e2"), TEXT("Scale="), Float));
	EXPECT_NEAR(Float, -100.0f, 0.0f);
	// The name is found but no number follows, so the -100 from the call before is overwritten
	// with 0.
	EXPECT_TRUE(FParse::Value(TEXT("-Scale=x"), TEXT("Scale="), Float));
	EXPECT_NEAR(Float, 0.0f, 0.0f);
	Float = 7.0f;
	EXPECT_FALSE(FParse::Value(TEXT("-Other=1"), TEXT("Scale="), Float));
	EXPECT_NEAR(Float, 7.0f, 0.0f);
}

TEST(ParseTest, HarnessCommandLines)
{
	// What the demo module reads from whole command lines: its three mode switches, the network role and the prefix.
	struct FHarnessCase
	{
		const char* Name;
		const TCHAR* Line;
		bool bInputTest;
		bool bShots;
		bool bMarketing;
		// Separates a missing network switch from one with an empty value, as Net is "" in both
		// cases.
		bool bNetFound;
		const char* Net;
		const char* Prefix;
	};
	// The rows with and without a dash show that letter case does not matter to Param, but the
	// dash does: "-kestraneinputtest" counts and "KestraneInputTest" does not.
	const FHarnessCase Cases[] = {
		{"no harness switch", TEXT("Showcase -nullrhi -KestraneSeed=4"), false, false, false, false, "", ""},
		{"input test with server", TEXT("-KestraneInputTest -KestraneNet=server"), true, false, false, true, "server", ""},
		{"shots with client", TEXT("-KestraneShots -KestraneNet=client"), false, true, false, true, "client", ""},
		{"marketing alone", TEXT("-KestraneMarketing"), false, false, true, false, "", ""},
		{"marketing with input test", TEXT("-KestraneMarketing -KestraneInputTest"), true, false, true, false, "", ""},
		{"server in upper case", TEXT("-KestraneNet=SERVER"), false, false, false, true, "SERVER", ""},
		{"network switch without value", TEXT("-KestraneNet="), false, false, false, true, "", ""},
		{"prefix stops at comma", TEXT("-KestraneShots -KestranePrefix=a,b"), false, true, false, false, "", "a"},
		{"quoted prefix", TEXT("-KestraneShots -KestranePrefix=\"my shots, 2\""), false, true, false, false, "", "my shots, 2"},
		{"input test in lower case", TEXT("-kestraneinputtest"), true, false, false, false, "", ""},
		{"input test without dash", TEXT("KestraneInputTest"), false, false, false, false, "", ""},
		{"input test glued behind a letter", TEXT("-XKestraneInputTest"), false, false, false, false, "", ""},
	};
	for (const FHarnessCase& Case : Cases)
	{
		FString Net;
		FString Prefix;
		EXPECT_EQ(FParse::Param(Case.Line, TEXT("KestraneInputTest")), Case.bInputTest) << Case.Name;
		EXPECT_EQ(FParse::Param(Case.Line, TEXT("KestraneShots")), Case.bShots) << Case.Name;
		EXPECT_EQ(FParse::Param(Case.Line, TEXT("KestraneMarketing")), Case.bMarketing) << Case.Name;
		EXPECT_EQ(FParse::Value(Case.Line, TEXT("KestraneNet="), Net), Case.bNetFound) << Case.Name;
		// The result is not checked because the table has no column for it; a missing prefix
		// leaves the string empty, which the comparison below covers.
		FParse::Value(Case.Line, TEXT("KestranePrefix="), Prefix);
		EXPECT_EQ(ToUtf8(Net), Case.Net) << Case.Name;
		EXPECT_EQ(ToUtf8(Prefix), Case.Prefix) << Case.Name;
	}

	// Starts away from 0, so the check shows that an explicit 0 was read and not taken for a
	// missing value.
	int32 Rerolls = 16;
	EXPECT_TRUE(FParse::Value(TEXT("-KestraneInputTest -KestraneRerolls=0"), TEXT("KestraneRerolls="), Rerolls));
	EXPECT_EQ(Rerolls, 0);
	FString Views(TEXT("untouched"));
	EXPECT_TRUE(FParse::Value(TEXT("-KestraneShots -KestraneViews="), TEXT("KestraneViews="), Views, false));
	EXPECT_EQ(ToUtf8(Views), "");
}
