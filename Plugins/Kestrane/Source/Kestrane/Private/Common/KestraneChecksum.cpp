/*
 * Mixes integer seeds and chains buffered bytes into a running CRC.
 */
#include "Common/KestraneChecksum.h"

uint32 KestraneMixSeed(uint32 X)
{
	X ^= X >> 15;
	X *= 0x2C1B3C6Du;
	X ^= X >> 12;
	X *= 0x297A2D39u;
	X ^= X >> 15;
	return X;
}

void FKestraneChecksum::Flush()
{
	Crc = FCrc::MemCrc32(Pending, NumPending, Crc);
	NumPending = 0;
}

uint32 FKestraneChecksum::GetCrc() const
{
	// Counts the bytes still pending without consuming them.
	return FCrc::MemCrc32(Pending, NumPending, Crc);
}
