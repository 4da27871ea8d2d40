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

void FKestraneChecksum::AddRaw(int32 Value)
{
	const uint32 Bits = static_cast<uint32>(Value);
	Bytes.Add(static_cast<uint8>(Bits));
	Bytes.Add(static_cast<uint8>(Bits >> 8));
	Bytes.Add(static_cast<uint8>(Bits >> 16));
	Bytes.Add(static_cast<uint8>(Bits >> 24));
}

uint32 FKestraneChecksum::GetCrc() const
{
	return FCrc::MemCrc32(Bytes.GetData(), Bytes.Num(), 0);
}
