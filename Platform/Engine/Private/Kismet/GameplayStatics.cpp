#include "Kismet/GameplayStatics.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameplayStatics, Log, All);

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	(void)bAbsolute;
	const UWorld* const World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	UGameInstance* const GameInstance = World ? World->GetGameInstance() : nullptr;
	// A name that was never set travels as the empty map name, which the engine loop cannot open.
	FString URL = LevelName.IsNone() ? FString() : LevelName.ToString();
	if (!GameInstance)
	{
		UE_LOG(LogGameplayStatics, Warning, TEXT("OpenLevel %s: no game instance plays this world"), *URL);
		return;
	}
	if (!Options.IsEmpty())
	{
		URL += TEXT("?") + Options;
	}
	GameInstance->SetTravelURL(URL);
}
