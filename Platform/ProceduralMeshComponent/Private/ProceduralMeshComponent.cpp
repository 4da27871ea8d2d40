#include "ProceduralMeshComponent.h"

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	if (SectionIndex < 0)
	{
		return;
	}
	if (SectionIndex >= ProcMeshSections.Num())
	{
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	FProcMeshSection& Section = ProcMeshSections[SectionIndex];
	Section.Reset();

	// One column at a time over vertices that start at their defaults: no per-vertex checks of
	// which arrays are long enough.
	const int32 NumVertices = Vertices.Num();
	Section.ProcVertexBuffer.SetNum(NumVertices);
	FProcMeshVertex* const Out = Section.ProcVertexBuffer.GetData();
	for (int32 Index = 0; Index < NumVertices; ++Index)
	{
		Out[Index].Position = Vertices[Index];
		Section.SectionLocalBox += Vertices[Index];
	}
	for (int32 Index = 0, Num = FMath::Min(Normals.Num(), NumVertices); Index < Num; ++Index)
	{
		Out[Index].Normal = Normals[Index];
	}
	for (int32 Index = 0, Num = FMath::Min(Tangents.Num(), NumVertices); Index < Num; ++Index)
	{
		Out[Index].Tangent = Tangents[Index];
	}
	// Vertex colours mostly run in long stretches of one colour: each stretch is converted once.
	FLinearColor LastColor(0.0f, 0.0f, 0.0f, 0.0f);
	FColor LastConverted = LastColor.ToFColor(false);
	for (int32 Index = 0, Num = FMath::Min(VertexColors.Num(), NumVertices); Index < Num; ++Index)
	{
		const FLinearColor& Color = VertexColors[Index];
		if (!(Color == LastColor))
		{
			LastColor = Color;
			LastConverted = Color.ToFColor(false);
		}
		Out[Index].Color = LastConverted;
	}
	const auto CopyUVs = [Out, NumVertices](const TArray<FVector2D>& UVs, FVector2D FProcMeshVertex::*Member)
	{
		for (int32 Index = 0, Num = FMath::Min(UVs.Num(), NumVertices); Index < Num; ++Index)
		{
			Out[Index].*Member = UVs[Index];
		}
	};
	CopyUVs(UV0, &FProcMeshVertex::UV0);
	CopyUVs(UV1, &FProcMeshVertex::UV1);
	CopyUVs(UV2, &FProcMeshVertex::UV2);
	CopyUVs(UV3, &FProcMeshVertex::UV3);

	if (NumVertices > 0)
	{
		const int32 NumIndices = (Triangles.Num() / 3) * 3;
		Section.ProcIndexBuffer.SetNum(NumIndices);
		uint32* const OutIndex = Section.ProcIndexBuffer.GetData();
		for (int32 Index = 0; Index < NumIndices; ++Index)
		{
			OutIndex[Index] = static_cast<uint32>(FMath::Clamp(Triangles[Index], 0, NumVertices - 1));
		}
	}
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
	OutVertices.Reserve(NumVertices);
	OutIndices.Reserve(NumIndices);
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		if (!Collides(Section))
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
			OutIndices.Add(Base + static_cast<int32>(Index));
		}
	}
	return OutIndices.Num() > FirstIndex;
}
