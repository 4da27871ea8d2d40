#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "KestraneExampleGameMode.generated.h"

/**
 * The example game: every player gets the example character and the example HUD. The command line's
 * "KestraneSeed=<n>" gives the map's first network that seed before anything begins play.
 */
UCLASS(config = Game)
class KESTRANE_API AKestraneExampleGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AKestraneExampleGameMode();

	/**
	 * See AGameModeBase::InitGame. Then, when the process command line holds "KestraneSeed=" (any
	 * letter case, not directly behind a letter or digit; quoted text is not skipped) and the world
	 * has a network (FindNetwork), that network's Seed becomes the integer after "=" as the C
	 * library reads it (leading blanks, sign, digits; 0 without digits).
	 */
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
};
