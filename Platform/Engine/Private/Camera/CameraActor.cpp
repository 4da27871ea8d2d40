/*
 * Builds an actor whose root component is its camera component.
 */
#include "Camera/CameraActor.h"

#include "Camera/CameraComponent.h"

ACameraActor::ACameraActor()
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	SetRootComponent(CameraComponent);
}
