/*
 * Connects a component to collision through FPrimitiveCollision and to the render scene through
 * FPrimitiveSceneBridge, following registration, movement and setter calls. Collision settings
 * come from a named profile or from SetCollisionEnabled and take effect through UpdateCollision.
 * The MarkRender methods each pass one kind of change to the bridge straight away.
 */
#include "Components/PrimitiveComponent.h"

#include "Collision/PrimitiveCollision.h"
#include "Engine/CollisionResponseTemplate.h"
#include "Rendering/PrimitiveSceneBridge.h"

UPrimitiveComponent::UPrimitiveComponent()
	: CollisionProfileName(TEXT("BlockAllDynamic"))
{
	// Copies settings only; the collision itself is first built by OnRegister or by a setter.
	ApplyCollisionProfile(CollisionProfileName);
}

bool UPrimitiveComponent::ApplyCollisionProfile(FName ProfileName)
{
	const FCollisionResponseTemplate* Profile = FCollisionResponseTemplate::FindProfile(ProfileName);
	// An unknown name leaves the three collision settings as they were.
	if (!Profile)
	{
		return false;
	}
	CollisionEnabled = Profile->CollisionEnabled;
	ObjectType = Profile->ObjectType;
	ResponseToChannels = Profile->ResponseToChannels;
	return true;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	CollisionProfileName = InCollisionProfileName;
	ApplyCollisionProfile(InCollisionProfileName);
	UpdateCollision();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
	UpdateCollision();
}

void UPrimitiveComponent::SetCullDistance(float NewCullDistance)
{
	LDMaxDrawDistance = NewCullDistance > 0.0f ? NewCullDistance : 0.0f;
}

void UPrimitiveComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials, bool bGetDebugMaterials) const
{
	const int32 NumMaterials = GetNumMaterials();
	for (int32 Index = 0; Index < NumMaterials; ++Index)
	{
		// Appends without clearing OutMaterials, and an element with no material can add a null
		// entry.
		OutMaterials.Add(GetMaterial(Index));
	}
}

void UPrimitiveComponent::OnRegister()
{
	Super::OnRegister();
	// Super has to run first, so that collision and the scene entry are created with a current
	// world transform.
	UpdateCollision();
	FPrimitiveSceneBridge::AddComponent(this);
}

void UPrimitiveComponent::OnUnregister()
{
	// Collision and scene entry go before Super, the reverse of OnRegister, where Super runs
	// first.
	FPrimitiveCollision::Release(*this);
	FPrimitiveSceneBridge::RemoveComponent(this);
	Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform()
{
	Super::OnUpdateTransform();
	FPrimitiveCollision::Move(*this);
	FPrimitiveSceneBridge::UpdateTransform(this);
}

void UPrimitiveComponent::OnVisibilityChanged()
{
	Super::OnVisibilityChanged();
	FPrimitiveSceneBridge::UpdateVisibility(this);
}

void UPrimitiveComponent::MarkRenderStateDirty()
{
	FPrimitiveSceneBridge::UpdateGeometry(this);
}

void UPrimitiveComponent::MarkRenderInstancesDirty()
{
	FPrimitiveSceneBridge::UpdateInstances(this);
}

void UPrimitiveComponent::MarkRenderMaterialsDirty()
{
	FPrimitiveSceneBridge::UpdateMaterials(this);
}

void UPrimitiveComponent::UpdateCollision()
{
	FPrimitiveCollision::Rebuild(*this);
}
