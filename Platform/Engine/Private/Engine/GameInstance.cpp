/*
 * Starts and stops the game instance's subsystems, finds the local player and holds one travel
 * request, which a later SetTravelURL replaces and TakeTravelURL hands over while clearing the
 * pending flag.
 */
#include "Engine/GameInstance.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	SubsystemCollection.Deinitialize();
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	const UWorld* Searched = InWorld ? InWorld : World;
	return Searched ? Searched->GetFirstLocalPlayerController() : nullptr;
}

void UGameInstance::SetTravelURL(const FString& URL)
{
	TravelURL = URL;
	bTravelPending = true;
}

FString UGameInstance::TakeTravelURL()
{
	bTravelPending = false;
	FString URL = MoveTemp(TravelURL);
	TravelURL.Empty();
	return URL;
}
