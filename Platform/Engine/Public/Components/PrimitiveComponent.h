#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionBodyHandle.h"
#include "CollisionMeshHandle.h"
#include "CollisionShape.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionEnabled.h"
#include "Engine/CollisionResponseContainer.h"
#include "RendererMeshSection.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

/**
 * A scene component with geometry: collision settings, shadow, draw distance and material slots.
 * While registered with collision on, its triangles (or its simple shape) are bodies of its
 * world's collision world, kept in step with every move and change. Hiding it leaves its
 * collision as it is, as in the engine.
 */
UCLASS(abstract)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent();

	/** Casts a shadow (on by default). */
	bool CastShadow = true;

	/** Largest distance at which it is drawn, cm; 0 = no limit. */
	float LDMaxDrawDistance = 0.0f;

	/**
	 * Takes a named collision profile (see FCollisionResponseTemplate::FindProfile), which sets the
	 * collision state, object type and responses: "NoCollision" switches collision off,
	 * "BlockAll", "BlockAllDynamic" and "Pawn" to QueryAndPhysics. Other names are kept without
	 * changing anything else. Profiles start as "BlockAllDynamic".
	 */
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	/** Only QueryOnly and QueryAndPhysics put bodies into the collision world (nothing simulates here). */
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	/** True unless the state is NoCollision. */
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }

	/** What the primitive collides as, from its profile. */
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	/** Its response to a trace channel (below NumCollisionChannels), from its profile. */
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return ResponseToChannels.GetResponse(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return ResponseToChannels; }

	/** The simple shape, world scale applied, centred on the component and turned with it; Inflation (cm) is added to every size. A line (no shape) here. */
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const { return FCollisionShape(); }

	void SetCastShadow(bool bNewCastShadow) { CastShadow = bNewCastShadow; }

	/** Sets LDMaxDrawDistance, cm (0 = no limit). */
	void SetCullDistance(float NewCullDistance);

	/** Material slots: none here; mesh components have them. */
	virtual int32 GetNumMaterials() const { return 0; }
	/** The material of a slot; null for a slot without one or outside the slots. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	/** Sets the material of a slot; does nothing here. */
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
	/** Appends GetMaterial of every slot in slot order, null entries included. */
	virtual void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials, bool bGetDebugMaterials = false) const;

	/** The owner's SetActorEnableCollision switched; the primitive leaves or rejoins the collision world. */
	void OnActorEnableCollisionChanged() { UpdateCollision(); }

	/** The geometry to draw, in component space, section k drawn with material slot k (materials are filled in by the renderer bridge); none here. */
	virtual void GetRenderSections(TArray<FRendererMeshSection>& OutSections) const {}
	/** True (with component-space transforms, one per copy) when the geometry is drawn once per instance. */
	virtual bool GetRenderInstances(TArray<FTransform>& OutInstances) const { return false; }

	/** Sends GetRenderSections (and the instances) to the renderer again: called after every geometry change. */
	void MarkRenderStateDirty();
	/** Sends only GetRenderInstances again: called after every instance change. */
	void MarkRenderInstancesDirty();
	/** Sends the slots' materials again, without geometry: called after every material change. */
	void MarkRenderMaterialsDirty();

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	virtual void OnUpdateTransform() override;
	virtual void OnVisibilityChanged() override;

	/**
	 * Remakes this primitive's bodies from its geometry and settings: called at registration and
	 * on every collision or geometry change (moves and unregistration take their own paths).
	 */
	virtual void UpdateCollision();

	/** The triangles to collide with, in component space, appended (three indices a triangle); false when there are none. */
	virtual bool GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const { return false; }
	/** One component-space transform per copy of the triangles, appended: the identity once here. */
	virtual void GetCollisionInstances(TArray<FTransform>& OutInstanceTransforms) const { OutInstanceTransforms.Add(FTransform::Identity); }

private:
	friend struct FPrimitiveCollision;

	/** Sets the collision state, object type and responses of a known profile; false for other names. */
	bool ApplyCollisionProfile(FName ProfileName);

	FName CollisionProfileName;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldDynamic;
	FCollisionResponseContainer ResponseToChannels;

	/** The collision world's bodies while there are any: one per instance of the triangles, or one for the shape. */
	TArray<FCollisionBodyHandle> CollisionBodies;
	/** The triangle mesh the bodies share; null for a shape. */
	FCollisionMeshHandle CollisionMesh;
};
