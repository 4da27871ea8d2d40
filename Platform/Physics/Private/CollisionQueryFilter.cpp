/*
 * Builds the two kinds of query filter; ByChannel leaves bByObjectType at its default false and
 * ByObjectType sets it, and that flag tells FCollisionWorldState::Blocks which of the other fields
 * to read.
 */
#include "CollisionQueryFilter.h"

FCollisionQueryFilter FCollisionQueryFilter::ByChannel(ECollisionChannel TraceChannel, const FCollisionResponseContainer& ResponseToObjectTypes)
{
	check(TraceChannel >= 0 && TraceChannel < NumCollisionChannels);
	FCollisionQueryFilter Filter;
	Filter.TraceChannel = TraceChannel;
	Filter.ResponseToObjectTypes = ResponseToObjectTypes;
	return Filter;
}

FCollisionQueryFilter FCollisionQueryFilter::ByObjectType(const FCollisionObjectQueryParams& ObjectTypes)
{
	FCollisionQueryFilter Filter;
	Filter.bByObjectType = true;
	Filter.ObjectTypes = ObjectTypes;
	return Filter;
}
