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

	/** Triangles whose doubled area squared is below this, cm^4, are degenerate and dropped. */
	static constexpr double DegenerateCrossSquared = 1.e-4;
};

// Inline: every strip of a rebuild adds its vertices and triangles through these two.

inline int32 FKestraneMeshSection::AddVertex(const FVector& Position, const FVector& Normal, const FVector2D& UV, const FVector& TangentDirection, const FLinearColor& Colour)
{
	Vertices.Add(Position);
	Normals.Add(Normal);
	UV0.Add(UV);
	Tangents.Add(FProcMeshTangent(TangentDirection, false));
	Colours.Add(Colour);
	return Vertices.Num() - 1;
}

inline void FKestraneMeshSection::AddTriangle(int32 A, int32 B, int32 C, const FVector& Reference)
{
	const FVector& PA = Vertices[A];
	const FVector Cross = (Vertices[B] - PA) ^ (Vertices[C] - PA);
	const double CrossSquared = static_cast<double>(Cross.X) * Cross.X + static_cast<double>(Cross.Y) * Cross.Y + static_cast<double>(Cross.Z) * Cross.Z;
	if (CrossSquared < DegenerateCrossSquared)
	{
		return;
	}
	// The stored order's (P2 - P0) x (P1 - P0) must face the reference: swap B and C when the given order already does.
	const bool bSwap = (Cross | Reference) > 0.0f;
	Triangles.Add(A);
	Triangles.Add(bSwap ? C : B);
	Triangles.Add(bSwap ? B : C);
}
