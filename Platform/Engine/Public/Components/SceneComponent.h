#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/AttachmentTransformRules.h"
#include "Engine/ComponentMobility.h"
#include "Engine/DetachmentTransformRules.h"
#include "Engine/TeleportType.h"
#include "SceneComponent.generated.h"

struct FHitResult;

/**
 * A component with a transform, relative to its attach parent (or to the world without one). The
 * world transform is kept up to date on every change and passed on to the attached children.
 * Moves never sweep yet: bSweep is ignored, nothing blocks and OutSweepHitResult is left as it is.
 */
UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	/** Movable by default. */
	EComponentMobility::Type Mobility = EComponentMobility::Movable;

	/** Hidden in game worlds only; visibility is the separate switch below. */
	bool bHiddenInGame = false;

	// Attachment

	/**
	 * Attaches to InParent (null detaches) keeping the relative transform. Only before
	 * registration; on a registered component it does nothing (use AttachToComponent).
	 */
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);

	/**
	 * Attaches to Parent under the rules, detaching from a previous parent first. Fails (false) for
	 * a null parent, itself or a parent attached below this component. Sockets are only names.
	 */
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);

	/** Detaches from the parent under the rules; does nothing without a parent. */
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);

	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	/** The world transform children attached under InSocketName hang from; the base has no sockets and gives its own. */
	virtual FTransform GetSocketTransform(FName InSocketName) const;
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }

	/** Attached children in the order they were attached: a copy, so attaching or detaching while walking it is safe. */
	TArray<USceneComponent*> GetAttachChildren() const { return AttachChildren.Array(); }

	// Relative transform

	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;

	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// World transform

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	/** The relative transform becomes NewTransform relative to the parent's world transform. */
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

	// Visibility

	bool IsVisible() const { return bVisible; }
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);

	/** With bPromoteChildren, the children move up to this component's parent first. */
	virtual void DestroyComponent(bool bPromoteChildren = false) override;

	/** Detaches from the parent and detaches the remaining children where they stand. */
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;

	/** Moves this component's children to its own parent, keeping their world transforms. */
	void PromoteChildrenToParent();

protected:
	virtual void OnRegister() override;

	/** The world transform changed (also when a parent moved). Overrides call the base. */
	virtual void OnUpdateTransform();

	/** SetVisibility or SetHiddenInGame changed this component's flags. */
	virtual void OnVisibilityChanged() {}

	/** Recomputes the children's world transforms: for a component whose socket moved without its own transform changing. */
	void UpdateChildTransforms();

private:
	/** Recomputes the world transform from the relative one and passes it on to the children. */
	void UpdateComponentToWorld();
	void SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale);
	/** The relative transform that puts this component at World under the current parent. */
	FTransform WorldToRelative(const FTransform& World) const;

	USceneComponent* AttachParent = nullptr;
	FName AttachSocketName;
	/** In attach order; a set, so that attaching and detaching cost the same however many siblings there are. */
	TSet<USceneComponent*> AttachChildren;

	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector(1.0f, 1.0f, 1.0f);
	FTransform ComponentToWorld = FTransform::Identity;

	bool bVisible = true;
};
