#include "Junctions/KestraneJunction.h"

float AKestraneJunction::GetTrimDistance(AKestraneRoad* Road, bool bAtStart)
{
	// A junction without arms trims nothing.
	return 0.0f;
}

void AKestraneJunction::OnConstruction(const FTransform& Transform)
{
	Rebuild();
}

void AKestraneJunction::Rebuild()
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	NotifyGroundChanged();
}

void AKestraneJunction::RebuildJunction()
{
	Rebuild();
}
