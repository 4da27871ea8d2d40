#include "Materials/MaterialShared.h"

#include "Materials/Material.h"

const ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;

namespace
{
	bool GRendererCompiled = false;
	const FMaterialShaderMap GSharedShaderMap;
}

const FMaterialShaderMap* FMaterialShaderMap::GetCompiled()
{
	return GRendererCompiled ? &GSharedShaderMap : nullptr;
}

void FMaterialShaderMap::SetRendererCompiled(bool bCompiled)
{
	GRendererCompiled = bCompiled;
}

const FMaterialShaderMap* FMaterialResource::GetGameThreadShaderMap() const
{
	return FeatureLevel == GMaxRHIFeatureLevel ? FMaterialShaderMap::GetCompiled() : nullptr;
}

FMaterialResource* UMaterialInterface::GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel)
{
	UMaterial* const Base = GetMaterial();
	return Base && Base != this ? Base->GetMaterialResource(InFeatureLevel, QualityLevel) : nullptr;
}
