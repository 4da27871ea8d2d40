#include "CoreMinimal.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	/** Pictures in a folder of their own, checked by the KestraneShotCheck program. */
	class KestraneShotCheckTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Folder = std::filesystem::temp_directory_path() / ("KestraneShotCheckTest-" + std::to_string(getpid()));
			std::filesystem::create_directories(Folder);
		}

		void TearDown() override { std::filesystem::remove_all(Folder); }

		/** A 4 x 3 picture of Colour, with one pixel of Odd unless it is null. */
		std::string WritePicture(const char* Name, const FColor& Colour, const FColor* Odd = nullptr)
		{
			TArray<FColor> Pixels;
			Pixels.Init(Colour, 12);
			if (Odd)
			{
				Pixels[7] = *Odd;
			}
			const std::filesystem::path Path = Folder / Name;
			FString Error;
			EXPECT_TRUE(FPngWriter::SavePng(UTF8_TO_TCHAR(Path.string().c_str()), 4, 3, Pixels, Error)) << TCHAR_TO_UTF8(*Error);
			return Path.string();
		}

		std::string WriteText(const char* Name, const char* Text)
		{
			const std::filesystem::path Path = Folder / Name;
			std::ofstream(Path) << Text;
			return Path.string();
		}

		/** The program's exit status for these files. */
		static int Check(const std::string& Files)
		{
			const int Status = std::system((std::string(KESTRANE_SHOT_CHECK) + " " + Files + " > /dev/null").c_str());
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		}

		std::filesystem::path Folder;
	};
}

TEST_F(KestraneShotCheckTest, PassesOnlyPicturesOfMoreThanOneColour)
{
	const FColor Sky(90, 140, 200, 255);
	const FColor Road(40, 40, 40, 255);
	const FColor SeeThrough(90, 140, 200, 0);
	const std::string Shot = WritePicture("shot.png", Sky, &Road);
	const std::string Faint = WritePicture("faint.png", Sky, &SeeThrough);
	const std::string Flat = WritePicture("flat.png", Sky);
	const std::string Text = WriteText("text.png", "not a picture");
	const std::string Missing = (Folder / "missing.png").string();

	EXPECT_EQ(Check(Shot), 0);
	EXPECT_EQ(Check(Faint), 0); // alpha counts as colour
	EXPECT_EQ(Check(Shot + " " + Faint), 0);
	EXPECT_EQ(Check(Flat), 1);
	EXPECT_EQ(Check(Text), 1);
	EXPECT_EQ(Check(Missing), 1);
	EXPECT_EQ(Check(Shot + " " + Flat), 1); // one bad file fails the run
	EXPECT_EQ(Check(""), 2);
}
