/*
 * Mirrors a decal's registration, transform, visibility and material into the render scene through
 * FPrimitiveSceneBridge. The overrides call Super first, except OnUnregister, which leaves the
 * scene before calling Super.
 */
#include "Components/DecalComponent.h"

#include "Rendering/PrimitiveSceneBridge.h"

void UDecalComponent::SetDecalMaterial(UMaterialInterface* NewDecalMaterial)
{
	DecalMaterial = NewDecalMaterial;
	FPrimitiveSceneBridge::UpdateMaterials(this);
}

void UDecalComponent::OnRegister()
{
	Super::OnRegister();
	FPrimitiveSceneBridge::AddComponent(this);
}

void UDecalComponent::OnUnregister()
{
	FPrimitiveSceneBridge::RemoveComponent(this);
	Super::OnUnregister();
}

void UDecalComponent::OnUpdateTransform()
{
	Super::OnUpdateTransform();
	FPrimitiveSceneBridge::UpdateTransform(this);
}

void UDecalComponent::OnVisibilityChanged()
{
	Super::OnVisibilityChanged();
	FPrimitiveSceneBridge::UpdateVisibility(this);
}
