/*
 * Checks that FPlatformMisc keeps an exit request and its status until they are reset, and that a
 * forced request ends the process.
 */
#include "HAL/PlatformMisc.h"

#include <gtest/gtest.h>

TEST(PlatformMiscTest, AnExitRequestKeepsTheLastStatusAskedFor)
{
	// The request is static state shared by the process, so the test clears it before and after.
	FPlatformMisc::ResetExitRequest();
	EXPECT_FALSE(FPlatformMisc::IsRequestingExit());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);

	FPlatformMisc::RequestExitWithStatus(false, 1);
	EXPECT_TRUE(FPlatformMisc::IsRequestingExit());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 1);
	FPlatformMisc::RequestExit(false);
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 1) << "a plain request does not clear a failing status";
	FPlatformMisc::RequestExitWithStatus(false, 0);
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);

	FPlatformMisc::ResetExitRequest();
	EXPECT_FALSE(FPlatformMisc::IsRequestingExit());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);
}

TEST(PlatformMiscTest, AForcedExitEndsTheProcessWithItsStatus)
{
	// Runs in a child process, so the test runner survives.
	EXPECT_EXIT(FPlatformMisc::RequestExitWithStatus(true, 3), ::testing::ExitedWithCode(3), "");
}
