/*
 * Makes the example character and HUD the defaults of a map, and lets the command line replace the
 * seed of the network found in its world.
 */
#include "Example/KestraneExampleGameMode.h"

#include "Engine/World.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Networks/KestraneNetwork.h"

AKestraneExampleGameMode::AKestraneExampleGameMode()
{
	DefaultPawnClass = AKestraneExampleCharacter::StaticClass();
	HUDClass = AKestraneExampleHUD::StaticClass();
}

void AKestraneExampleGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	int32 Seed = 0;
	// With KestraneSeed=42 on the command line, Seed becomes 42; without the option the network
	// keeps the seed it has.
	if (!FParse::Value(FCommandLine::Get(), TEXT("KestraneSeed="), Seed))
	{
		return;
	}
	// InitGame runs before any BeginPlay, so a network that generates on BeginPlay uses this seed.
	if (AKestraneNetwork* const Network = FindNetwork(GetWorld()))
	{
		Network->Seed = Seed;
	}
}
