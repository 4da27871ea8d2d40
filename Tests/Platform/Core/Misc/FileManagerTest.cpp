/*
 * Takes one scratch folder through IFileManager's folder creation, file sizes and deletion, in an
 * order where later steps rely on what earlier ones left on disk.
 */
#include "HAL/FileManager.h"

#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(FileManagerTest, DirectoriesSizesAndDeletion)
{
	const std::filesystem::path Root = std::filesystem::temp_directory_path() / ("KestraneFileManagerTest-" + std::to_string(getpid()));
	// The root must be absent, or the first MakeDirectory would find the parent it is meant to
	// miss.
	std::filesystem::remove_all(Root);
	IFileManager& FileManager = IFileManager::Get();
	const FString Deep((Root / "x/y").string());

	EXPECT_FALSE(FileManager.MakeDirectory(*Deep)); // parents missing
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true)); // already there
	EXPECT_TRUE(std::filesystem::is_directory(Root / "x/y"));

	// The temporary stream closes at the end of this statement, so all five bytes are on disk
	// before the size is asked for.
	std::ofstream(Root / "five.txt") << "12345";
	const FString File((Root / "five.txt").string());
	EXPECT_EQ(FileManager.FileSize(*File), 5);
	EXPECT_EQ(FileManager.FileSize(*Deep), -1);
	EXPECT_TRUE(FileManager.Delete(*File));
	EXPECT_EQ(FileManager.FileSize(*File), -1);
	EXPECT_TRUE(FileManager.Delete(*File)); // nothing left to delete
	EXPECT_FALSE(FileManager.Delete(*Deep)); // not a file: stays
	std::filesystem::remove_all(Root);
}
