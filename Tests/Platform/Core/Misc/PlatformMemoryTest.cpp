/*
 * Checks that the memory figures are plausible against each other and that used memory grows when
 * the process touches a large block.
 */
#include "HAL/PlatformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(PlatformMemoryTest, ReportsTheProcessAndTheMachine)
{
	const FPlatformMemoryStats Before = FPlatformMemory::GetStats();
	EXPECT_GT(Before.UsedPhysical, 0u);
	EXPECT_GE(Before.PeakUsedPhysical, Before.UsedPhysical);
	EXPECT_GE(Before.UsedVirtual, Before.UsedPhysical);
	EXPECT_GE(Before.PeakUsedVirtual, Before.UsedVirtual);
	EXPECT_GT(Before.TotalPhysical, 0u);
	EXPECT_GT(Before.AvailablePhysical, 0u);
	EXPECT_LE(Before.AvailablePhysical, Before.TotalPhysical);

	// Touching 64 MiB must show in the resident set, in bytes.
	constexpr size_t Size = size_t(64) << 20;
	std::unique_ptr<char[]> Block(new char[Size]);
	std::memset(Block.get(), 1, Size);
	const FPlatformMemoryStats After = FPlatformMemory::GetStats();
	// Half the block is enough, which leaves room for other memory being released meanwhile.
	EXPECT_GE(After.UsedPhysical, Before.UsedPhysical + Size / 2);
	EXPECT_GE(After.PeakUsedPhysical, After.UsedPhysical);
	// Reading the block here keeps it alive and its writes needed until after the second
	// measurement.
	EXPECT_EQ(Block[Size - 1], 1);
}
