#pragma once

// What there is to draw: meshes behind handles, plus the light, sky and fog.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Math/Box.h"
#include "Math/Transform.h"
#include "RendererEnvironment.h"
#include "RendererMeshHandle.h"
#include "RendererMeshSection.h"

#include <memory>

class FOffscreenRenderer;

/**
 * Plain data, no GPU work: an FOffscreenRenderer uploads a mesh's geometry the first time it
 * draws it after a change and keeps it until the next change. Meshes are drawn in slot order
 * (a destroyed mesh's slot goes to the next CreateMesh). Calls with a null or stale handle, or with bad data, change nothing, log an error and
 * return false. Game thread only.
 */
class FRendererScene
{
public:
	FRendererScene();
	~FRendererScene();
	FRendererScene(const FRendererScene&) = delete;
	FRendererScene& operator=(const FRendererScene&) = delete;

	/** A new empty mesh: visible, at the identity transform, not instanced. */
	FRendererMeshHandle CreateMesh();
	/** Removes the mesh; its handle (and every copy) becomes stale. */
	bool DestroyMesh(FRendererMeshHandle Handle);
	/** True while the handle's mesh exists. */
	bool Contains(FRendererMeshHandle Handle) const;
	/** The number of meshes that exist. */
	int32 GetNumMeshes() const;

	/**
	 * Replaces the mesh's geometry and materials (upload on the next draw). Refused when a
	 * section's index count is not a multiple of 3 or an index is not below its vertex count.
	 */
	bool SetSections(FRendererMeshHandle Handle, TArray<FRendererMeshSection> Sections);
	/** Changes one section's material without a geometry upload; SectionIndex must be below the section count. */
	bool SetMaterial(FRendererMeshHandle Handle, int32 SectionIndex, const FRendererMaterial& Material);
	/**
	 * Mesh space to world space. A transform with a negative determinant (a mirror) keeps the
	 * geometry's front faces in front, as the engine does.
	 */
	bool SetTransform(FRendererMeshHandle Handle, const FTransform& Transform);
	/**
	 * Makes the mesh instanced: from now on it is drawn once per entry, each entry mapping mesh
	 * space into the mesh's transform (Instance * Transform), and an empty list draws nothing.
	 * Mirroring instance transforms are not corrected (only the mesh transform's sign is).
	 */
	bool SetInstances(FRendererMeshHandle Handle, TArray<FTransform> InstanceTransforms);
	bool SetVisible(FRendererMeshHandle Handle, bool bVisible);

	void SetEnvironment(const FRendererEnvironment& InEnvironment) { Environment = InEnvironment; }
	const FRendererEnvironment& GetEnvironment() const { return Environment; }

private:
	friend class FOffscreenRenderer;

	struct FMesh
	{
		/** Bumped when the mesh is destroyed, so the slot's next mesh has a new one. */
		uint32 Generation = 1;
		bool bAlive = false;
		bool bVisible = true;
		bool bInstanced = false;
		/** Scene-wide change counters: the renderer re-uploads when its copy is older. */
		uint64 GeometryRevision = 0;
		uint64 InstanceRevision = 0;
		TArray<FRendererMeshSection> Sections;
		/** Mesh-space bounds of all sections (invalid when empty): orders translucent meshes. */
		FBox LocalBounds;
		FTransform Transform;
		TArray<FTransform> Instances;
	};

	/** The live mesh of Handle, or null (after logging what was wrong, naming Caller). */
	FMesh* FindMesh(FRendererMeshHandle Handle, const TCHAR* Caller);
	const FMesh* FindMesh(FRendererMeshHandle Handle) const;

	TArray<FMesh> Meshes;
	/** Dead slots, reused last-freed first. */
	TArray<int32> FreeSlots;
	uint64 NextRevision = 1;
	FRendererEnvironment Environment;
	/** Lets a renderer notice that this scene is gone and free its copy of the geometry. */
	std::shared_ptr<const int32> LifeToken;
};
