/*
 * Checks FPaths: the project folder and the folders derived from it, joining and splitting paths,
 * normalizing, conversion to full paths, and existence checks. Most of it is pure string work on
 * paths that need not exist; only the last test creates files. The project folder set by one test
 * would stay in force for the next, so the fixture resets it after each. Relative paths are
 * resolved against the current folder, so those expectations are built at run time.
 */
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
	std::string CurrentDir()
	{
		return std::filesystem::current_path().string();
	}

	/** Leaves the project folder at its default whatever a test set. */
	class PathsTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			FPaths::SetProjectDir(FString());
		}
	};
}

TEST_F(PathsTest, ProjectFolders)
{
	// An empty folder selects the default, which is the current folder with a slash added.
	FPaths::SetProjectDir(FString());
	EXPECT_EQ(ToUtf8(FPaths::ProjectDir()), CurrentDir() + "/");

	FPaths::SetProjectDir(TEXT("/work/Demo"));
	EXPECT_EQ(ToUtf8(FPaths::ProjectDir()), "/work/Demo/");
	EXPECT_EQ(ToUtf8(FPaths::ProjectSavedDir()), "/work/Demo/Saved/");
	EXPECT_EQ(ToUtf8(FPaths::ScreenShotDir()), "/work/Demo/Saved/Screenshots/");
	EXPECT_EQ(ToUtf8(FPaths::ProjectContentDir()), "/work/Demo/Content/");

	// A slash that is already there is not doubled.
	FPaths::SetProjectDir(TEXT("/work/Demo/"));
	EXPECT_EQ(ToUtf8(FPaths::ProjectDir()), "/work/Demo/");

	// A relative folder is joined to the current one and its backslash becomes a slash.
	FPaths::SetProjectDir(TEXT("Sub\\Demo"));
	EXPECT_EQ(ToUtf8(FPaths::ProjectDir()), CurrentDir() + "/Sub/Demo/");

	// The screenshot join of the harness: saved folder, "Screenshots", prefix + step name.
	FPaths::SetProjectDir(TEXT("/work/Demo"));
	EXPECT_EQ(ToUtf8(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Screenshots"), TEXT("run_start.png"))), "/work/Demo/Saved/Screenshots/run_start.png");
}

TEST_F(PathsTest, CombinePutsOneSlashBetweenParts)
{
	struct FCase
	{
		const TCHAR* Left;
		const TCHAR* Right;
		const char* Expected;
	};
	// A backslash at the end of the left part already counts as a separator, so "a\\" and "b" join
	// without a slash, and the backslash is not converted. An empty left part adds nothing in
	// front, but an empty right part still leaves the slash: "a/".
	const FCase Cases[] = {
		{TEXT("a"), TEXT("b"), "a/b"},
		{TEXT("a/"), TEXT("b"), "a/b"},
		{TEXT("a"), TEXT("/b"), "a/b"},
		{TEXT("a\\"), TEXT("b"), "a\\b"},
		{TEXT(""), TEXT("b"), "b"},
		{TEXT("a"), TEXT(""), "a/"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(FPaths::Combine(Case.Left, Case.Right)), Case.Expected) << ToUtf8(Case.Left) << " + " << ToUtf8(Case.Right);
	}
	// Plain text and FString parts can be mixed, and the rule holds at each joint: "b/" brings its
	// own slash, "a" gets one.
	EXPECT_EQ(ToUtf8(FPaths::Combine(TEXT("a"), FString(TEXT("b/")), TEXT("c.png"))), "a/b/c.png");
	EXPECT_EQ(ToUtf8(FPaths::Combine(TEXT("only"))), "only");
}

TEST_F(PathsTest, FilenameParts)
{
	struct FCase
	{
		const TCHAR* Path;
		const char* Clean;
		const char* Base;
		const char* Extension;
		const char* Folder;
	};
	// Only the last dot of the file name starts the extension, so "b.tar.gz" splits into "b.tar"
	// and "gz", and the dot in "a.d/c" belongs to the folder. The folder comes without its final
	// slash, which makes it empty for "/c.png".
	const FCase Cases[] = {
		{TEXT("a/b/c.txt"), "c.txt", "c", "txt", "a/b"},
		{TEXT("c"), "c", "c", "", ""},
		{TEXT("a\\b.tar.gz"), "b.tar.gz", "b.tar", "gz", "a"},
		{TEXT("a.d/c"), "c", "c", "", "a.d"},
		{TEXT("dir/"), "", "", "", "dir"},
		{TEXT("/c.png"), "c.png", "c", "png", ""},
		{TEXT(""), "", "", "", ""},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path(Case.Path);
		EXPECT_EQ(ToUtf8(FPaths::GetCleanFilename(Path)), Case.Clean) << ToUtf8(Path);
		EXPECT_EQ(ToUtf8(FPaths::GetBaseFilename(Path)), Case.Base) << ToUtf8(Path);
		EXPECT_EQ(ToUtf8(FPaths::GetExtension(Path)), Case.Extension) << ToUtf8(Path);
		EXPECT_EQ(ToUtf8(FPaths::GetPath(Path)), Case.Folder) << ToUtf8(Path);
	}
	// True keeps the dot in front of the extension; without an extension the result is empty, not
	// a lone dot.
	EXPECT_EQ(ToUtf8(FPaths::GetExtension(TEXT("a/b.png"), true)), ".png");
	EXPECT_EQ(ToUtf8(FPaths::GetExtension(TEXT("a/b"), true)), "");
	// False keeps the folder, and only a dot after the last slash is cut, so "a.d/c" stays whole.
	EXPECT_EQ(ToUtf8(FPaths::GetBaseFilename(TEXT("a.d/c.txt"), false)), "a.d/c");
	EXPECT_EQ(ToUtf8(FPaths::GetBaseFilename(TEXT("a.d/c"), false)), "a.d/c");
}

TEST_F(PathsTest, NormalizingAndFullPaths)
{
	FString Path(TEXT("a\\b\\c.txt"));
	FPaths::NormalizeFilename(Path);
	EXPECT_EQ(ToUtf8(Path), "a/b/c.txt");

	struct FCase
	{
		const TCHAR* Path;
		std::string Expected;
	};
	// Single dots are dropped and ".." removes the folder before it: "/a/./b/../c" loses "b" and
	// becomes "/a/c". At the root ".." has nothing to remove and gives "/". A final slash is kept.
	const FCase Cases[] = {
		{TEXT("/a/./b/../c"), "/a/c"},
		{TEXT("/a//b"), "/a/b"},
		{TEXT("/a/b/"), "/a/b/"},
		{TEXT("/.."), "/"},
		{TEXT("x\\y"), CurrentDir() + "/x/y"},
		{TEXT("../z"), std::filesystem::current_path().parent_path().string() + "/z"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToUtf8(FPaths::ConvertRelativePathToFull(Case.Path)), Case.Expected) << ToUtf8(Case.Path);
	}
}

TEST_F(PathsTest, FileAndDirectoryExistence)
{
	const std::filesystem::path Root = std::filesystem::temp_directory_path() / ("KestranePathsTest-" + std::to_string(getpid()));
	std::filesystem::create_directories(Root);
	std::ofstream(Root / "file.txt") << "x";
	const FString Directory(Root.string());
	const FString File((Root / "file.txt").string());
	const FString Missing((Root / "missing").string());

	// Each check accepts only its own kind, so a folder is not a file and a file is not a folder.
	EXPECT_TRUE(FPaths::DirectoryExists(Directory));
	EXPECT_FALSE(FPaths::FileExists(Directory));
	EXPECT_TRUE(FPaths::FileExists(File));
	EXPECT_FALSE(FPaths::DirectoryExists(File));
	EXPECT_FALSE(FPaths::FileExists(Missing));
	EXPECT_FALSE(FPaths::DirectoryExists(Missing));
	std::filesystem::remove_all(Root);
}
