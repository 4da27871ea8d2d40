/*
 * Checks the process-wide command line and how it is built from an argument array. Building skips
 * the program name, joins the rest with blanks and adds quotes where an argument contains white
 * space. The last test sends a built line through the parser, so quoting and unquoting must agree.
 * The stored line is shared state, so the tests that set it leave it empty at the end.
 */
#include "Misc/CommandLine.h"

#include "Misc/Parse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Arguments[0] stands for the program name, as in main, so callers always supply it.
	FString Build(std::vector<const char*> Arguments)
	{
		return FCommandLine::BuildFromArgV(static_cast<int32>(Arguments.size()), Arguments.data());
	}
}

TEST(CommandLineTest, SetGetAndAppend)
{
	FCommandLine::Set(TEXT("Map -KestraneShots"));
	EXPECT_EQ(ToUtf8(FCommandLine::Get()), ToUtf8(TEXT("Map -KestraneShots")));
	FCommandLine::Append(TEXT(" -nullrhi"));
	EXPECT_EQ(ToUtf8(FCommandLine::Get()), ToUtf8(TEXT("Map -KestraneShots -nullrhi")));
	FCommandLine::Append(TEXT("X"));
	EXPECT_EQ(ToUtf8(FCommandLine::Get()), ToUtf8(TEXT("Map -KestraneShots -nullrhiX"))); // verbatim, no blank added
	// Null is accepted and clears the line.
	FCommandLine::Set(nullptr);
	EXPECT_EQ(ToUtf8(FCommandLine::Get()), "");
}

TEST(CommandLineTest, BuildFromArgVJoinsAndQuotes)
{
	struct FCase
	{
		const char* Name;
		std::vector<const char*> Arguments;
		const TCHAR* Expected;
	};
	// When '=' comes before the first blank, the quotes enclose just the value, so the key stays
	// readable to the parser. Otherwise they enclose the whole argument. The last literal is split
	// before "e" because a hex escape would take that letter as another digit.
	const FCase Cases[] = {
		{"program only", {"Demo"}, TEXT("")},
		{"joined with one blank", {"Demo", "Map", "-KestraneShots", "-KestraneSeed=4"}, TEXT("Map -KestraneShots -KestraneSeed=4")},
		{"value with a blank quoted", {"Demo", "-KestranePrefix=my shots"}, TEXT("-KestranePrefix=\"my shots\"")},
		{"value with a tab quoted", {"Demo", "-KestranePrefix=a\tb"}, TEXT("-KestranePrefix=\"a\tb\"")},
		{"argument with a blank quoted whole", {"Demo", "two words"}, TEXT("\"two words\"")},
		{"'=' after the blank quotes the whole", {"Demo", "a b=c"}, TEXT("\"a b=c\"")},
		{"UTF-8 decoded", {"Demo", "-Map=Stra\xC3\x9F" "e"}, TEXT("-Map=Stra\u00DFe")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(Build(Case.Arguments)), ToUtf8(Case.Expected)) << Case.Name;
	}
}

TEST(CommandLineTest, BuiltLineReadsBackThroughParse)
{
	// The string from Build dies at the end of this statement, so the reads below rely on Set
	// having stored its own copy.
	FCommandLine::Set(*Build({"Demo", "Map", "-KestranePrefix=run 1, b", "-KestraneInputTest", "-KestraneResult=/tmp/out dir/r.txt"}));
	const TCHAR* Line = FCommandLine::Get();
	FString Prefix;
	FString Result;
	EXPECT_TRUE(FParse::Param(Line, TEXT("KestraneInputTest")));
	EXPECT_TRUE(FParse::Value(Line, TEXT("KestranePrefix="), Prefix));
	EXPECT_TRUE(FParse::Value(Line, TEXT("KestraneResult="), Result));
	// The quotes carried the blanks and the comma through, and the parser removed them.
	EXPECT_EQ(ToUtf8(Prefix), "run 1, b");
	EXPECT_EQ(ToUtf8(Result), "/tmp/out dir/r.txt");
	FCommandLine::Set(TEXT(""));
}
