#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "GlApi.h"
#include "Math/Transform.h"
#include "RendererMeshSection.h"

/**
 * The GPU copy of one scene mesh: all sections' vertices in one buffer and all their indices in
 * another (each section drawn with its own base vertex), plus the instance matrices.
 */
class FGlMesh
{
public:
	struct FSectionRange
	{
		/** Offset into the index buffer, in indices. */
		int32 FirstIndex = 0;
		int32 NumIndices = 0;
		/** Added to every index of the section: its first vertex in the vertex buffer. */
		int32 BaseVertex = 0;
	};

	FGlMesh() = default;
	FGlMesh(FGlMesh&& Other) noexcept;
	FGlMesh& operator=(FGlMesh&& Other) noexcept;
	/** Needs the context current. */
	~FGlMesh();

	void UploadGeometry(const TArray<FRendererMeshSection>& Sections);
	void UploadInstances(const TArray<FTransform>& Instances);
	/** Draws one section NumInstances times (once when not instanced); binds the vertex array. */
	void DrawSection(int32 SectionIndex) const;
	/** Frees the GL objects. */
	void Release();
	/**
	 * Sets the constant instance rows that meshes without an instance buffer read: the identity.
	 * Context state, not vertex array state, so once per context is enough.
	 */
	static void SetIdentityInstanceRows();

	const TArray<FSectionRange>& GetSections() const { return Sections; }
	bool IsInstanced() const { return InstanceBuffer != 0; }
	int32 GetNumInstances() const { return NumInstances; }

	/** What the copy was made from: the scene slot's generation and revisions. */
	uint32 Generation = 0;
	uint64 GeometryRevision = 0;
	uint64 InstanceRevision = 0;

private:
	/** Points the vertex array at the current buffers. */
	void BindAttributes();

	GLuint VertexArray = 0;
	GLuint VertexBuffer = 0;
	GLuint IndexBuffer = 0;
	GLuint InstanceBuffer = 0;
	int32 NumInstances = 0;
	TArray<FSectionRange> Sections;
};
