/*
 * Stores one response per collision channel as a byte in an array indexed by channel; two
 * containers are equal when each channel's byte matches.
 */
#include "Engine/CollisionResponseContainer.h"

#include <algorithm>
#include <iterator>

// The result says whether the stored value changed, not whether the call succeeded: setting Block
// over Block returns false.
bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	check(Channel >= 0 && Channel < NumCollisionChannels);
	const uint8 Value = static_cast<uint8>(NewResponse);
	const bool bChanged = EnumArray[Channel] != Value;
	EnumArray[Channel] = Value;
	return bChanged;
}

void FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	std::fill(std::begin(EnumArray), std::end(EnumArray), static_cast<uint8>(NewResponse));
}

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
	check(Channel >= 0 && Channel < NumCollisionChannels);
	return static_cast<ECollisionResponse>(EnumArray[Channel]);
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	return std::equal(std::begin(EnumArray), std::end(EnumArray), std::begin(Other.EnumArray));
}
