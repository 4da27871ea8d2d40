#pragma once

// The collision world's state behind FCollisionWorld: Bullet's query-only world and the slots of
// meshes and bodies that handles point into.

#include "CollisionWorld.h"
#include "GridBroadphase.h"

#include <btBulletCollisionCommon.h>

#include <memory>

/**
 * One triangle mesh, shared by its bodies; Bullet reads the arrays in place.
 *
 * Bullet's compressed tree holds at most 2^21 triangles per part, so the triangles are split into
 * parts of that many (the last one shorter), all over the same vertices: face index
 * Part * MaxTrianglesPerPart + triangle within the part is the triangle's index in Indices.
 *
 * The tree is built at the first query whose broadphase test reaches one of the mesh's bodies
 * (EnsureTree), not when the mesh is made: building is most of the cost of making a mesh, and a
 * rebuilt road's chunks are mostly never queried before they are rebuilt again. Results do not
 * depend on when it is built: the tree only narrows which triangles are tested exactly. The
 * bounds, which bodies enter the broadphase with, are computed once from the vertices and handed
 * to Bullet, which would otherwise pass over every triangle for them.
 */
struct FCollisionMeshData
{
	/** Bullet's compressed tree indexes a part's triangles with 21 bits. */
	static constexpr int32 MaxTrianglesPerPart = 1 << 21;

	/** The face index (into Indices / 3) of a part's triangle. */
	static int32 FaceIndexOf(int32 Part, int32 TriangleInPart) { return Part * MaxTrianglesPerPart + TriangleInPart; }

	/** Builds the tree if it is not built yet; called before any query reaches the mesh's triangles. */
	void EnsureTree()
	{
		if (!bTreeBuilt)
		{
			Shape->buildOptimizedBvh();
			bTreeBuilt = true;
		}
	}

	TArray<FVector> Vertices;
	TArray<int32> Indices;
	std::unique_ptr<btTriangleIndexVertexArray> Triangles;
	std::unique_ptr<btBvhTriangleMeshShape> Shape;
	bool bTreeBuilt = false;
};

struct FCollisionMeshSlot
{
	/** Bumped when the mesh is released, so the slot's next mesh has a new one. */
	uint32 Generation = 1;
	/** Null while the slot is free. */
	std::shared_ptr<FCollisionMeshData> Data;
};

struct FCollisionBody
{
	/** Bumped when the body is destroyed, so the slot's next body has a new one. */
	uint32 Generation = 1;
	bool bAlive = false;
	/** Creation order over the world's life: breaks ties between equally near hits. */
	uint64 Serial = 0;
	/** As given, with the transform's scale kept away from 0. */
	FCollisionBodySettings Settings;
	/** Box, sphere or capsule with the transform's scale applied; unused for a mesh. */
	FCollisionShape ScaledShape;
	/** Declared before the shapes that point into it, so it outlives them. */
	std::shared_ptr<FCollisionMeshData> Mesh;
	/** The body's own Bullet shape; null for a mesh at scale 1, which uses the mesh's shape. */
	std::unique_ptr<btCollisionShape> OwnShape;
	std::unique_ptr<btCollisionObject> Object;
	bool bInWorld = false;
};

struct FCollisionWorldState
{
	FCollisionWorldState();
	~FCollisionWorldState();

	/** The live body of Handle, or null (after logging what was wrong, naming Caller). */
	FCollisionBody* FindBody(FCollisionBodyHandle Handle, const TCHAR* Caller);
	const FCollisionBody* FindBody(FCollisionBodyHandle Handle) const;
	/** The body of a Bullet object of this world. */
	const FCollisionBody& BodyOf(const btCollisionObject* Object) const { return Bodies[Object->getUserIndex()]; }

	/** Whether the body stops a query with this filter (disabled bodies are out of Bullet's world). */
	static bool Blocks(const FCollisionBody& Body, const FCollisionQueryFilter& Filter);
	/** Blocks, for a body a query's broadphase test has reached: a blocking mesh gets its tree first, as Bullet goes on to walk it. */
	static bool AdmitQuery(const FCollisionBody& Body, const FCollisionQueryFilter& Filter);

	/** Gives the Bullet object the body's transform, rebuilding its shape when the scale changed. */
	void ApplyTransform(FCollisionBody& Body, const FTransform& Transform);
	void SetInWorld(FCollisionBody& Body, bool bInWorld);

	/** The world-space face normal (unit, either side) of a mesh body's triangle. */
	btVector3 FaceNormal(const FCollisionBody& Body, int32 FaceIndex) const;

	btDefaultCollisionConfiguration Configuration;
	btCollisionDispatcher Dispatcher;
	/** Nothing here simulates, so the broadphase keeps no overlapping pairs. */
	btNullPairCache PairCache;
	FGridBroadphase Broadphase;
	btCollisionWorld World;

	TArray<FCollisionMeshSlot> Meshes;
	/** Free slots, reused last-freed first. */
	TArray<int32> FreeMeshSlots;
	TArray<FCollisionBody> Bodies;
	TArray<int32> FreeBodySlots;
	int32 NumBodies = 0;
	uint64 NextSerial = 1;
};
