/*
 * Checks UE_LOG by capturing standard error: the line layout for each verbosity, the run-time and
 * compile-time filters, and Fatal ending the process. The categories are file-wide state that
 * outlives a test, so tests that change LogKestraneQuiet set it back to Warning. Evaluations
 * counts how often a logged argument is computed and is reset before it is checked.
 */
#include "Logging/LogMacros.h"

#include <gtest/gtest.h>

#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogKestraneQuiet, Warning, All);
// The starting verbosity Log is more detailed than the compile-time limit Display, so the limit
// decides what this category can show.
DEFINE_LOG_CATEGORY_STATIC(LogKestraneCapped, Log, Display);

namespace
{
	int32 Evaluations = 0;

	int32 Counted(int32 Value)
	{
		++Evaluations;
		return Value;
	}
}

TEST(LogMacrosTest, LineFormatPerVerbosity)
{
	struct FCase
	{
		ELogVerbosity::Type Verbosity;
		const char* Expected;
	};
	const FCase Cases[] = {
		{ELogVerbosity::Error, "LogTemp: Error: rebuilt 3 roads in 1.5 s\n"},
		{ELogVerbosity::Warning, "LogTemp: Warning: rebuilt 3 roads in 1.5 s\n"},
		{ELogVerbosity::Display, "LogTemp: Display: rebuilt 3 roads in 1.5 s\n"},
		{ELogVerbosity::Log, "LogTemp: rebuilt 3 roads in 1.5 s\n"},
	};
	for (const FCase& Case : Cases)
	{
		testing::internal::CaptureStderr();
		// UE_LOG needs the verbosity as a literal name, so a value from the table cannot be passed
		// and each one has its own call.
		switch (Case.Verbosity)
		{
		case ELogVerbosity::Error:
			UE_LOG(LogTemp, Error, TEXT("rebuilt %d roads in %.1f s"), 3, 1.5);
			break;
		case ELogVerbosity::Warning:
			UE_LOG(LogTemp, Warning, TEXT("rebuilt %d roads in %.1f s"), 3, 1.5);
			break;
		case ELogVerbosity::Display:
			UE_LOG(LogTemp, Display, TEXT("rebuilt %d roads in %.1f s"), 3, 1.5);
			break;
		default:
			UE_LOG(LogTemp, Log, TEXT("rebuilt %d roads in %.1f s"), 3, 1.5);
			break;
		}
		EXPECT_EQ(testing::internal::GetCapturedStderr(), Case.Expected) << ToUtf8(ToString(Case.Verbosity));
	}

	testing::internal::CaptureStderr();
	// The text goes through formatting even without arguments, so %% comes out as a single %.
	UE_LOG(LogTemp, Log, TEXT("no arguments, %% kept"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogTemp: no arguments, % kept\n");
}

TEST(LogMacrosTest, CategoryVerbosityFilters)
{
	EXPECT_EQ(ToUtf8(LogKestraneQuiet.GetCategoryName().ToString()), "LogKestraneQuiet");
	EXPECT_EQ(LogKestraneQuiet.GetVerbosity(), ELogVerbosity::Warning);
	Evaluations = 0;
	testing::internal::CaptureStderr();
	UE_LOG(LogKestraneQuiet, Log, TEXT("hidden %d"), Counted(1));
	UE_LOG(LogKestraneQuiet, Warning, TEXT("shown %d"), Counted(2));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogKestraneQuiet: Warning: shown 2\n");
	EXPECT_EQ(Evaluations, 1); // a filtered message does not evaluate its arguments

	// Raising the verbosity at run time works here because the category's compile-time limit is
	// All.
	LogKestraneQuiet.SetVerbosity(ELogVerbosity::Verbose);
	testing::internal::CaptureStderr();
	UE_LOG(LogKestraneQuiet, Verbose, TEXT("now shown"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogKestraneQuiet: Verbose: now shown\n");
	LogKestraneQuiet.SetVerbosity(ELogVerbosity::Warning);

	// The compile-time verbosity caps the run-time one and removes more verbose calls.
	LogKestraneCapped.SetVerbosity(ELogVerbosity::VeryVerbose);
	EXPECT_EQ(LogKestraneCapped.GetVerbosity(), ELogVerbosity::Display);
	Evaluations = 0;
	testing::internal::CaptureStderr();
	// Counted must not run: the call is removed although the run-time verbosity was just raised as
	// far as it goes.
	UE_LOG(LogKestraneCapped, Log, TEXT("compiled out %d"), Counted(1));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(Evaluations, 0);
}

TEST(LogMacrosTest, FatalAlwaysShowsAndStops)
{
	LogKestraneQuiet.SetVerbosity(ELogVerbosity::NoLogging);
	// The death test runs the statement in a child process and matches the pattern against its
	// standard error, so this process carries on and can restore the verbosity below.
	EXPECT_DEATH(UE_LOG(LogKestraneQuiet, Fatal, TEXT("broken %s"), TEXT("invariant")), "LogKestraneQuiet: Fatal: broken invariant");
	LogKestraneQuiet.SetVerbosity(ELogVerbosity::Warning);
}
