#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "TestCameraPawn.h"
#include "TestHUD.h"
#include "TestGameMode.generated.h"

/** Camera pawns with the counting HUD; remembers the map name InitGame was given. */
UCLASS()
class ATestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestGameMode()
	{
		DefaultPawnClass = ATestCameraPawn::StaticClass();
		HUDClass = ATestHUD::StaticClass();
	}

	FString InitMapName;
	int32 InitCalls = 0;

	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override
	{
		Super::InitGame(MapName, Options, ErrorMessage);
		InitMapName = MapName;
		++InitCalls;
	}
};
