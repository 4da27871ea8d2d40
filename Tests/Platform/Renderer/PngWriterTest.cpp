#include "PngWriter.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
	/** A fresh folder for one test's files. */
	FString MakeTestFolder(const char* Name)
	{
		// The process id keeps simultaneous test runs from writing to the same files.
		const FString Folder = FString(::testing::TempDir()) / FString(Name) / FString(std::to_string(::getpid()));
		EXPECT_TRUE(IFileManager::Get().MakeDirectory(*Folder, true));
		return Folder;
	}

	/** Reads a PNG back with libpng in FColor's memory order; false when it cannot be read. */
	bool LoadPng(const FString& Path, int32& OutWidth, int32& OutHeight, TArray<FColor>& OutPixels)
	{
		png_image Image;
		// libpng's simplified API needs the structure zeroed and its version set before the read
		// begins.
		std::memset(&Image, 0, sizeof(Image));
		Image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&Image, ToUtf8(Path).c_str()))
		{
			return false;
		}
		// Must be set before the read finishes, since libpng converts to this format: four bytes a
		// pixel, which the buffer below is sized for.
		Image.format = PNG_FORMAT_BGRA;
		OutWidth = static_cast<int32>(Image.width);
		OutHeight = static_cast<int32>(Image.height);
		OutPixels.SetNumUninitialized(OutWidth * OutHeight);
		return png_image_finish_read(&Image, nullptr, OutPixels.GetData(), 0, nullptr) != 0;
	}
}

TEST(PngWriterTest, PixelsSurviveARoundTrip)
{
	// 3 x 2, each pixel different, top row first; one translucent pixel.
	const TArray<FColor> Pixels = {
		FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255),
		FColor(1, 2, 3), FColor(250, 128, 7), FColor(10, 20, 30, 40),
	};
	// The folders on the way do not exist yet.
	const FString Path = MakeTestFolder("PngRoundTrip") / TEXT("Saved/Screenshots/shot.png");
	FString Error;
	ASSERT_TRUE(FPngWriter::SavePng(Path, 3, 2, Pixels, Error)) << ToUtf8(Error);

	int32 Width = 0;
	int32 Height = 0;
	TArray<FColor> Read;
	ASSERT_TRUE(LoadPng(Path, Width, Height, Read));
	EXPECT_EQ(Width, 3);
	EXPECT_EQ(Height, 2);
	ASSERT_EQ(Read.Num(), Pixels.Num());
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		EXPECT_EQ(Read[Index], Pixels[Index]) << "pixel " << Index;
	}

	// Writing again replaces the file.
	ASSERT_TRUE(FPngWriter::SavePng(Path, 1, 1, {FColor::Yellow}, Error)) << ToUtf8(Error);
	ASSERT_TRUE(LoadPng(Path, Width, Height, Read));
	EXPECT_EQ(Width * Height, 1);
	EXPECT_EQ(Read[0], FColor::Yellow);
}

TEST(PngWriterTest, FailuresGiveAReason)
{
	const FString Folder = MakeTestFolder("PngFailures");
	const FString FileInTheWay = Folder / TEXT("NotAFolder");
	std::ofstream(ToUtf8(FileInTheWay)) << "x";

	struct FCase
	{
		const char* Name;
		FString Path;
		int32 Width;
		int32 Height;
		int32 NumPixels;
	};
	const FCase Cases[] = {
		{"too few pixels", Folder / TEXT("a.png"), 2, 2, 3},
		{"zero size", Folder / TEXT("b.png"), 0, 0, 0},
		{"a file where a folder should be", FileInTheWay / TEXT("c.png"), 1, 1, 1},
		{"a folder where the file should be", Folder, 1, 1, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FColor> Pixels;
		Pixels.Init(FColor::White, Case.NumPixels);
		FString Error;
		EXPECT_FALSE(FPngWriter::SavePng(Case.Path, Case.Width, Case.Height, Pixels, Error));
		EXPECT_TRUE(Error.Contains(*Case.Path)) << "the reason names the file: " << ToUtf8(Error);
	}
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(ToUtf8(FString(::testing::TempDir()) / TEXT("PngFailures"))))
	{
		EXPECT_NE(Entry.path().extension(), ".tmp") << "a failed write leaves no temporary file: " << Entry.path();
	}
}

TEST(PngWriterTest, AReplacedFileIsNeverSeenHalfWritten)
{
	const FString Folder = MakeTestFolder("PngReplace");
	const FString Path = Folder / TEXT("shot.png");
	FString Error;
	ASSERT_TRUE(FPngWriter::SavePng(Path, 1, 1, {FColor::Red}, Error)) << ToUtf8(Error);
	std::ifstream OldFile(ToUtf8(Path), std::ios::binary);
	const std::string OldBytes((std::istreambuf_iterator<char>(OldFile)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(OldBytes.empty());

	// A reader that opened the old file before the new one was written (as a harness polling the
	// folder does) goes on reading the old picture whole: the new file is renamed into place, the
	// old one is never truncated or written over.
	std::ifstream Reader(ToUtf8(Path), std::ios::binary);
	TArray<FColor> Large;
	Large.Init(FColor::Blue, 64 * 64);
	ASSERT_TRUE(FPngWriter::SavePng(Path, 64, 64, Large, Error)) << ToUtf8(Error);
	const std::string ReadBytes((std::istreambuf_iterator<char>(Reader)), std::istreambuf_iterator<char>());
	EXPECT_EQ(ReadBytes, OldBytes);

	int32 Width = 0;
	int32 Height = 0;
	TArray<FColor> Read;
	ASSERT_TRUE(LoadPng(Path, Width, Height, Read));
	EXPECT_EQ(Width, 64);
	EXPECT_EQ(Read[0], FColor::Blue);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ToUtf8(Folder)), std::filesystem::directory_iterator()), 1) << "no temporary file is left beside the picture";
}
