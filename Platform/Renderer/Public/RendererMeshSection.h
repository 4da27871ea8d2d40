#pragma once

// One material's share of a mesh: its vertices and triangles.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "RendererMaterial.h"
#include "RendererVertex.h"

struct FRendererMeshSection
{
	TArray<FRendererVertex> Vertices;
	/**
	 * Three indices into Vertices per triangle. Front faces follow the road geometry's rule: the
	 * stored triangle (P0, P1, P2) faces the side that (P2 - P0) ^ (P1 - P0) points to, which is
	 * counter-clockwise on screen when seen from that side (a ground triangle facing +Z is
	 * counter-clockwise seen from above).
	 */
	TArray<uint32> Indices;
	FRendererMaterial Material;
};
