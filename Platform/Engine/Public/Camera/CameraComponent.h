#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CameraComponent.generated.h"

/** A point of view: looks along the component's X axis, Z up. */
UCLASS()
class ENGINE_API UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	/** Horizontal field of view in degrees; the vertical one follows from the image's aspect ratio. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	float FieldOfView = 90.0f;

	/** Clamped to 0.001..360, as the engine's. */
	void SetFieldOfView(float InFieldOfView);
};
