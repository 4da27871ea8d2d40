/*
 * Keeps a set of object types as a bit mask with one bit per channel, which the methods set, clear
 * and test.
 */
#include "Engine/CollisionObjectQueryParams.h"

#include <initializer_list>

namespace
{
	int32 ChannelBit(ECollisionChannel Channel)
	{
		check(Channel >= 0 && Channel < NumCollisionChannels);
		// Channel 3 gives 8; the unsigned 1 keeps the shift well defined up to bit 31.
		return static_cast<int32>(1u << Channel);
	}
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(InitType QueryType)
{
	// Each test excludes one group, so a QueryType that is neither of the two values adds both.
	if (QueryType != AllDynamicObjects)
	{
		AddObjectTypesToQuery(ECC_WorldStatic);
	}
	if (QueryType != AllStaticObjects)
	{
		for (ECollisionChannel Channel : {ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible})
		{
			AddObjectTypesToQuery(Channel);
		}
	}
}

void FCollisionObjectQueryParams::AddObjectTypesToQuery(ECollisionChannel QueryChannel)
{
	ObjectTypesToQuery |= ChannelBit(QueryChannel);
}

void FCollisionObjectQueryParams::RemoveObjectTypesToQuery(ECollisionChannel QueryChannel)
{
	ObjectTypesToQuery &= ~ChannelBit(QueryChannel);
}

bool FCollisionObjectQueryParams::ContainsObjectType(ECollisionChannel Channel) const
{
	return (ObjectTypesToQuery & ChannelBit(Channel)) != 0;
}
