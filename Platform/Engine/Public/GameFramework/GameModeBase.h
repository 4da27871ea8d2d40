#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "GameModeBase.generated.h"

class AActor;
class AController;
class AHUD;
class APawn;
class APlayerController;
class APlayerState;

/**
 * The rules of a game, on the machine with authority. The world makes it before play begins
 * (UWorld::SetGameMode, then InitGame); each player joins through Login (a player controller with
 * a player state) and PostLogin (the HUD, then RestartPlayer: the default pawn at a player start,
 * possessed by the controller).
 */
UCLASS()
class ENGINE_API AGameModeBase : public AActor
{
	GENERATED_BODY()

public:
	AGameModeBase();

	/** The pawn each player gets; none (the player only looks) when unset. */
	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<APawn> DefaultPawnClass;

	/** The HUD each player controller gets; none when unset. */
	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<AHUD> HUDClass;

	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<APlayerController> PlayerControllerClass;

	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<APlayerState> PlayerStateClass;

	/** Called once, before any actor of the world begins play. The base does nothing; ErrorMessage stays empty. */
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) {}

	/** A new player: its controller, with a player state (the next PlayerId). Null when the controller cannot be spawned. */
	virtual APlayerController* Login(const FString& Options, FString& ErrorMessage);
	/** After Login: the controller's HUD of HUDClass (ClientSetHUD), then RestartPlayer. */
	virtual void PostLogin(APlayerController* NewPlayer);

	/** Spawns the default pawn at the player's start and possesses it; nothing without a default pawn class. */
	virtual void RestartPlayer(AController* NewPlayer);

	/** The first player start of the world in actor order; null when there is none (the pawn then stands at the origin). */
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());

	/** A pawn of DefaultPawnClass at StartSpot's location and yaw (pitch and roll 0); spawned even where it overlaps. */
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);

private:
	/** The PlayerId of the next login: the engine's first id is 256. */
	int32 NextPlayerId = 256;
};
