/*
 * Starts and stops the subsystem collection along with the game instance.
 */
#include "Engine/GameInstance.h"

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	SubsystemCollection.Deinitialize();
}
