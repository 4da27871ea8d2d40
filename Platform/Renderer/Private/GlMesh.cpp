/*
 * Keeps a mesh's sections in one shared vertex buffer and one shared index buffer, with an
 * optional buffer of instance matrices, and draws one section at a time. UploadGeometry and
 * UploadInstances may come in either order, as each ends in BindAttributes, which records
 * whichever buffers exist in the vertex array. DrawSection then needs only that vertex array and
 * the section's range. The object owns its GL names, so uploads, draws and the release of existing
 * buffers need the GL context current.
 */
#include "GlMesh.h"

#include "Math/Matrix.h"

#include <cstddef>

namespace
{
	enum EAttribute : GLuint
	{
		PositionAttribute = 0,
		NormalAttribute = 1,
		ColorAttribute = 2,
		UVAttribute = 3,
		/** Four consecutive locations, one per matrix row. */
		InstanceRow0Attribute = 4,
	};

	static_assert(sizeof(FMatrix) == 16 * sizeof(float), "instance matrices are uploaded as 16 packed floats");
	// Position and normal take 3 floats each and colour 4, giving offsets 12, 24 and 40. The
	// component counts in BindAttributes rely on this packing.
	static_assert(offsetof(FRendererVertex, Normal) == 12 && offsetof(FRendererVertex, Color) == 24 && offsetof(FRendererVertex, UV) == 40);

	// With a buffer bound, GL reads its pointer parameters as byte offsets into that buffer, hence
	// the cast.
	const void* ByteOffset(SIZE_T Offset)
	{
		return reinterpret_cast<const void*>(Offset);
	}
}

// The assignment begins with Release, which reads this object's GL names, so they must already be
// initialised when this body runs.
FGlMesh::FGlMesh(FGlMesh&& Other) noexcept
{
	*this = MoveTemp(Other);
}

FGlMesh& FGlMesh::operator=(FGlMesh&& Other) noexcept
{
	if (this != &Other)
	{
		Release();
		Generation = Other.Generation;
		GeometryRevision = Other.GeometryRevision;
		InstanceRevision = Other.InstanceRevision;
		VertexArray = Other.VertexArray;
		VertexBuffer = Other.VertexBuffer;
		IndexBuffer = Other.IndexBuffer;
		InstanceBuffer = Other.InstanceBuffer;
		NumInstances = Other.NumInstances;
		Sections = MoveTemp(Other.Sections);
		// Ownership has moved. With its names at zero, Other's destructor deletes nothing and the
		// buffers are not freed twice.
		Other.VertexArray = Other.VertexBuffer = Other.IndexBuffer = Other.InstanceBuffer = 0;
		Other.NumInstances = 0;
	}
	return *this;
}

FGlMesh::~FGlMesh()
{
	Release();
}

void FGlMesh::Release()
{
	// An empty or moved-from mesh makes no GL calls here. IndexBuffer needs no test because it is
	// generated together with VertexBuffer, and GL ignores names that are zero.
	if (VertexArray || VertexBuffer || InstanceBuffer)
	{
		glDeleteVertexArrays(1, &VertexArray);
		const GLuint Buffers[3] = {VertexBuffer, IndexBuffer, InstanceBuffer};
		glDeleteBuffers(3, Buffers);
	}
	VertexArray = VertexBuffer = IndexBuffer = InstanceBuffer = 0;
	NumInstances = 0;
	Sections.Reset();
}

void FGlMesh::UploadGeometry(const TArray<FRendererMeshSection>& InSections)
{
	Sections.Reset();
	int32 NumVertices = 0;
	int32 NumIndices = 0;
	for (const FRendererMeshSection& Section : InSections)
	{
		// Records where the section begins before adding its counts. Sections of 4 vertices and 6
		// indices, then 3 and 3, get first indices 0 and 6 and base vertices 0 and 4. Empty
		// sections get a range too, so section numbers match the input.
		Sections.Add(FSectionRange{NumIndices, Section.Indices.Num(), NumVertices});
		NumVertices += Section.Vertices.Num();
		NumIndices += Section.Indices.Num();
	}

	if (!VertexBuffer)
	{
		glGenBuffers(1, &VertexBuffer);
		glGenBuffers(1, &IndexBuffer);
	}
	// Each section goes straight into its part of the buffer: no joined copy on the CPU.
	glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
	// A null pointer allocates storage without filling it, replacing any storage from an earlier
	// upload. The loop below writes the contents.
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(NumVertices) * sizeof(FRendererVertex), nullptr, GL_STATIC_DRAW);
	// The element array binding belongs to the bound vertex array, so uploading through that
	// target could alter another mesh's. The copy-write target has no such side effect.
	glBindBuffer(GL_COPY_WRITE_BUFFER, IndexBuffer);
	glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(NumIndices) * sizeof(uint32), nullptr, GL_STATIC_DRAW);
	for (int32 SectionIndex = 0; SectionIndex < InSections.Num(); ++SectionIndex)
	{
		const FRendererMeshSection& Section = InSections[SectionIndex];
		const FSectionRange& Range = Sections[SectionIndex];
		if (Section.Vertices.Num() > 0)
		{
			glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(Range.BaseVertex) * sizeof(FRendererVertex), static_cast<GLsizeiptr>(Section.Vertices.Num()) * sizeof(FRendererVertex), Section.Vertices.GetData());
		}
		if (Section.Indices.Num() > 0)
		{
			glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(Range.FirstIndex) * sizeof(uint32), static_cast<GLsizeiptr>(Section.Indices.Num()) * sizeof(uint32), Section.Indices.GetData());
		}
	}
	BindAttributes();
}

void FGlMesh::UploadInstances(const TArray<FTransform>& Instances)
{
	TArray<FMatrix> Matrices;
	Matrices.Reserve(Instances.Num());
	for (const FTransform& Instance : Instances)
	{
		Matrices.Add(Instance.ToMatrixWithScale());
	}
	if (!InstanceBuffer)
	{
		glGenBuffers(1, &InstanceBuffer);
	}
	glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Matrices.Num()) * sizeof(FMatrix), Matrices.GetData(), GL_STATIC_DRAW);
	NumInstances = Instances.Num();
	BindAttributes();
}

// Runs after every upload and records all buffers present so far, creating the vertex array the
// first time.
void FGlMesh::BindAttributes()
{
	if (!VertexArray)
	{
		glGenVertexArrays(1, &VertexArray);
	}
	glBindVertexArray(VertexArray);
	if (VertexBuffer)
	{
		// This binding is stored in the vertex array, so it has to happen while that is bound.
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
		// glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the
		// call, so each group of attributes binds its own buffer first.
		glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
		const GLsizei Stride = sizeof(FRendererVertex);
		glEnableVertexAttribArray(PositionAttribute);
		glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, Stride, ByteOffset(offsetof(FRendererVertex, Position)));
		glEnableVertexAttribArray(NormalAttribute);
		glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, Stride, ByteOffset(offsetof(FRendererVertex, Normal)));
		glEnableVertexAttribArray(ColorAttribute);
		glVertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, Stride, ByteOffset(offsetof(FRendererVertex, Color)));
		glEnableVertexAttribArray(UVAttribute);
		glVertexAttribPointer(UVAttribute, 2, GL_FLOAT, GL_FALSE, Stride, ByteOffset(offsetof(FRendererVertex, UV)));
	}
	// Without an instance buffer the rows stay disabled and read the constant identity rows set
	// when the context was made.
	if (InstanceBuffer)
	{
		glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
		for (GLuint Row = 0; Row < 4; ++Row)
		{
			glEnableVertexAttribArray(InstanceRow0Attribute + Row);
			// A row is 4 floats, so row 2 starts at byte 32. The divisor of 1 below advances the
			// matrix once per instance instead of once per vertex.
			glVertexAttribPointer(InstanceRow0Attribute + Row, 4, GL_FLOAT, GL_FALSE, sizeof(FMatrix), ByteOffset(Row * 4 * sizeof(float)));
			glVertexAttribDivisor(InstanceRow0Attribute + Row, 1);
		}
	}
	// Unbinding keeps later element buffer bindings from changing this mesh's vertex array.
	glBindVertexArray(0);
}

// SectionIndex must be valid for the last UploadGeometry. Indices stay local to their section and
// GL adds BaseVertex: with base 4, index 2 reads vertex 6. The vertex array stays bound
// afterwards.
void FGlMesh::DrawSection(int32 SectionIndex) const
{
	const FSectionRange& Range = Sections[SectionIndex];
	glBindVertexArray(VertexArray);
	glDrawElementsInstancedBaseVertex(GL_TRIANGLES, Range.NumIndices, GL_UNSIGNED_INT, ByteOffset(Range.FirstIndex * sizeof(uint32)), IsInstanced() ? NumInstances : 1, Range.BaseVertex);
}

// Sets the constant values read while the instance arrays are disabled; row 1, for example,
// becomes (0, 1, 0, 0). They are context state, not vertex array state, so one call serves every
// mesh drawn in that context.
void FGlMesh::SetIdentityInstanceRows()
{
	for (GLuint Row = 0; Row < 4; ++Row)
	{
		glVertexAttrib4f(InstanceRow0Attribute + Row, Row == 0 ? 1.0f : 0.0f, Row == 1 ? 1.0f : 0.0f, Row == 2 ? 1.0f : 0.0f, Row == 3 ? 1.0f : 0.0f);
	}
}
