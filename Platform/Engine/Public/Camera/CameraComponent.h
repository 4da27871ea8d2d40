#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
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

	/** Looks along the owning pawn's control rotation instead of its own rotation (a pawn with a controller only). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bUsePawnControlRotation = false;

	/** Only an active camera is a view. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bIsActive = true;

	/** Clamped to 0.001..360, as the engine's. */
	void SetFieldOfView(float InFieldOfView);

	/** The view from the camera: with bUsePawnControlRotation the component first turns to the control rotation. */
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
