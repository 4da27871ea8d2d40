/*
 * Turns caller-supplied arrays into stored sections, and turns those sections into the two forms
 * other systems read: one render section per mesh section, and one joined triangle list for
 * collision. The section array is the only state, and its order is the section numbering, so
 * clearing one section leaves an empty entry. Each change to the array here is finished before
 * UpdateCollision and MarkRenderStateDirty are called.
 */
#include "ProceduralMeshComponent.h"

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	if (SectionIndex < 0)
	{
		return;
	}
	if (SectionIndex >= ProcMeshSections.Num())
	{
		// Growing the array can move the sections in memory, so a pointer obtained earlier from
		// GetProcMeshSection must not be used after this.
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	FProcMeshSection& Section = ProcMeshSections[SectionIndex];
	// Replacing a section starts from scratch: a section hidden earlier becomes visible again, and
	// its bounds restart as invalid before the loop below grows them.
	Section.Reset();

	const int32 NumVertices = Vertices.Num();
	Section.ProcVertexBuffer.Reserve(NumVertices);
	for (int32 Index = 0; Index < NumVertices; ++Index)
	{
		FProcMeshVertex Vertex;
		Vertex.Position = Vertices[Index];
		if (Normals.IsValidIndex(Index))
		{
			Vertex.Normal = Normals[Index];
		}
		if (Tangents.IsValidIndex(Index))
		{
			Vertex.Tangent = Tangents[Index];
		}
		if (VertexColors.IsValidIndex(Index))
		{
			Vertex.Color = VertexColors[Index].ToFColor(false);
		}
		if (UV0.IsValidIndex(Index))
		{
			Vertex.UV0 = UV0[Index];
		}
		if (UV1.IsValidIndex(Index))
		{
			Vertex.UV1 = UV1[Index];
		}
		if (UV2.IsValidIndex(Index))
		{
			Vertex.UV2 = UV2[Index];
		}
		if (UV3.IsValidIndex(Index))
		{
			Vertex.UV3 = UV3[Index];
		}
		Section.ProcVertexBuffer.Add(Vertex);
		Section.SectionLocalBox += Vertex.Position;
	}

	// Without vertices the clamp's upper bound would be -1, which the cast would turn into a huge
	// index. Otherwise the division drops an incomplete last triangle: 8 indices give 8 / 3 * 3 =
	// 6. With 4 vertices, index 7 becomes 3 and -1 becomes 0.
	if (NumVertices > 0)
	{
		const int32 NumIndices = (Triangles.Num() / 3) * 3;
		Section.ProcIndexBuffer.Reserve(NumIndices);
		for (int32 Index = 0; Index < NumIndices; ++Index)
		{
			Section.ProcIndexBuffer.Add(static_cast<uint32>(FMath::Clamp(Triangles[Index], 0, NumVertices - 1)));
		}
	}
	// Must follow Reset, which clears the flag, and precede UpdateCollision, since
	// GetCollisionTriangles skips sections without it.
	Section.bEnableCollision = bCreateCollision;
	UpdateCollision();
	MarkRenderStateDirty();
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	const TArray<FVector2D> NoUVs;
	CreateMeshSection_LinearColor(SectionIndex, Vertices, Triangles, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors, Tangents, bCreateCollision);
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (ProcMeshSections.IsValidIndex(SectionIndex))
	{
		ProcMeshSections[SectionIndex].Reset();
		UpdateCollision();
		MarkRenderStateDirty();
	}
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	ProcMeshSections.Empty();
	UpdateCollision();
	MarkRenderStateDirty();
}

// The pointer refers into the section array, so it lasts only until the array is resized or
// emptied. Writing through it triggers neither UpdateCollision nor MarkRenderStateDirty.
FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex) const
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

void UProceduralMeshComponent::GetRenderSections(TArray<FRendererMeshSection>& OutSections) const
{
	OutSections.Reset();
	OutSections.Reserve(ProcMeshSections.Num());
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		// Added before the visibility test so a hidden section still occupies its index: with
		// section 1 of 3 hidden, the result has three entries and the middle one is empty.
		FRendererMeshSection& Out = OutSections.AddDefaulted_GetRef();
		if (!Section.bSectionVisible)
		{
			continue;
		}
		Out.Vertices.Reserve(Section.ProcVertexBuffer.Num());
		for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
		{
			FRendererVertex& OutVertex = Out.Vertices.AddDefaulted_GetRef();
			OutVertex.Position = Vertex.Position;
			OutVertex.Normal = Vertex.Normal;
			// The stored colour is linear already: no sRGB decoding.
			OutVertex.Color = FLinearColor(Vertex.Color.R / 255.0f, Vertex.Color.G / 255.0f, Vertex.Color.B / 255.0f, Vertex.Color.A / 255.0f);
			OutVertex.UV = Vertex.UV0;
		}
		Out.Indices = Section.ProcIndexBuffer;
	}
}

// Appends to both arrays. The result tells whether this call added indices, not whether the arrays
// hold any.
bool UProceduralMeshComponent::GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const
{
	const int32 FirstIndex = OutIndices.Num();
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		if (!Section.bEnableCollision || Section.ProcIndexBuffer.Num() == 0)
		{
			continue;
		}
		const int32 Base = OutVertices.Num();
		for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
		{
			OutVertices.Add(Vertex.Position);
		}
		for (const uint32 Index : Section.ProcIndexBuffer)
		{
			// Stored indices count from their own section's first vertex. If a 4-vertex section
			// was appended to empty arrays first, index 2 of the next one becomes 6.
			OutIndices.Add(Base + static_cast<int32>(Index));
		}
	}
	return OutIndices.Num() > FirstIndex;
}
