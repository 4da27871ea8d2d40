#include "GameFramework/PlayerStart.h"

#include "Components/SceneComponent.h"

APlayerStart::APlayerStart()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent")));
}
