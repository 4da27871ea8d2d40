/*
 * Collects system and process memory figures, in bytes, from two Linux /proc files.
 * ReadKilobyteFields parses the lines and hands each pair to a lambda that stores the keys it
 * knows; a file that cannot be opened leaves its fields untouched.
 */
#include "HAL/PlatformMemory.h"

#include <cstdio>
#include <cstring>

namespace
{
	/** Calls Visit(Key, Kilobytes) for every "Key: <number> kB" line of a /proc status file. */
	template <typename VisitorType>
	void ReadKilobyteFields(const char* Path, VisitorType&& Visit)
	{
		FILE* File = std::fopen(Path, "r");
		if (!File)
		{
			return;
		}
		char Line[256];
		while (std::fgets(Line, sizeof(Line), File))
		{
			char Key[64];
			unsigned long long Kilobytes = 0;
			// The result counts only the key and the number, so a line without the kB suffix also
			// passes; the visitors select by key.
			if (std::sscanf(Line, "%63[^:]: %llu kB", Key, &Kilobytes) == 2)
			{
				// Visit receives bytes: 2048 kB arrives as 2097152.
				Visit(Key, uint64(Kilobytes) * 1024ull);
			}
		}
		std::fclose(File);
	}
}

FPlatformMemoryStats FPlatformMemory::GetStats()
{
	FPlatformMemoryStats Stats;
	ReadKilobyteFields("/proc/meminfo", [&Stats](const char* Key, uint64 Bytes)
	{
		if (std::strcmp(Key, "MemTotal") == 0)
		{
			Stats.TotalPhysical = Bytes;
		}
		else if (std::strcmp(Key, "MemAvailable") == 0)
		{
			Stats.AvailablePhysical = Bytes;
		}
	});
	ReadKilobyteFields("/proc/self/status", [&Stats](const char* Key, uint64 Bytes)
	{
		if (std::strcmp(Key, "VmRSS") == 0)
		{
			Stats.UsedPhysical = Bytes;
		}
		else if (std::strcmp(Key, "VmHWM") == 0)
		{
			Stats.PeakUsedPhysical = Bytes;
		}
		else if (std::strcmp(Key, "VmSize") == 0)
		{
			Stats.UsedVirtual = Bytes;
		}
		else if (std::strcmp(Key, "VmPeak") == 0)
		{
			Stats.PeakUsedVirtual = Bytes;
		}
	});
	return Stats;
}
