#pragma once

#include "CoreMinimal.h"
#include "Example/KestraneExampleCharacter.h"
#include "GameFramework/GameModeBase.h"
#include "KestraneTestExampleGameMode.generated.h"

/** Plays the example character, with the engine's plain HUD. */
UCLASS()
class AKestraneTestExampleGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AKestraneTestExampleGameMode()
	{
		DefaultPawnClass = AKestraneExampleCharacter::StaticClass();
	}
};
