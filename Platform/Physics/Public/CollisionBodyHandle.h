#pragma once

// An opaque reference to one body of an FCollisionWorld.

#include "CoreTypes.h"

/**
 * A slot index with the slot's generation at creation. Destroying a body bumps its slot's
 * generation, so an old handle stays invalid even after the slot is reused.
 */
struct FCollisionBodyHandle
{
	int32 Index = INDEX_NONE;
	uint32 Generation = 0;

	/** False for the null (default) handle only; whether the body still exists is FCollisionWorld::Contains. */
	bool IsValid() const { return Index != INDEX_NONE; }

	bool operator==(const FCollisionBodyHandle& Other) const { return Index == Other.Index && Generation == Other.Generation; }
	bool operator!=(const FCollisionBodyHandle& Other) const { return !(*this == Other); }
};
