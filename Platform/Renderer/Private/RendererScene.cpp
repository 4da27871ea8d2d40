/*
 * Stores the scene's meshes in slots and hands out handles made of a slot index and a generation.
 * Each setter resolves its handle through FindMesh, changes the slot, and for geometry or
 * instances also takes a fresh revision, which tells the renderer to upload again. Destroyed slots
 * are reused through FreeSlots with a raised generation, so old handles stop matching. LifeToken
 * lasts as long as the scene owns it and lets caches notice the scene's end.
 */
#include "RendererScene.h"

#include "RendererLog.h"

FRendererScene::FRendererScene()
	: LifeToken(std::make_shared<const int32>(0))
{
}

FRendererScene::~FRendererScene() = default;

FRendererMeshHandle FRendererScene::CreateMesh()
{
	int32 Index = INDEX_NONE;
	if (FreeSlots.Num() > 0)
	{
		Index = FreeSlots.Pop();
	}
	else
	{
		Index = Meshes.AddDefaulted();
	}
	FMesh& Mesh = Meshes[Index];
	Mesh.bAlive = true;
	// Both revisions come from one rising counter, so a new mesh does not repeat the values of the
	// slot's previous one.
	Mesh.GeometryRevision = NextRevision++;
	Mesh.InstanceRevision = NextRevision++;
	return FRendererMeshHandle{Index, Mesh.Generation};
}

bool FRendererScene::DestroyMesh(FRendererMeshHandle Handle)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("DestroyMesh"));
	if (!Mesh)
	{
		return false;
	}
	// Read before the slot is reset, because the reset wipes the generation too. A handle with
	// generation 5 goes stale as the slot moves to 6.
	const uint32 NextGeneration = Mesh->Generation + 1;
	*Mesh = FMesh();
	// Generation 0 is never handed out, so a wrapped counter cannot revive the null handle's value.
	Mesh->Generation = NextGeneration != 0 ? NextGeneration : 1;
	FreeSlots.Push(Handle.Index);
	return true;
}

bool FRendererScene::Contains(FRendererMeshHandle Handle) const
{
	return FindMesh(Handle) != nullptr;
}

int32 FRendererScene::GetNumMeshes() const
{
	// Slots are never removed: 5 slots with 2 on the free list means 3 live meshes.
	return Meshes.Num() - FreeSlots.Num();
}

// Checks all sections before changing the mesh, so a rejected call leaves the old geometry, bounds
// and revision in place.
bool FRendererScene::SetSections(FRendererMeshHandle Handle, TArray<FRendererMeshSection> Sections)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("SetSections"));
	if (!Mesh)
	{
		return false;
	}
	FBox Bounds(ForceInit);
	for (int32 SectionIndex = 0; SectionIndex < Sections.Num(); ++SectionIndex)
	{
		const FRendererMeshSection& Section = Sections[SectionIndex];
		if (Section.Indices.Num() % 3 != 0)
		{
			UE_LOG(LogRenderer, Error, TEXT("SetSections: section %d has %d indices, not a multiple of 3"), SectionIndex, Section.Indices.Num());
			return false;
		}
		// Compared unsigned, so a section without vertices rejects any index.
		const uint32 NumVertices = static_cast<uint32>(Section.Vertices.Num());
		for (int32 Position = 0; Position < Section.Indices.Num(); ++Position)
		{
			if (Section.Indices[Position] >= NumVertices)
			{
				UE_LOG(LogRenderer, Error, TEXT("SetSections: section %d index %d is %u, valid 0..%d"), SectionIndex, Position, Section.Indices[Position], Section.Vertices.Num() - 1);
				return false;
			}
		}
		for (const FRendererVertex& Vertex : Section.Vertices)
		{
			Bounds += Vertex.Position;
		}
	}
	Mesh->Sections = MoveTemp(Sections);
	Mesh->LocalBounds = Bounds;
	Mesh->GeometryRevision = NextRevision++;
	return true;
}

bool FRendererScene::SetMaterial(FRendererMeshHandle Handle, int32 SectionIndex, const FRendererMaterial& Material)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("SetMaterial"));
	if (!Mesh)
	{
		return false;
	}
	if (!Mesh->Sections.IsValidIndex(SectionIndex))
	{
		UE_LOG(LogRenderer, Error, TEXT("SetMaterial: section %d does not exist, the mesh has %d"), SectionIndex, Mesh->Sections.Num());
		return false;
	}
	// No new revision: the renderer reads materials from the scene at each draw, so the vertex
	// data need not be uploaded again.
	Mesh->Sections[SectionIndex].Material = Material;
	return true;
}

bool FRendererScene::SetTransform(FRendererMeshHandle Handle, const FTransform& Transform)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("SetTransform"));
	if (!Mesh)
	{
		return false;
	}
	Mesh->Transform = Transform;
	return true;
}

bool FRendererScene::SetInstances(FRendererMeshHandle Handle, TArray<FTransform> InstanceTransforms)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("SetInstances"));
	if (!Mesh)
	{
		return false;
	}
	// The mesh stays instanced even if the array is empty; no other setter turns this off.
	Mesh->bInstanced = true;
	Mesh->Instances = MoveTemp(InstanceTransforms);
	Mesh->InstanceRevision = NextRevision++;
	return true;
}

bool FRendererScene::SetVisible(FRendererMeshHandle Handle, bool bVisible)
{
	FMesh* Mesh = FindMesh(Handle, TEXT("SetVisible"));
	if (!Mesh)
	{
		return false;
	}
	Mesh->bVisible = bVisible;
	return true;
}

// Logs why a handle is refused, naming the calling method. The pointer is valid only until Meshes
// grows, so callers use it at once.
FRendererScene::FMesh* FRendererScene::FindMesh(FRendererMeshHandle Handle, const TCHAR* Caller)
{
	if (!Handle.IsValid())
	{
		UE_LOG(LogRenderer, Error, TEXT("%s: null mesh handle"), Caller);
		return nullptr;
	}
	if (!Meshes.IsValidIndex(Handle.Index) || !Meshes[Handle.Index].bAlive || Meshes[Handle.Index].Generation != Handle.Generation)
	{
		UE_LOG(LogRenderer, Error, TEXT("%s: stale mesh handle (slot %d, generation %u)"), Caller, Handle.Index, Handle.Generation);
		return nullptr;
	}
	return &Meshes[Handle.Index];
}

// The silent variant, for queries such as Contains where a stale handle is an ordinary answer.
const FRendererScene::FMesh* FRendererScene::FindMesh(FRendererMeshHandle Handle) const
{
	if (!Meshes.IsValidIndex(Handle.Index) || !Meshes[Handle.Index].bAlive || Meshes[Handle.Index].Generation != Handle.Generation)
	{
		return nullptr;
	}
	return &Meshes[Handle.Index];
}
