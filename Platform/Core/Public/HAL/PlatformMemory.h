#pragma once

#include "CoreTypes.h"

/** A snapshot of the process's and the machine's memory, in bytes; a figure the system does not report stays 0. */
struct FPlatformMemoryStats
{
	/** Physical memory of the machine. */
	uint64 TotalPhysical = 0;
	/** Physical memory available for new allocations without swapping (the kernel's estimate). */
	uint64 AvailablePhysical = 0;
	/** The process's resident set: physical memory in use. */
	uint64 UsedPhysical = 0;
	/** The largest resident set the process has had. */
	uint64 PeakUsedPhysical = 0;
	/** The process's virtual address space in use. */
	uint64 UsedVirtual = 0;
	/** The largest virtual address space the process has had. */
	uint64 PeakUsedVirtual = 0;
};

struct FPlatformMemory
{
	/** Reads the current figures from the operating system (not cached: each call reads anew). */
	static FPlatformMemoryStats GetStats();
};
