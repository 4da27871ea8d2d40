#pragma once

// Keeps what the world's components show in step with that world's renderer scene.

#include "CoreMinimal.h"
#include "RendererMaterial.h"

class FRendererScene;
class UMaterialInterface;
class UPrimitiveComponent;
class USceneComponent;
class UWorld;

/**
 * Each registered primitive component (and decal) is one mesh of its world's scene: made when
 * it registers, removed when it unregisters, and in between changed by one call per kind of
 * change. Geometry and instances are copied into the scene when it is next read (FindScene),
 * so nothing is copied for a world that is never drawn. A world's scene exists while it holds
 * meshes. Calls for a component that is not in a scene do nothing. Game thread only.
 */
struct FPrimitiveSceneBridge
{
	/** Makes the component's mesh with its transform, geometry, materials and visibility. */
	static void AddComponent(USceneComponent* Component);
	static void RemoveComponent(USceneComponent* Component);

	static void UpdateTransform(USceneComponent* Component);
	/** Geometry, materials and instances. */
	static void UpdateGeometry(USceneComponent* Component);
	static void UpdateInstances(UPrimitiveComponent* Component);
	static void UpdateMaterials(USceneComponent* Component);
	/** Shown when visible, not hidden in game, and its owner is not hidden. */
	static void UpdateVisibility(USceneComponent* Component);

	/** Sends everything again (remove and add): for components whose properties were set by reflection after they registered. */
	static void RefreshComponent(USceneComponent* Component);

	/** The world's scene, brought up to date with its components; null while nothing of it is drawn. */
	static const FRendererScene* FindScene(const UWorld* World);

	/** How a material is drawn: null gives the default surface (grey, lit, opaque). */
	static FRendererMaterial ToRendererMaterial(const UMaterialInterface* Material);
};
