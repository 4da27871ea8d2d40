#include "Materials/Material.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

bool UMaterial::CheckMaterialUsage_Concurrent(EMaterialUsage Usage) const
{
	switch (Usage)
	{
	case MATUSAGE_InstancedStaticMeshes:
		return bUsedWithInstancedStaticMeshes;
	case MATUSAGE_SplineMesh:
		return bUsedWithSplineMeshes;
	}
	// A usage without a case above counts as not supported.
	return false;
}

FMaterialResource* UMaterial::GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel)
{
	(void)QualityLevel;
	return InFeatureLevel < ERHIFeatureLevel::Num ? &MaterialResources[InFeatureLevel] : nullptr;
}

bool UMaterial::IsTranslucentBlendMode() const
{
	return BlendMode == BLEND_Translucent || BlendMode == BLEND_Additive || BlendMode == BLEND_Modulate;
}

UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain Domain)
{
	static UMaterial* Defaults[2] = {nullptr, nullptr};
	const int32 Index = Domain == MD_DeferredDecal ? 1 : 0;
	if (Defaults[Index] == nullptr)
	{
		UMaterial* Material = NewObject<UMaterial>(GetTransientPackage(), Index == 0 ? FName(TEXT("WorldGridMaterial")) : FName(TEXT("DefaultDeferredDecalMaterial")), RF_Transient);
		Material->MaterialDomain = Domain;
		if (Domain == MD_DeferredDecal)
		{
			Material->BlendMode = BLEND_Translucent;
		}
		// The garbage collector does not see the static array, so the root set must keep the
		// material alive.
		Material->AddToRoot();
		Defaults[Index] = Material;
	}
	return Defaults[Index];
}
