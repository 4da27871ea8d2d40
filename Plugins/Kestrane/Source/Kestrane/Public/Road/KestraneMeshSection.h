#pragma once

#include "CoreMinimal.h"
#include "ProcMeshTangent.h"

class UMaterialInterface;

/**
 * The geometry of one (material, collision) pair of a mesh builder. The five per-vertex arrays
 * always have the same length; vertices are never shared with other sections.
 */
struct KESTRANE_API FKestraneMeshSection
{
	/** May be none. */
	UMaterialInterface* Material = nullptr;
	/** The section asks for collision. */
	bool bCollision = false;
	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	/** Direction only: the flip flag is always false. */
	TArray<FProcMeshTangent> Tangents;
	TArray<FLinearColor> Colours;
	/** Vertex indices, three per triangle. */
	TArray<int32> Triangles;

	/** Room for Vertices and Indices more without growing on each add: at least doubles the room when it grows, so repeated calls stay amortised. */
	void ReserveMore(int32 MoreVertices, int32 MoreIndices);

	/** Appends one vertex to all five per-vertex arrays; returns its index (vertex count - 1). */
	int32 AddVertex(const FVector& Position, const FVector& Normal, const FVector2D& UV, const FVector& TangentDirection, const FLinearColor& Colour);

	/**
	 * Appends the triangle (A, B, C) of this section's vertices, wound so that (P2 - P0) x (P1 - P0)
	 * of the stored order lies on Reference's side: (A, C, B) when (PB - PA) x (PC - PA) . Reference > 0,
	 * else (A, B, C). Degenerate triangles (|cross|^2 < 1e-4 cm^4) are dropped silently.
	 */
	void AddTriangle(int32 A, int32 B, int32 C, const FVector& Reference);

	/**
	 * Replaces the normals of vertices FirstVertex.. by the area-weighted sum of the face normals of
	 * the triangles listed from index FirstIndex on; corners below FirstVertex keep their normals.
	 * A vertex in none of those triangles gets (0, 0, 1).
	 */
	void RecomputeNormals(int32 FirstVertex, int32 FirstIndex);

	int32 NumTriangles() const { return Triangles.Num() / 3; }
};
