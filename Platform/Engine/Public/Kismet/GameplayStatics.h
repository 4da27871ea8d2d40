#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "GameplayStatics.generated.h"

/** Game-wide calls for Blueprints and native code. */
UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Travels to the map LevelName (a short name from the project's Maps folder or a long package
	 * name), with "?" and Options behind it when Options is not empty: the world of
	 * WorldContextObject is replaced by a new one on a later frame (see FEngineLoop); the game
	 * instance and its subsystems stay. Nothing (with a warning) for a world that no game instance
	 * plays. No URL options carry over from map to map here, so relative travel (bAbsolute false)
	 * opens the same URL as absolute travel.
	 */
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString(TEXT("")));
};
