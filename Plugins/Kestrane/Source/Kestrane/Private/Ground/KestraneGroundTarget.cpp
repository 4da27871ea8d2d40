/*
 * Gives the answers of a target that overrides nothing: not shaped on clients, stamp calls
 * ignored, and no height found, with OutHeight left unwritten.
 */
#include "Ground/KestraneGroundTarget.h"

bool IKestraneGroundTarget::ShouldShapeKestraneGroundOnClients_Implementation()
{
	return false;
}

void IKestraneGroundTarget::RemoveKestraneStamps_Implementation(UObject* Shaper)
{
}

void IKestraneGroundTarget::ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps)
{
}

bool IKestraneGroundTarget::GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight)
{
	return false;
}
