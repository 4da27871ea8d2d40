/*
 * Checks the text and files of an input test's report: single lines, the verdict line, the bytes
 * on disk, and two helpers that bring yaw changes into range and shorten vectors. The tests call
 * free functions and share no state apart from the temporary folder. File tests save first, then
 * read the raw bytes back, so that line ends and encoding are compared and not just the decoded
 * text.
 */
#include "CoreMinimal.h"
#include "KestraneInputReport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// Names are fixed, so a later run meets the files and folder of an earlier one; each test
	// therefore passes a name of its own.
	FString TempPath(const TCHAR* Name)
	{
		return FPaths::Combine(FString(UTF8_TO_TCHAR(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")), FString::Printf(TEXT("KestraneInputReportTest_%s"), Name));
	}
}

TEST(KestraneInputReportTest, LinesHaveTwoBlanksBetweenTheirFields)
{
	EXPECT_EQ(MakeInputReportLine(true, TEXT("W walks forward"), TEXT("moved 499 cm that way")), FString(TEXT("PASS  W walks forward  moved 499 cm that way")));
	// An empty detail keeps its separator, so the line ends in two blanks.
	EXPECT_EQ(MakeInputReportLine(false, TEXT("E gets out"), FString()), FString(TEXT("FAIL  E gets out  ")));
}

TEST(KestraneInputReportTest, VerdictNeedsOnePassAndNoFailure)
{
	struct FCase
	{
		int32 Passed;
		int32 Failed;
		const TCHAR* Line;
	};
	const FCase Cases[] = {
		{37, 0, TEXT("KESTRANE_INPUT_RESULT=PASS passed=37 failed=0")},
		{36, 1, TEXT("KESTRANE_INPUT_RESULT=FAIL passed=36 failed=1")},
		{0, 0, TEXT("KESTRANE_INPUT_RESULT=FAIL passed=0 failed=0")},
		{0, 1, TEXT("KESTRANE_INPUT_RESULT=FAIL passed=0 failed=1")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(MakeInputResultLine(Case.Passed, Case.Failed), FString(Case.Line));
		EXPECT_EQ(IsInputTestPassed(Case.Passed, Case.Failed), Case.Failed == 0 && Case.Passed > 0);
	}
}

TEST(KestraneInputReportTest, FileEndsEveryLineWithCrLfInOneByteText)
{
	const FString Path = TempPath(TEXT("Ascii.txt"));
	ASSERT_TRUE(SaveInputReport({TEXT("map Network"), TEXT("PASS  a  "), TEXT("KESTRANE_INPUT_RESULT=PASS passed=1 failed=0")}, Path));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	const char Expected[] = "map Network\r\nPASS  a  \r\nKESTRANE_INPUT_RESULT=PASS passed=1 failed=0\r\n";
	// The array's size counts the closing zero, which the file does not hold.
	ASSERT_EQ(Bytes.Num(), static_cast<int32>(sizeof(Expected) - 1));
	for (int32 Index = 0; Index < Bytes.Num(); ++Index)
	{
		EXPECT_EQ(Bytes[Index], static_cast<uint8>(Expected[Index])) << Index;
	}
}

TEST(KestraneInputReportTest, OneCharacterBeyondAsciiMakesTheWholeFileUtf16)
{
	const FString Path = TempPath(TEXT("Unicode.txt"));
	ASSERT_TRUE(SaveInputReport({TEXT("map K\u00f6ln"), TEXT("x")}, Path));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	// Byte-order mark, then two bytes a character: "map Köln\r\nx\r\n" is 13 characters.
	ASSERT_EQ(Bytes.Num(), 2 + 2 * 13);
	EXPECT_EQ(Bytes[0], 0xFF);
	EXPECT_EQ(Bytes[1], 0xFE);
	// The character at index 5 of the text is the o-umlaut (U+00F6): byte 2 + 2 * 5 = 12, low byte
	// first.
	EXPECT_EQ(Bytes[2 + 2 * 5], 0xF6);
	EXPECT_EQ(Bytes[2 + 2 * 5 + 1], 0x00);
	EXPECT_EQ(Bytes[Bytes.Num() - 4], '\r');
	EXPECT_EQ(Bytes[Bytes.Num() - 2], '\n');
}

TEST(KestraneInputReportTest, AReportThatCannotBeWrittenSaysSo)
{
	// A folder stands where the file should go.
	const FString Folder = TempPath(TEXT("Folder"));
	// Saving below the path creates it as a folder, which the second save then runs into.
	ASSERT_TRUE(SaveInputReport({TEXT("x")}, Folder + TEXT("/inner.txt")));
	EXPECT_FALSE(SaveInputReport({TEXT("x")}, Folder));
}

TEST(KestraneInputReportTest, YawChangesComeBackIntoHalfATurn)
{
	struct FCase
	{
		float From;
		float To;
		float Change;
	};
	// 179 to -179 is -358 before wrapping and 2 after it. Exactly half a turn keeps its sign, so
	// both 180 and -180 can come back.
	const FCase Cases[] = {
		{179.0f, -179.0f, 2.0f},
		{-179.0f, 179.0f, -2.0f},
		{178.0f, -178.0f, 4.0f},
		{10.0f, 40.0f, 30.0f},
		{0.0f, 180.0f, 180.0f},
		{90.0f, -90.0f, -180.0f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(WrapYawChange(Case.To - Case.From), Case.Change, 1e-4f) << Case.From << " -> " << Case.To;
	}
}

TEST(KestraneInputReportTest, CompactVectorsLeaveOutTinyComponents)
{
	EXPECT_EQ(CompactVectorText(FVector::ZeroVector), FString(TEXT("V(0)")));
	EXPECT_EQ(CompactVectorText(FVector(0.0001f, -0.0001f, 0.0f)), FString(TEXT("V(0)")));
	EXPECT_EQ(CompactVectorText(FVector(-0.08f, 0.0f, 0.97f)), FString(TEXT("V(X=-0.08, Z=0.97)")));
	EXPECT_EQ(CompactVectorText(FVector(1.0f, 1e-9f, -28433.29f)), FString(TEXT("V(X=1.00, Z=-28433.29)")));
	// 0.0002 is large enough to be kept, although two decimals then show it as 0.00.
	EXPECT_EQ(CompactVectorText(FVector(0.0002f, 0.0f, 0.0f)), FString(TEXT("V(X=0.00)")));
}
