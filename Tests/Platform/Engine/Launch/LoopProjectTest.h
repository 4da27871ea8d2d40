#pragma once

// The engine loop on a project folder of its own: a fresh folder under the system's temporary
// folder for each test (named after the suite, the process and the test), with an empty
// Content/Maps; the test writes the descriptor and the maps it needs. After the test the loop
// exits and the folder goes.

#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Engine/EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class FLoopProjectTest : public ::testing::Test
{
protected:
	/** Descriptor names the project's descriptor file, relative to the folder. */
	explicit FLoopProjectTest(std::string InDescriptor = "Test.uproject")
		: Descriptor(std::move(InDescriptor))
	{
	}

	void SetUp() override
	{
		const ::testing::TestInfo* const Test = ::testing::UnitTest::GetInstance()->current_test_info();
		ProjectDir = std::filesystem::temp_directory_path() / ("Kestrane" + std::string(Test->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" + Test->name());
		std::filesystem::remove_all(ProjectDir);
		std::filesystem::create_directories(ProjectDir / "Content" / "Maps");
	}

	void TearDown() override
	{
		Loop.Exit();
		FCommandLine::Set(TEXT(""));
		FPaths::SetProjectDir(TEXT(""));
		std::filesystem::remove_all(ProjectDir);
	}

	void Write(const std::string& RelativePath, const std::string& Text)
	{
		std::ofstream(ProjectDir / RelativePath) << Text;
	}

	/** PreInit and Init with the project's descriptor and Switches; the first failing result, 0 on success. */
	int32 Start(const std::string& Switches)
	{
		const FString Project = UTF8_TO_TCHAR((ProjectDir / Descriptor).string().c_str());
		const int32 PreInitResult = Loop.PreInit(*(Project + TEXT(" ") + UTF8_TO_TCHAR(Switches.c_str())), Project);
		return PreInitResult != 0 ? PreInitResult : Loop.Init();
	}

	std::filesystem::path ProjectDir;
	FEngineLoop Loop;

private:
	std::string Descriptor;
};
