#pragma once

// One vertex as the renderer stores and uploads it.

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

/** Interleaved as uploaded: the GPU reads this struct's bytes directly, so the layout is fixed. */
struct FRendererVertex
{
	/** Mesh space, cm. */
	FVector Position;
	/** Mesh space; need not be unit length (normalised per pixel); a zero normal gets no sunlight. */
	FVector Normal;
	/** Used only by materials with bUseVertexColor. */
	FLinearColor Color = FLinearColor::White;
	FVector2D UV;
};

static_assert(sizeof(FRendererVertex) == 48, "FRendererVertex is uploaded as 12 tightly packed floats");
