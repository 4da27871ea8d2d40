/*
 * Brings a player into the game in two calls. Login spawns the controller and its player state;
 * PostLogin then sets its HUD and calls RestartPlayer, which picks a start, spawns the default
 * pawn there and has the controller possess it. A failed controller spawn is reported through
 * ErrorMessage, while a failed pawn spawn just ends the restart.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"

AGameModeBase::AGameModeBase()
{
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
}

APlayerController* AGameModeBase::Login(const FString& Options, FString& ErrorMessage)
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* Controller = World ? World->SpawnActor<APlayerController>(ControllerClass) : nullptr;
	if (!Controller)
	{
		ErrorMessage = TEXT("cannot spawn the player controller");
		return nullptr;
	}
	UClass* StateClass = PlayerStateClass ? PlayerStateClass.Get() : APlayerState::StaticClass();
	FActorSpawnParameters Parameters;
	Parameters.Owner = Controller;
	Controller->PlayerState = World->SpawnActor<APlayerState>(StateClass, Parameters);
	if (Controller->PlayerState)
	{
		// The number advances only when a state was spawned, so a failure uses up no id.
		Controller->PlayerState->SetPlayerId(NextPlayerId++);
	}
	return Controller;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (NewPlayer)
	{
		// After Login, so that a remote player's net connection knows the controller and the HUD is made on its client.
		NewPlayer->ClientSetHUD(HUDClass);
		RestartPlayer(NewPlayer);
	}
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	TActorIterator<APlayerStart> It(GetWorld());
	// With no start in the level this is null, and SpawnDefaultPawnFor uses the world origin.
	return It ? *It : nullptr;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	UWorld* World = GetWorld();
	if (!World || !DefaultPawnClass)
	{
		return nullptr;
	}
	const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
	// Only the yaw is taken, so a tilted start does not tilt the pawn.
	const FRotator Rotation(0.0f, StartSpot ? StartSpot->GetActorRotation().Yaw : 0.0f, 0.0f);
	FActorSpawnParameters Parameters;
	// Players may share a start, and an occupied one must not refuse the pawn.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	return World->SpawnActor<APawn>(DefaultPawnClass, Location, Rotation, Parameters);
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsActorBeingDestroyed())
	{
		return;
	}
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot);
	if (!NewPawn)
	{
		return;
	}
	NewPlayer->Possess(NewPawn);
	NewPlayer->SetControlRotation(NewPawn->GetActorRotation());
}
