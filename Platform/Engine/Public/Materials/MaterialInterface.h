#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Materials/MaterialShared.h"
#include "Materials/MaterialTypes.h"
#include "MaterialInterface.generated.h"

class UMaterial;

/** What a surface looks like; materials are assets loaded by path. */
UCLASS(abstract)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	/** The base material whose settings this one draws with (null here; UMaterial answers itself). */
	virtual UMaterial* GetMaterial() { return nullptr; }
	virtual const UMaterial* GetMaterial() const { return nullptr; }

	/** True when the material may be drawn on that kind of mesh (see UMaterial's usage flags). */
	virtual bool CheckMaterialUsage_Concurrent(EMaterialUsage Usage) const { return false; }

	/** The base material's render resource for the feature level (any quality level: there is one); null without a base material or for Num. */
	virtual FMaterialResource* GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num);
};
