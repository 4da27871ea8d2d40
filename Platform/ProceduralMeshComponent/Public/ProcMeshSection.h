#pragma once

#include "CoreMinimal.h"
#include "ProcMeshVertex.h"

/** One section of a procedural mesh: its vertices, triangles, bounds and switches. */
struct FProcMeshSection
{
	TArray<FProcMeshVertex> ProcVertexBuffer;
	/** Vertex indices, three per triangle, each below the vertex count. */
	TArray<uint32> ProcIndexBuffer;
	/** Bounds of the vertices in component space; invalid without vertices. */
	FBox SectionLocalBox = FBox(ForceInit);
	/** The section's triangles take part in collision. */
	bool bEnableCollision = false;
	bool bSectionVisible = true;

	/** Empties the section: no vertices or triangles, no collision, visible. */
	void Reset()
	{
		ProcVertexBuffer.Empty();
		ProcIndexBuffer.Empty();
		SectionLocalBox = FBox(ForceInit);
		bEnableCollision = false;
		bSectionVisible = true;
	}
};
