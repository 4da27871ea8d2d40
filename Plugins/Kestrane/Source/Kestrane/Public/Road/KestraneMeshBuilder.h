#pragma once

#include "CoreMinimal.h"
#include "Road/KestraneMeshSection.h"

class AActor;
class UMaterialInterface;
class UProceduralMeshComponent;

/**
 * Procedural geometry of one build step (a road chunk's surface, its markings, a junction, a
 * road's wires), accumulated in world space as one section per (material, collision) pair in the
 * order first asked for, then moved into the owner's space and turned into one component.
 */
struct KESTRANE_API FKestraneMeshBuilder
{
	TArray<FKestraneMeshSection> Sections;

	/**
	 * Empties the builder for the next build step, keeping the sections' storage for the sections
	 * that step asks for (in its own order): a road reuses one builder for all its chunks.
	 */
	void Reset();

	/**
	 * The section for (Material, bCollision), appended empty when new. The reference is valid only
	 * until the next call that appends a section: never hold one across another GetSection.
	 */
	FKestraneMeshSection& GetSection(UMaterialInterface* Material, bool bCollision);

	/** Triangles of all sections. */
	int32 GetTriangleCount() const;

	/**
	 * World to the owner's space: positions go through the inverse of Transform (a scale
	 * component of 1e-8 or less maps that coordinate to 0); normals and tangents are only rotated.
	 */
	void ToLocalSpace(const FTransform& Transform);

	/**
	 * Turns the builder into a new transient procedural mesh component of Owner: none when it has no
	 * triangles. Moves the builder into the space of Owner's root component (identity without one),
	 * makes the component (async cooking on, attached to the root), lets Setup configure it
	 * (collision profile, shadows, cull distance), registers it, and makes mesh section k of the
	 * k-th section with triangles, with its material, colliding when bAllowCollision and the
	 * section's bCollision are both set. The caller owns the returned component.
	 */
	UProceduralMeshComponent* CreateMeshComponent(AActor& Owner, bool bAllowCollision, TFunctionRef<void(UProceduralMeshComponent&)> Setup);

private:
	/** Emptied sections whose storage GetSection hands out again. */
	TArray<FKestraneMeshSection> Spare;
};
