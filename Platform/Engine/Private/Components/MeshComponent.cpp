/*
 * Stores override materials by element index and grows the array on demand.
 */
#include "Components/MeshComponent.h"

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	// Gaps are filled with null: setting index 3 on an array of 1 adds 3 entries, and 1 and 2 stay
	// null.
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		OverrideMaterials.AddZeroed(ElementIndex + 1 - OverrideMaterials.Num());
	}
	OverrideMaterials[ElementIndex] = Material;
	MarkRenderMaterialsDirty();
}
