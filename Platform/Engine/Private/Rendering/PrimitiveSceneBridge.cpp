#include "Rendering/PrimitiveSceneBridge.h"

#include "Components/DecalComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "RendererScene.h"

#include <memory>
#include <unordered_map>

namespace
{
	struct FSceneEntry
	{
		const UWorld* World = nullptr;
		FRendererMeshHandle Handle;
		/** As last sent: material updates touch only these. */
		int32 NumSections = 0;
		/** Geometry (sections and materials) and instances changed since they were last sent. */
		bool bSectionsPending = false;
		bool bInstancesPending = false;
		/** Where the component is in its world's pending list; INDEX_NONE when nothing is pending. */
		int32 PendingIndex = INDEX_NONE;
	};

	/**
	 * One world's scene. Geometry and instances are sent when the scene is next read (FindScene),
	 * not at each change: a world that is never drawn (no renderer, -nullrhi, a build or a test)
	 * never copies its meshes, and a mesh changed several times between two pictures is copied
	 * once. What is sent is the component's state at that moment, as the last eager send would
	 * have been. Transforms and visibility are cheap and go at once.
	 */
	struct FWorldScene
	{
		std::unique_ptr<FRendererScene> Scene;
		/** Components with something pending, in the order they first changed. */
		TArray<const USceneComponent*> Pending;
	};

	// Keyed lookups only, never iterated, so the hash order is not observable.
	std::unordered_map<const UWorld*, FWorldScene>& Scenes()
	{
		static std::unordered_map<const UWorld*, FWorldScene> Map;
		return Map;
	}

	std::unordered_map<const USceneComponent*, FSceneEntry>& Entries()
	{
		static std::unordered_map<const USceneComponent*, FSceneEntry> Map;
		return Map;
	}

	/** The component's scene and entry, or null when it has no mesh. */
	FRendererScene* FindEntry(const USceneComponent* Component, FSceneEntry*& OutEntry)
	{
		const auto Found = Entries().find(Component);
		if (Found == Entries().end())
		{
			return nullptr;
		}
		OutEntry = &Found->second;
		return Scenes().at(Found->second.World).Scene.get();
	}

	void MarkPending(const USceneComponent* Component, FSceneEntry& Entry, bool bSections, bool bInstances)
	{
		Entry.bSectionsPending |= bSections;
		Entry.bInstancesPending |= bInstances;
		if (Entry.PendingIndex == INDEX_NONE)
		{
			TArray<const USceneComponent*>& Pending = Scenes().at(Entry.World).Pending;
			Entry.PendingIndex = Pending.Add(Component);
		}
	}

	/** Takes the entry off its world's pending list (the last one moves into its place). */
	void DropPending(FSceneEntry& Entry)
	{
		if (Entry.PendingIndex == INDEX_NONE)
		{
			return;
		}
		TArray<const USceneComponent*>& Pending = Scenes().at(Entry.World).Pending;
		const USceneComponent* Moved = Pending.Last();
		Pending[Entry.PendingIndex] = Moved;
		Entries().at(Moved).PendingIndex = Entry.PendingIndex;
		Pending.Pop();
		Entry.PendingIndex = INDEX_NONE;
		Entry.bSectionsPending = false;
		Entry.bInstancesPending = false;
	}

	bool IsShown(const USceneComponent* Component)
	{
		const AActor* Owner = Component->GetOwner();
		// The component must be visible and not hidden in game, and its owner, if it has one, must
		// not be hidden.
		return Component->IsVisible() && !Component->bHiddenInGame && !(Owner && Owner->IsHidden());
	}

	/**
	 * A decal is drawn as a translucent two-sided quad across its box, 1 cm in front of its centre
	 * (against the projection direction, +X), so it does not fight the surface it lies on.
	 */
	void BuildDecalSections(const UDecalComponent& Decal, TArray<FRendererMeshSection>& OutSections)
	{
		FRendererMeshSection& Section = OutSections.AddDefaulted_GetRef();
		const float X = -1.0f;
		const float Y = Decal.DecalSize.Y;
		const float Z = Decal.DecalSize.Z;
		// DecalSize holds half sizes: with Y and Z of 64, the corners lie at -64 and 64 and the
		// quad is 128 wide and high. DecalSize.X plays no part.
		const FVector Corners[4] = {FVector(X, -Y, -Z), FVector(X, Y, -Z), FVector(X, Y, Z), FVector(X, -Y, Z)};
		const FVector2D UVs[4] = {FVector2D(0.0f, 1.0f), FVector2D(1.0f, 1.0f), FVector2D(1.0f, 0.0f), FVector2D(0.0f, 0.0f)};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			FRendererVertex& Vertex = Section.Vertices.AddDefaulted_GetRef();
			Vertex.Position = Corners[Corner];
			Vertex.Normal = FVector(-1.0f, 0.0f, 0.0f);
			Vertex.UV = UVs[Corner];
		}
		// Two triangles share the diagonal from corner 0 to corner 2.
		Section.Indices = {0, 1, 2, 0, 2, 3};
		Section.Material = FPrimitiveSceneBridge::ToRendererMaterial(Decal.GetDecalMaterial());
		// Set after the conversion to override the material, so even an opaque one blends and
		// shows from both sides.
		Section.Material.BlendMode = ERendererBlendMode::Translucent;
		Section.Material.bTwoSided = true;
	}

	FRendererMaterial MaterialOfSlot(const USceneComponent* Component, int32 SlotIndex)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		return FPrimitiveSceneBridge::ToRendererMaterial(Primitive ? Primitive->GetMaterial(SlotIndex) : nullptr);
	}

	TArray<FRendererMeshSection> BuildSections(const USceneComponent* Component)
	{
		TArray<FRendererMeshSection> Sections;
		if (const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Primitive->GetRenderSections(Sections);
			for (int32 SlotIndex = 0; SlotIndex < Sections.Num(); ++SlotIndex)
			{
				// The section index doubles as the material slot, so GetRenderSections must give
				// its sections in slot order.
				Sections[SlotIndex].Material = MaterialOfSlot(Component, SlotIndex);
			}
		}
		else if (const UDecalComponent* Decal = Cast<UDecalComponent>(Component))
		{
			BuildDecalSections(*Decal, Sections);
		}
		return Sections;
	}

	void SendSections(FRendererScene& Scene, FSceneEntry& Entry, const USceneComponent* Component)
	{
		TArray<FRendererMeshSection> Sections = BuildSections(Component);
		// The count is taken before MoveTemp hands the array over. UpdateMaterials relies on it to
		// match what the scene holds.
		Entry.NumSections = Sections.Num();
		Scene.SetSections(Entry.Handle, MoveTemp(Sections));
	}

	void SendInstances(FRendererScene& Scene, FRendererMeshHandle Handle, const USceneComponent* Component)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		TArray<FTransform> Instances;
		// When the component reports no instance list, SetInstances is not called at all.
		if (Primitive && Primitive->GetRenderInstances(Instances))
		{
			Scene.SetInstances(Handle, MoveTemp(Instances));
		}
	}

	/** Sends everything pending in the world's scene. */
	void SendPending(FWorldScene& WorldScene)
	{
		for (const USceneComponent* Component : WorldScene.Pending)
		{
			FSceneEntry& Entry = Entries().at(Component);
			if (Entry.bSectionsPending)
			{
				SendSections(*WorldScene.Scene, Entry, Component);
			}
			if (Entry.bInstancesPending)
			{
				SendInstances(*WorldScene.Scene, Entry.Handle, Component);
			}
			Entry.bSectionsPending = false;
			Entry.bInstancesPending = false;
			Entry.PendingIndex = INDEX_NONE;
		}
		WorldScene.Pending.Reset();
	}
}

void FPrimitiveSceneBridge::AddComponent(USceneComponent* Component)
{
	const UWorld* World = Component->GetWorld();
	if (World == nullptr || Entries().count(Component) != 0)
	{
		return;
	}
	std::unique_ptr<FRendererScene>& Scene = Scenes()[World].Scene;
	if (!Scene)
	{
		Scene = std::make_unique<FRendererScene>();
	}
	FSceneEntry& Entry = Entries()[Component];
	Entry.World = World;
	Entry.Handle = Scene->CreateMesh();
	Scene->SetTransform(Entry.Handle, Component->GetComponentTransform());
	MarkPending(Component, Entry, true, true);
	Scene->SetVisible(Entry.Handle, IsShown(Component));
}

void FPrimitiveSceneBridge::RemoveComponent(USceneComponent* Component)
{
	const auto Found = Entries().find(Component);
	if (Found == Entries().end())
	{
		return;
	}
	DropPending(Found->second);
	const FSceneEntry Entry = Found->second;
	Entries().erase(Found);
	const auto SceneIt = Scenes().find(Entry.World);
	FRendererScene& Scene = *SceneIt->second.Scene;
	Scene.DestroyMesh(Entry.Handle);
	if (Scene.GetNumMeshes() == 0)
	{
		Scenes().erase(SceneIt);
	}
}

void FPrimitiveSceneBridge::UpdateTransform(USceneComponent* Component)
{
	FSceneEntry* Entry = nullptr;
	if (FRendererScene* Scene = FindEntry(Component, Entry))
	{
		Scene->SetTransform(Entry->Handle, Component->GetComponentTransform());
	}
}

void FPrimitiveSceneBridge::UpdateGeometry(USceneComponent* Component)
{
	FSceneEntry* Entry = nullptr;
	if (FindEntry(Component, Entry))
	{
		MarkPending(Component, *Entry, true, true);
	}
}

void FPrimitiveSceneBridge::UpdateInstances(UPrimitiveComponent* Component)
{
	FSceneEntry* Entry = nullptr;
	if (FindEntry(Component, Entry))
	{
		MarkPending(Component, *Entry, false, true);
	}
}

void FPrimitiveSceneBridge::UpdateMaterials(USceneComponent* Component)
{
	FSceneEntry* Entry = nullptr;
	FRendererScene* Scene = FindEntry(Component, Entry);
	// Pending sections take the materials as they are when they are sent.
	if (Scene == nullptr || Entry->bSectionsPending)
	{
		return;
	}
	if (const UDecalComponent* Decal = Cast<UDecalComponent>(Component))
	{
		TArray<FRendererMeshSection> Sections;
		BuildDecalSections(*Decal, Sections);
		Scene->SetMaterial(Entry->Handle, 0, Sections[0].Material);
		return;
	}
	for (int32 SlotIndex = 0; SlotIndex < Entry->NumSections; ++SlotIndex)
	{
		Scene->SetMaterial(Entry->Handle, SlotIndex, MaterialOfSlot(Component, SlotIndex));
	}
}

void FPrimitiveSceneBridge::UpdateVisibility(USceneComponent* Component)
{
	FSceneEntry* Entry = nullptr;
	if (FRendererScene* Scene = FindEntry(Component, Entry))
	{
		Scene->SetVisible(Entry->Handle, IsShown(Component));
	}
}

void FPrimitiveSceneBridge::RefreshComponent(USceneComponent* Component)
{
	// Components that were not added stay out. For the others, adding again reads the world
	// afresh, so a component whose world has changed moves to that world's scene.
	if (Entries().count(Component) != 0)
	{
		RemoveComponent(Component);
		AddComponent(Component);
	}
}

const FRendererScene* FPrimitiveSceneBridge::FindScene(const UWorld* World)
{
	const auto Found = Scenes().find(World);
	if (Found == Scenes().end())
	{
		return nullptr;
	}
	SendPending(Found->second);
	return Found->second.Scene.get();
}

FRendererMaterial FPrimitiveSceneBridge::ToRendererMaterial(const UMaterialInterface* Material)
{
	FRendererMaterial Result;
	const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
	if (Base == nullptr)
	{
		// No material leaves the renderer's default material values in place.
		return Result;
	}
	Result.BaseColor = Base->BaseColor;
	Result.ShadingModel = Base->ShadingModel == MSM_Unlit ? ERendererShadingModel::Unlit : ERendererShadingModel::Lit;
	// Masked surfaces are drawn solid; additive and modulate ones blend like translucent ones.
	Result.BlendMode = Base->IsTranslucentBlendMode() ? ERendererBlendMode::Translucent : ERendererBlendMode::Opaque;
	// Out-of-range opacity is pulled to the nearest end: 1.5 becomes 1.0 and -0.2 becomes 0.0.
	Result.Opacity = FMath::Clamp(Base->Opacity, 0.0f, 1.0f);
	Result.bTwoSided = Base->TwoSided;
	return Result;
}
