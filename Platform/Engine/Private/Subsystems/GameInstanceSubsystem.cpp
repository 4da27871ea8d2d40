/*
 * Finds the owning game instance by casting the subsystem's outer.
 */
#include "Subsystems/GameInstanceSubsystem.h"

#include "Engine/GameInstance.h"

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}
