#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerState.generated.h"

/** A player's record, made by the game mode for each player controller. */
UCLASS()
class ENGINE_API APlayerState : public AActor
{
	GENERATED_BODY()

public:
	APlayerState();

	/** The player's number in this game, given by the game mode at login: 256 for the first player, one more for each later one. */
	int32 GetPlayerId() const { return PlayerId; }
	void SetPlayerId(int32 NewId) { PlayerId = NewId; }

	const FString& GetPlayerName() const { return PlayerName; }
	void SetPlayerName(const FString& NewName) { PlayerName = NewName; }

private:
	UPROPERTY(VisibleAnywhere, Category = "PlayerState")
	int32 PlayerId = 0;

	UPROPERTY(VisibleAnywhere, Category = "PlayerState")
	FString PlayerName;
};
