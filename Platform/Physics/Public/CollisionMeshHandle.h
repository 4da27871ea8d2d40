#pragma once

// An opaque reference to one triangle mesh of an FCollisionWorld.

#include "CoreTypes.h"

/**
 * A slot index with the slot's generation at creation. Releasing a mesh bumps its slot's
 * generation, so an old handle stays invalid even after the slot is reused.
 */
struct FCollisionMeshHandle
{
	int32 Index = INDEX_NONE;
	uint32 Generation = 0;

	/** False for the null (default) handle only; whether the mesh still exists is FCollisionWorld::Contains. */
	bool IsValid() const { return Index != INDEX_NONE; }

	bool operator==(const FCollisionMeshHandle& Other) const { return Index == Other.Index && Generation == Other.Generation; }
	bool operator!=(const FCollisionMeshHandle& Other) const { return !(*this == Other); }
};
