#include "CoreTypes.h"

#include <gtest/gtest.h>

TEST(CoreTypesTest, TextIsSixteenBit)
{
	static_assert(sizeof(TCHAR) == 2);
	EXPECT_EQ(TEXT("A")[0], u'A');
	EXPECT_DEATH(check(1 == 2), "1 == 2");
}

namespace
{
	bool EnsureAtOneSite(bool bValue)
	{
		return ensure(bValue);
	}
}

// A failed ensure keeps going and says what failed and where, once per call site, so a fault seen
// every frame does not flood the log.
TEST(CoreTypesTest, AFailedEnsureLogsItsExpressionOncePerCallSite)
{
	testing::internal::CaptureStderr();
	EXPECT_TRUE(EnsureAtOneSite(true));
	EXPECT_FALSE(EnsureAtOneSite(false));
	EXPECT_FALSE(EnsureAtOneSite(false));
	const int Line = __LINE__ + 1;
	EXPECT_FALSE(ensure(1 + 1 == 3));
	const std::string Log = testing::internal::GetCapturedStderr();

	EXPECT_NE(Log.find("Ensure condition failed: bValue"), std::string::npos) << Log;
	EXPECT_EQ(Log.find("bValue"), Log.rfind("bValue")) << "the second failure at the same site is logged again:\n" << Log;
	EXPECT_NE(Log.find("Ensure condition failed: 1 + 1 == 3"), std::string::npos) << Log;
	EXPECT_NE(Log.find("CoreTypesTest.cpp"), std::string::npos) << Log;
	EXPECT_NE(Log.find("[Line: " + std::to_string(Line) + "]"), std::string::npos) << Log;
}
