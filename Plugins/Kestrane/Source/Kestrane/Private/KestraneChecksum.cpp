/*
 * Lays integers out as bytes, lowest first, whatever the platform's byte order, and computes a
 * CRC-32 over them on request.
 */
#include "KestraneChecksum.h"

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
