#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "DecalComponent.generated.h"

class UMaterialInterface;

/** Projects a material onto what lies inside its box, along the component's X axis. */
UCLASS()
class ENGINE_API UDecalComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Decal")
	UMaterialInterface* DecalMaterial = nullptr;

	/** Half extents of the projection box along the component's X (depth), Y and Z axes, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Decal")
	FVector DecalSize = FVector(128.0f, 256.0f, 256.0f);

	/** Screen size below which the decal fades out. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Decal")
	float FadeScreenSize = 0.01f;

	void SetDecalMaterial(UMaterialInterface* NewDecalMaterial);
	UMaterialInterface* GetDecalMaterial() const { return DecalMaterial; }
	void SetFadeScreenSize(float NewFadeScreenSize) { FadeScreenSize = NewFadeScreenSize; }

protected:
	/** Drawn as a translucent quad across the box while registered (see the renderer bridge). */
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	virtual void OnUpdateTransform() override;
	virtual void OnVisibilityChanged() override;
};
