#pragma once

#include "CoreTypes.h"
#include "Engine/CollisionChannel.h"

/** The set of object types a query by object type hits, one bit per channel. */
struct FCollisionObjectQueryParams
{
	enum InitType
	{
		/** The static and the dynamic object types together. */
		AllObjects,
		/** ECC_WorldStatic. */
		AllStaticObjects,
		/** ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle and ECC_Destructible. */
		AllDynamicObjects,
	};

	/** Bit (1 << channel) for every object type in the set. */
	int32 ObjectTypesToQuery = 0;

	/** The empty set, which is not valid for a query. */
	FCollisionObjectQueryParams() = default;
	/** The set holding one object type. */
	FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
	FCollisionObjectQueryParams(InitType QueryType);
	explicit FCollisionObjectQueryParams(int32 InObjectTypesToQuery) : ObjectTypesToQuery(InObjectTypesToQuery) {}

	/** Channel must be below NumCollisionChannels. */
	void AddObjectTypesToQuery(ECollisionChannel QueryChannel);
	void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel);
	bool ContainsObjectType(ECollisionChannel Channel) const;
	int32 GetQueryBitfield() const { return ObjectTypesToQuery; }
	/** A query needs at least one object type. */
	bool IsValid() const { return ObjectTypesToQuery != 0; }
};
