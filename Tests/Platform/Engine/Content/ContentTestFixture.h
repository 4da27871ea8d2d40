#pragma once

// Content tests read the files under Data/ beside this header: it stands in for the project
// folder, so "/Game/" is Data/Content/ and "/Kestrane/" is Data/Plugins/Kestrane/Content/.
// Loaded assets stay for the whole test program, so each test file names its own assets.

#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

inline FString ContentTestDataDir()
{
	return FPaths::GetPath(FString(__FILE__)) + TEXT("/Data/");
}

/** A game world with the project folder pointed at the test data. */
class FContentWorldTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FPaths::SetProjectDir(ContentTestDataDir());
		FGameWorldTest::SetUp();
	}

	void TearDown() override
	{
		FGameWorldTest::TearDown();
		FPaths::SetProjectDir(FString());
	}
};
