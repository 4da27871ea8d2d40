/*
 * Stores a run-time mesh as an array of sections and hands it out in two forms: one render copy
 * per section, and one merged triangle list for collision. Building or clearing changes the array
 * first, then calls UpdateCollision and MarkRenderStateDirty, so neither is told of a half-written
 * section. A section's position in the array is its identity for callers and material slots, which
 * is why clearing one leaves an empty entry behind.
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
		// Growing fills the gap with empty sections: index 4 on a mesh of two makes five, with 2
		// and 3 empty. It can also move the array, so the reference below is taken afterwards.
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	FProcMeshSection& Section = ProcMeshSections[SectionIndex];
	// Replacing a section also makes a hidden one visible again, and the bounds restart invalid,
	// so they measure the new vertices alone.
	Section.Reset();

	// Each vertex is written once, whole; the arrays' lengths are read once, not per vertex.
	const int32 NumVertices = Vertices.Num();
	// The counts are capped, so surplus entries are ignored. With 5 vertices and 3 normals,
	// vertices 0 to 2 take theirs and 3 and 4 take the default.
	const int32 NumNormals = FMath::Min(Normals.Num(), NumVertices);
	const int32 NumTangents = FMath::Min(Tangents.Num(), NumVertices);
	const int32 NumColors = FMath::Min(VertexColors.Num(), NumVertices);
	const int32 NumUV0 = FMath::Min(UV0.Num(), NumVertices);
	const int32 NumUV1 = FMath::Min(UV1.Num(), NumVertices);
	const int32 NumUV2 = FMath::Min(UV2.Num(), NumVertices);
	const int32 NumUV3 = FMath::Min(UV3.Num(), NumVertices);
	const FProcMeshVertex Default;
	// Vertex colours mostly run in long stretches of one colour: each stretch is converted once.
	FLinearColor LastColor(0.0f, 0.0f, 0.0f, 0.0f);
	// The pair must match from the start: a first vertex of transparent black equals LastColor and
	// uses this value without a conversion.
	FColor LastConverted = LastColor.ToFColor(false);
	Section.ProcVertexBuffer.Reserve(NumVertices);
	for (int32 Index = 0; Index < NumVertices; ++Index)
	{
		if (Index < NumColors && !(VertexColors[Index] == LastColor))
		{
			LastColor = VertexColors[Index];
			LastConverted = LastColor.ToFColor(false);
		}
		Section.ProcVertexBuffer.Emplace(FProcMeshVertex{
			Vertices[Index],
			Index < NumNormals ? Normals[Index] : Default.Normal,
			Index < NumTangents ? Tangents[Index] : Default.Tangent,
			Index < NumColors ? LastConverted : Default.Color,
			Index < NumUV0 ? UV0[Index] : Default.UV0,
			Index < NumUV1 ? UV1[Index] : Default.UV1,
			Index < NumUV2 ? UV2[Index] : Default.UV2,
			Index < NumUV3 ? UV3[Index] : Default.UV3});
		Section.SectionLocalBox += Vertices[Index];
	}

	if (NumVertices > 0)
	{
		// Integer division drops an incomplete last triangle: 8 indices give 8 / 3 * 3 = 6.
		const int32 NumIndices = (Triangles.Num() / 3) * 3;
		Section.ProcIndexBuffer.SetNum(NumIndices);
		uint32* const OutIndex = Section.ProcIndexBuffer.GetData();
		for (int32 Index = 0; Index < NumIndices; ++Index)
		{
			// Clamped while still signed: -1 becomes 0, where a cast first would make it a huge
			// index. With 4 vertices, 9 becomes 3.
			OutIndex[Index] = static_cast<uint32>(FMath::Clamp(Triangles[Index], 0, NumVertices - 1));
		}
	}
	// Set before UpdateCollision because GetCollisionTriangles skips sections without it.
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

void UProceduralMeshComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	// Rendering and collision let go of the component as it unregisters, next; neither reads the sections then.
	ProcMeshSections.Empty();
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	ProcMeshSections.Empty();
	UpdateCollision();
	MarkRenderStateDirty();
}

FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	// The pointer leads into the array, so it lasts only until sections are added or all are
	// removed. Edits made through it do not refresh collision or rendering by themselves.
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
		// Added before the visibility test, so hiding section 1 of three still gives three entries
		// and section 2 keeps slot 2.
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

bool UProceduralMeshComponent::GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const
{
	// Both passes below must use the same test: the first sizes the arrays, the second writes
	// through raw pointers with no bounds check.
	const auto Collides = [](const FProcMeshSection& Section) { return Section.bEnableCollision && Section.ProcIndexBuffer.Num() > 0; };
	int32 NumVertices = OutVertices.Num();
	int32 NumIndices = OutIndices.Num();
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		if (Collides(Section))
		{
			NumVertices += Section.ProcVertexBuffer.Num();
			NumIndices += Section.ProcIndexBuffer.Num();
		}
	}
	const int32 FirstIndex = OutIndices.Num();
	int32 VertexAt = OutVertices.Num();
	int32 IndexAt = FirstIndex;
	OutVertices.SetNum(NumVertices);
	OutIndices.SetNum(NumIndices);
	// Taken after SetNum, since growing can move the storage.
	FVector* const Positions = OutVertices.GetData();
	int32* const Indices = OutIndices.GetData();
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		if (!Collides(Section))
		{
			continue;
		}
		// Section indices count from the section's own first vertex. If 4 vertices precede this
		// section in the output, its index 2 becomes 6.
		const int32 Base = VertexAt;
		for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
		{
			Positions[VertexAt++] = Vertex.Position;
		}
		for (const uint32 Index : Section.ProcIndexBuffer)
		{
			Indices[IndexAt++] = Base + static_cast<int32>(Index);
		}
	}
	// Triangles the caller already had in the arrays do not count, only those added here.
	return NumIndices > FirstIndex;
}
