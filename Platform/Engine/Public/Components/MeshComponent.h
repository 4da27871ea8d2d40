#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

class UMaterialInterface;

/** A primitive with material slots that SetMaterial fills. */
UCLASS(abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	/** Materials set per slot; a null entry leaves the slot to the mesh's own material. */
	UPROPERTY(EditAnywhere, Category = "Rendering")
	TArray<UMaterialInterface*> OverrideMaterials;

	/** The slots that hold a set material (subclasses count their mesh's slots). */
	virtual int32 GetNumMaterials() const override { return OverrideMaterials.Num(); }

	/** The set material of the slot, else null. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

	/** Sets the slot's material, adding empty slots up to it; a negative index does nothing. */
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
};
