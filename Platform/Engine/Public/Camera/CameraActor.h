#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

class UCameraComponent;

/** A camera placed in a map; with no player, the first one of the map is the view. */
UCLASS()
class ENGINE_API ACameraActor : public AActor
{
	GENERATED_BODY()

public:
	ACameraActor();

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

private:
	/** The root: the actor's transform is the camera's. */
	UPROPERTY(VisibleAnywhere, Category = "CameraActor")
	UCameraComponent* CameraComponent = nullptr;
};
