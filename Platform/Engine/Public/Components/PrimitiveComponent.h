#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/CollisionEnabled.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

/**
 * A scene component with geometry: collision settings, shadow, draw distance and material slots.
 * The collision settings are plain state here; UpdateCollision is the one place where the
 * collision world will take them.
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
	 * Takes a named collision profile, which also sets the collision state: "NoCollision" switches
	 * collision off, "BlockAll", "BlockAllDynamic" and "Pawn" to QueryAndPhysics. Other names are
	 * kept without changing the state. Profiles start as "BlockAllDynamic" (QueryAndPhysics).
	 */
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	/** True unless the state is NoCollision. */
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }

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

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	virtual void OnUpdateTransform() override;

	/**
	 * Where the collision world takes this primitive's geometry, transform and settings: called at
	 * registration and unregistration, on every move and on every collision or geometry change.
	 * Nothing to do until the collision world exists.
	 */
	virtual void UpdateCollision();

private:
	FName CollisionProfileName;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
};
