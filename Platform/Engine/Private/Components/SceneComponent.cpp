/*
 * Derives a component's world transform from its relative values and its parent, and passes
 * changes down the attachment tree. The relative location, rotation and scale are the source;
 * ComponentToWorld is a cached result that UpdateComponentToWorld recomputes, children included.
 * World-space setters convert their target to relative values and end in
 * SetRelativeTransformInternal, as the relative ones do. Attachment is stored on both sides,
 * AttachParent on the child and AttachChildren on the parent, so code that changes one must change
 * the other.
 */
#include "Components/SceneComponent.h"

namespace
{
	// Identity for no parent makes a root's relative values its world values.
	FTransform ParentTransform(const USceneComponent* Parent, FName SocketName)
	{
		return Parent ? Parent->GetSocketTransform(SocketName) : FTransform::Identity;
	}
}

USceneComponent::USceneComponent() = default;

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

FVector USceneComponent::GetForwardVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::X);
}

FVector USceneComponent::GetRightVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Y);
}

FVector USceneComponent::GetUpVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Z);
}

// The relative transform applies first, then the parent's: a relative location of (10, 0, 0) under
// an unrotated parent at (100, 0, 0) with scale 2 gives (120, 0, 0). OnUpdateTransform runs when
// this component's world transform is new but its children's are still old.
void USceneComponent::UpdateComponentToWorld()
{
	ComponentToWorld = GetRelativeTransform() * ParentTransform(AttachParent, AttachSocketName);
	OnUpdateTransform();
	UpdateChildTransforms();
}

void USceneComponent::OnUpdateTransform()
{
}

// This base version has no sockets: any name gives the component's own world transform.
FTransform USceneComponent::GetSocketTransform(FName InSocketName) const
{
	return ComponentToWorld;
}

void USceneComponent::UpdateChildTransforms()
{
	if (AttachChildren.IsEmpty())
	{
		return;
	}
	// Children may detach themselves while being told, so walk a copy.
	const TArray<USceneComponent*> Children = AttachChildren.Array();
	for (USceneComponent* Child : Children)
	{
		// A child in the copy may have been detached or moved to another parent by an earlier
		// child's update, so its parent is checked again.
		if (Child && Child->AttachParent == this)
		{
			Child->UpdateComponentToWorld();
		}
	}
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// Relative values written directly before registration take effect here.
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	RelativeScale3D = NewScale;
	UpdateComponentToWorld();
}

// The inverse of the step in UpdateComponentToWorld: world (120, 0, 0) under an unrotated parent
// at (100, 0, 0) with scale 2 gives relative (10, 0, 0).
FTransform USceneComponent::WorldToRelative(const FTransform& World) const
{
	return AttachParent ? World.GetRelativeTransform(AttachParent->GetSocketTransform(AttachSocketName)) : World;
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewLocation, RelativeRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewScale3D);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewTransform.GetLocation(), NewTransform.Rotator(), NewTransform.GetScale3D());
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Starting from the current world transform keeps world rotation and scale while the location
	// changes.
	FTransform World = ComponentToWorld;
	World.SetLocation(NewLocation);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldRotation(NewRotation.Quaternion());
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform World = ComponentToWorld;
	World.SetRotation(NewRotation);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion());
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform World = ComponentToWorld;
	World.SetLocation(NewLocation);
	World.SetRotation(NewRotation);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	FTransform World = ComponentToWorld;
	World.SetScale3D(NewScale);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeTransform(WorldToRelative(NewTransform));
}

// The offset is along world axes, whatever the rotation of the component or its parent.
void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocation(ComponentToWorld.GetLocation() + DeltaLocation);
}

// Keeps the relative values, so the component's world transform changes with the new parent. It
// does nothing once registered, when AttachToComponent is the way to attach. A null parent just
// unlinks the component from its current one.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (IsRegistered() || InParent == this)
	{
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (AttachParent)
	{
		AttachParent->AttachChildren.Add(this);
	}
	UpdateComponentToWorld();
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	if (!Parent || Parent == this)
	{
		return false;
	}
	// Attaching to a descendant would close a loop, and UpdateComponentToWorld would then recurse
	// without end.
	for (const USceneComponent* Ancestor = Parent->AttachParent; Ancestor; Ancestor = Ancestor->AttachParent)
	{
		if (Ancestor == this)
		{
			return false;
		}
	}
	const FTransform OldWorld = ComponentToWorld;
	const FTransform OldRelative = GetRelativeTransform();
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = Parent;
	AttachSocketName = InSocketName;
	Parent->AttachChildren.Add(this);

	// Must follow the change of parent and socket, because WorldToRelative measures against the
	// current ones. The result is the relative transform that leaves the component where it stood.
	const FTransform KeptWorld = WorldToRelative(OldWorld);
	// Location, rotation and scale each follow their own rule, so a component can keep its world
	// location while its rotation snaps to the parent's. Rules other than KeepWorld and
	// SnapToTarget keep the old relative value.
	const auto Pick = [](EAttachmentRule Rule, const auto& Relative, const auto& World, const auto& Snapped) {
		switch (Rule)
		{
		case EAttachmentRule::KeepWorld:
			return World;
		case EAttachmentRule::SnapToTarget:
			return Snapped;
		default:
			return Relative;
		}
	};
	SetRelativeTransformInternal(
		Pick(AttachmentRules.LocationRule, OldRelative.GetLocation(), KeptWorld.GetLocation(), FVector::ZeroVector),
		Pick(AttachmentRules.RotationRule, OldRelative.Rotator(), KeptWorld.Rotator(), FRotator::ZeroRotator),
		Pick(AttachmentRules.ScaleRule, OldRelative.GetScale3D(), KeptWorld.GetScale3D(), FVector(1.0f, 1.0f, 1.0f)));
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// With no parent left, relative values are world values, so KeepWorld can store the old world
	// parts unconverted. A component at relative (10, 0, 0) under an unrotated, unscaled parent at
	// (100, 0, 0) ends at (110, 0, 0) with KeepWorld and at (10, 0, 0) otherwise.
	const FTransform OldWorld = ComponentToWorld;
	const FTransform OldRelative = GetRelativeTransform();
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	const auto Pick = [](EDetachmentRule Rule, const auto& Relative, const auto& World) { return Rule == EDetachmentRule::KeepWorld ? World : Relative; };
	SetRelativeTransformInternal(
		Pick(DetachmentRules.LocationRule, OldRelative.GetLocation(), OldWorld.GetLocation()),
		Pick(DetachmentRules.RotationRule, OldRelative.Rotator(), OldWorld.Rotator()),
		Pick(DetachmentRules.ScaleRule, OldRelative.GetScale3D(), OldWorld.GetScale3D()));
}

void USceneComponent::PromoteChildrenToParent()
{
	// Attaching or detaching a child removes it from AttachChildren, so the loop needs a copy.
	const TArray<USceneComponent*> Children = AttachChildren.Array();
	for (USceneComponent* Child : Children)
	{
		if (!Child)
		{
			continue;
		}
		if (AttachParent)
		{
			Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
		}
		else
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	// Promotion comes before the teardown because OnComponentDestroyed detaches the children still
	// attached, leaving them with no parent at all. The check keeps a repeated call from promoting
	// again.
	if (bPromoteChildren && !IsBeingDestroyed())
	{
		PromoteChildrenToParent();
	}
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	const TArray<USceneComponent*> Children = AttachChildren.Array();
	for (USceneComponent* Child : Children)
	{
		if (Child)
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	// Detached children have already removed themselves; this drops any null entries left over.
	AttachChildren.Reset();
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}

// Propagation overwrites the flag on the whole subtree, so a child's own earlier setting is lost.
// Without it, children keep their flags.
void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	OnVisibilityChanged();
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetVisibility(bNewVisibility, true);
			}
		}
	}
}

// Works like SetVisibility on a separate flag; neither call changes the other's value.
void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	OnVisibilityChanged();
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetHiddenInGame(bNewHidden, true);
			}
		}
	}
}
