#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionObjectQueryParams.h"
#include "Engine/CollisionResponseContainer.h"

/** Which bodies stop a query. Make one with ByChannel or ByObjectType. */
struct FCollisionQueryFilter
{
	/**
	 * A channel query: a body blocks when its response to TraceChannel and the query's response to
	 * the body's object type are both Block (the weaker of the two decides, as in the engine). A
	 * moving body sweeps with its own object type as TraceChannel and its own responses.
	 */
	static FCollisionQueryFilter ByChannel(ECollisionChannel TraceChannel, const FCollisionResponseContainer& ResponseToObjectTypes = FCollisionResponseContainer());
	/** An object-type query: a body blocks when its object type is in the set, whatever its responses. */
	static FCollisionQueryFilter ByObjectType(const FCollisionObjectQueryParams& ObjectTypes);

	bool bByObjectType = false;
	ECollisionChannel TraceChannel = ECC_Visibility;
	FCollisionResponseContainer ResponseToObjectTypes;
	FCollisionObjectQueryParams ObjectTypes;

	/** Bodies with one of these actor or component ids take no part (id 0 never matches). */
	TArray<uint64> IgnoredActorIds;
	TArray<uint64> IgnoredComponentIds;
};
