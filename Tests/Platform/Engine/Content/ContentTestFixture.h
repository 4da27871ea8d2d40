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

/**
 * A world fixture (FGameWorldTest or FEditorWorldTest) with the project folder pointed at
 * GetProjectDir (the test data unless a suite says otherwise) while the test runs.
 */
template <typename WorldTestType>
class TProjectWorldTest : public WorldTestType
{
protected:
	virtual FString GetProjectDir() const { return ContentTestDataDir(); }

	void SetUp() override
	{
		FPaths::SetProjectDir(GetProjectDir());
		WorldTestType::SetUp();
	}

	void TearDown() override
	{
		WorldTestType::TearDown();
		FPaths::SetProjectDir(FString());
	}
};

/** A game world with the project folder pointed at the test data. */
using FContentWorldTest = TProjectWorldTest<FGameWorldTest>;
/** An editor world with the project folder pointed at the test data. */
using FContentEditorWorldTest = TProjectWorldTest<FEditorWorldTest>;
