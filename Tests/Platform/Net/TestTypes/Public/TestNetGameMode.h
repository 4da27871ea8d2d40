#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "TestNetGameMode.generated.h"

/** Gives every player an ATestNetPawn. */
UCLASS()
class ATestNetGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestNetGameMode();
};
