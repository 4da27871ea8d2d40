/*
 * Feeds a mesh asset's sections to collision and rendering, and swaps the asset. Both geometry
 * readers go through the mesh's sections on each call and keep no copy here, so a swap has to be
 * followed by the collision and render updates. Without a mesh no geometry is produced, and
 * material queries rest on the base class alone.
 */
#include "Components/StaticMeshComponent.h"

#include "Engine/StaticMesh.h"

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	UpdateCollision();
	MarkRenderStateDirty();
	return true;
}

bool UStaticMeshComponent::GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const
{
	if (!StaticMesh)
	{
		return false;
	}
	const int32 FirstIndex = OutIndices.Num();
	for (const FStaticMeshSection& Section : StaticMesh->Sections)
	{
		if (!Section.HasValidIndices())
		{
			continue;
		}
		// Section indices count from their own first vertex, so they are shifted: with 4 vertices
		// already present, index 2 becomes 6.
		const int32 Base = OutVertices.Num();
		OutVertices.Append(Section.Vertices);
		for (const int32 Index : Section.Indices)
		{
			OutIndices.Add(Base + Index);
		}
	}
	// The arrays may arrive filled, so only growth during this call counts as success.
	return OutIndices.Num() > FirstIndex;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	return FMath::Max(Super::GetNumMaterials(), StaticMesh ? StaticMesh->GetNumSections() : 0);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = Super::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

void UStaticMeshComponent::GetRenderSections(TArray<FRendererMeshSection>& OutSections) const
{
	OutSections.Reset();
	if (!StaticMesh)
	{
		return;
	}
	for (const FStaticMeshSection& Section : StaticMesh->Sections)
	{
		// Added before the validity check, so an unusable section leaves an empty entry and later
		// sections keep their index.
		FRendererMeshSection& Out = OutSections.AddDefaulted_GetRef();
		const int32 NumVertices = Section.Vertices.Num();
		if (!Section.HasValidIndices())
		{
			continue;
		}
		Out.Vertices.SetNum(NumVertices);
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			Out.Vertices[Vertex].Position = Section.Vertices[Vertex];
			Out.Vertices[Vertex].Normal = Section.Normals.IsValidIndex(Vertex) ? Section.Normals[Vertex] : FVector(0.0f, 0.0f, 1.0f);
			Out.Vertices[Vertex].UV = Section.UVs.IsValidIndex(Vertex) ? Section.UVs[Vertex] : FVector2D::ZeroVector;
		}
		Out.Indices.Reserve(Section.Indices.Num());
		for (const int32 Index : Section.Indices)
		{
			Out.Indices.Add(static_cast<uint32>(Index));
		}
	}
}
