/*
 * Checks FFileHelper against the real file system. Text and byte arrays are saved and loaded
 * through it, while the bytes on disk are read or planted with plain standard streams, so a
 * mistake shared by saving and loading cannot cancel itself out. The fixture gives each test an
 * empty scratch folder, and its helpers resolve names inside that folder. The tests cover the
 * automatic encoding choice, the forced encodings, byte order marks on load, created folders, and
 * failures that leave the caller's output alone.
 */
#include "Misc/FileHelper.h"

#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace
{
	class FileHelperTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The process id keeps test processes that run at the same time out of each other's
			// folder.
			Root = std::filesystem::temp_directory_path() / ("KestraneFileHelperTest-" + std::to_string(getpid()));
			// Clears what an earlier run with the same process id may have left if it ended before
			// TearDown.
			std::filesystem::remove_all(Root);
			std::filesystem::create_directories(Root);
		}

		void TearDown() override
		{
			std::filesystem::remove_all(Root);
		}

		// An empty Name gives the scratch folder itself with a trailing slash, which the failure
		// test uses as a path that cannot be a file. Callers apply * to the returned temporary,
		// which lives until the end of the full expression and so outlasts the call it is passed
		// to.
		FString PathOf(const std::string& Name) const
		{
			return FString((Root / Name).string());
		}

		// A missing file gives an empty vector just as an empty file does, so callers assert first
		// that the save succeeded.
		std::vector<uint8> ReadBytes(const std::string& Name) const
		{
			std::ifstream Stream(Root / Name, std::ios::binary);
			return std::vector<uint8>(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
		}

		void WriteBytes(const std::string& Name, const std::vector<uint8>& Bytes) const
		{
			// Opening truncates an existing file, so cases can reuse one name. The destructor
			// flushes and closes on return, before the test loads the file.
			std::ofstream Stream(Root / Name, std::ios::binary);
			Stream.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
		}

		std::filesystem::path Root;
	};
}

TEST_F(FileHelperTest, AutoDetectWritesAsciiAsSingleBytes)
{
	const FString Report(TEXT("map Showcase\r\nPASS  walk  ok\r\n"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Report, *PathOf("report.txt")));
	const std::string Expected = "map Showcase\r\nPASS  walk  ok\r\n";
	EXPECT_EQ(ReadBytes("report.txt"), std::vector<uint8>(Expected.begin(), Expected.end()));

	FString Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *PathOf("report.txt")));
	EXPECT_EQ(ToUtf8(Loaded), Expected);
}

TEST_F(FileHelperTest, AutoDetectWritesOtherTextAsUtf16WithBom)
{
	const FString Report(TEXT("map Stra\u00DFe\r\n"));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Report, *PathOf("report.txt")));
	// The mark FF FE means little endian, so each unit has its low byte first: U+00DF becomes DF
	// 00. One character outside ASCII is enough to switch the whole file, and 12 characters give 2
	// + 24 = 26 bytes.
	const std::vector<uint8> Expected = {0xFF, 0xFE, 'm', 0, 'a', 0, 'p', 0, ' ', 0, 'S', 0, 't', 0, 'r', 0, 'a', 0, 0xDF, 0, 'e', 0, '\r', 0, '\n', 0};
	EXPECT_EQ(ReadBytes("report.txt"), Expected);

	FString Loaded;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *PathOf("report.txt")));
	EXPECT_EQ(ToUtf8(Loaded), ToUtf8(Report));
}

TEST_F(FileHelperTest, EachEncodingWritesItsBytesAndReadsBack)
{
	using EEncoding = FFileHelper::EEncodingOptions;
	// 'A', e acute, the euro sign and an emoji (a surrogate pair).
	const FString Text(TEXT("A\u00E9\u20AC\U0001F600"));
	struct FCase
	{
		const char* Name;
		EEncoding Encoding;
		std::vector<uint8> Bytes;
		bool bLossless;
	};
	// The emoji U+1F600 is the pair D83D DE00, stored as 3D D8 00 DE in UTF-16 and as the four
	// bytes F0 9F 98 80 in UTF-8. ANSI replaces each half of the pair by its own '?', hence four
	// question marks for three characters.
	const FCase Cases[] = {
		{"ansi", EEncoding::ForceAnsi, {'A', '?', '?', '?', '?'}, false},
		{"utf16", EEncoding::ForceUnicode, {0xFF, 0xFE, 'A', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}, true},
		{"utf8", EEncoding::ForceUTF8, {0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, true},
		{"utf8 without bom", EEncoding::ForceUTF8WithoutBOM, {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, true},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *PathOf("text.txt"), Case.Encoding)) << Case.Name;
		EXPECT_EQ(ReadBytes("text.txt"), Case.Bytes) << Case.Name;
		// The ANSI case is not read back, as its '?' bytes no longer tell which characters they
		// replaced.
		if (Case.bLossless)
		{
			FString Loaded;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *PathOf("text.txt"))) << Case.Name;
			EXPECT_EQ(ToUtf8(Loaded), ToUtf8(Text)) << Case.Name;
		}
	}
}

TEST_F(FileHelperTest, LoadDetectsByteOrderMarks)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8> Bytes;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"utf16 big endian", {0xFE, 0xFF, 0, 'A', 0x20, 0xAC}, "A\xE2\x82\xAC"},
		{"utf16 odd last byte dropped", {0xFF, 0xFE, 'A', 0, 'B'}, "A"},
		{"utf8 without bom", {'h', 0xC3, 0xA9}, "h\xC3\xA9"},
		{"empty", {}, ""},
		{"ends at nul", {'a', 0, 'b'}, "a"},
	};
	for (const FCase& Case : Cases)
	{
		WriteBytes("in.txt", Case.Bytes);
		// The old text shows that a load replaces the string instead of appending, even when the
		// file is empty.
		FString Loaded(TEXT("old"));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *PathOf("in.txt"))) << Case.Name;
		EXPECT_EQ(ToUtf8(Loaded), Case.Expected) << Case.Name;
	}
}

TEST_F(FileHelperTest, ArraysRoundTripAndDirectoriesAreCreated)
{
	// Includes 0 and values above 127, which any treatment as text could cut short or change.
	TArray<uint8> Bytes = {0, 1, 127, 128, 255};
	const FString Nested = PathOf("a/b/c/data.bin");
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Nested));
	EXPECT_TRUE(FPaths::DirectoryExists(PathOf("a/b/c")));
	TArray<uint8> Loaded = {9};
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *Nested));
	EXPECT_EQ(Loaded, Bytes);

	// Saving again replaces the content; an empty string gives an empty file.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(), *Nested));
	EXPECT_TRUE(ReadBytes("a/b/c/data.bin").empty());
}

TEST_F(FileHelperTest, FailuresReturnFalse)
{
	WriteBytes("plain", {'x'});
	// Both outputs start with content, so the last two checks can show that failed loads did not
	// clear them.
	FString Text(TEXT("kept"));
	TArray<uint8> Bytes = {7};

	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *PathOf("plain/under/a/file.txt"))); // a folder would have to replace a file
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *PathOf(""))); // the path is a folder
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), TEXT("")));
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(Bytes, nullptr));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *PathOf("missing.txt")));
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *PathOf("")));
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *PathOf("missing.bin")));
	EXPECT_EQ(ToUtf8(Text), "kept");
	EXPECT_EQ(Bytes.Num(), 1);
}
