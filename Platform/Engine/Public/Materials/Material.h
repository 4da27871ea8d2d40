#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

/** A base material asset: a constant colour with its blend, shading and usage settings. */
UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	/** Surface colour, linear; its alpha is ignored (Opacity says how see-through it is). */
	UPROPERTY(EditAnywhere, Category = "Material")
	FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);

	/** 0 = invisible, 1 = solid; used by Translucent and Masked blending only. */
	UPROPERTY(EditAnywhere, Category = "Material")
	float Opacity = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Material")
	TEnumAsByte<EBlendMode> BlendMode = BLEND_Opaque;

	UPROPERTY(EditAnywhere, Category = "Material")
	TEnumAsByte<EMaterialShadingModel> ShadingModel = MSM_DefaultLit;

	UPROPERTY(EditAnywhere, Category = "Material")
	TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;

	/** Both faces of a triangle are drawn. */
	UPROPERTY(EditAnywhere, Category = "Material")
	bool TwoSided = false;

	UPROPERTY(EditAnywhere, Category = "Usage")
	bool bUsedWithInstancedStaticMeshes = false;

	UPROPERTY(EditAnywhere, Category = "Usage")
	bool bUsedWithSplineMeshes = false;

	virtual UMaterial* GetMaterial() override { return this; }
	virtual const UMaterial* GetMaterial() const override { return this; }
	/** The usage flag of that mesh kind. */
	virtual bool CheckMaterialUsage_Concurrent(EMaterialUsage Usage) const override;
	/** Its own resource of that feature level, made with the material. */
	virtual FMaterialResource* GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num) override;

	/** Translucent or Additive or Modulate blending: drawn after opaque surfaces, without depth writes. */
	bool IsTranslucentBlendMode() const;

	/** The transient, rooted grey lit material of a domain that stands in where a mesh has none. Made on first use. */
	static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);

private:
	FMaterialResource MaterialResources[ERHIFeatureLevel::Num] = {FMaterialResource(ERHIFeatureLevel::ES3_1), FMaterialResource(ERHIFeatureLevel::SM5)};
};
