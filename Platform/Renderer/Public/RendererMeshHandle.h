#pragma once

// An opaque reference to one mesh of an FRendererScene.

#include "CoreTypes.h"

/**
 * A slot index with the slot's generation at creation. Destroying a mesh bumps its slot's
 * generation, so an old handle stays invalid even after the slot is reused.
 */
struct FRendererMeshHandle
{
	int32 Index = INDEX_NONE;
	uint32 Generation = 0;

	/** False for the null (default) handle only; whether the mesh still exists is FRendererScene::Contains. */
	bool IsValid() const { return Index != INDEX_NONE; }

	bool operator==(const FRendererMeshHandle& Other) const { return Index == Other.Index && Generation == Other.Generation; }
	bool operator!=(const FRendererMeshHandle& Other) const { return !(*this == Other); }
};
