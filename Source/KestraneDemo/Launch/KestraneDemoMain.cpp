// The demo program: runs the project's engine loop, and reports each road once the map is open.

#include "Containers/StringConv.h"
#include "CoreMinimal.h"
#include "Engine/EngineLoop.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "KestraneDemo.h"
#include "Misc/CommandLine.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

#include <cstdio>

namespace
{
	/** Each road's build report and ground status, on standard output, in actor order. */
	void PrintRoads(const UWorld* World)
	{
		TArray<AKestraneRoad*> Roads;
		if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
		{
			Registry->GetRoads(Roads);
		}
		for (const AKestraneRoad* const Road : Roads)
		{
			std::printf("Road %s: %s\n", TCHAR_TO_UTF8(*Road->GetName()), TCHAR_TO_UTF8(*Road->BuildInfo));
			std::printf("  Ground: %s\n", TCHAR_TO_UTF8(*Road->GroundStatus));
		}
		std::fflush(stdout);
	}

	/** Where the local player's pawn stands and faces as the program ends, on standard output; nothing without one. */
	void PrintPlayer(const UWorld* World)
	{
		const APlayerController* const Player = World ? World->GetFirstLocalPlayerController() : nullptr;
		const APawn* const Pawn = Player ? Player->GetPawn() : nullptr;
		if (!Pawn)
		{
			return;
		}
		const FVector Location = Pawn->GetActorLocation();
		std::printf("Player %s at X=%.1f Y=%.1f Z=%.1f Yaw=%.1f\n", TCHAR_TO_UTF8(*Pawn->GetName()), Location.X, Location.Y, Location.Z, Pawn->GetActorRotation().Yaw);
		std::fflush(stdout);
	}
}

int main(int ArgC, char** ArgV)
{
	const FString CommandLine = FCommandLine::BuildFromArgV(ArgC, ArgV);
	FEngineLoop EngineLoop;
	if (EngineLoop.PreInit(*CommandLine, UTF8_TO_TCHAR(KESTRANE_DEFAULT_PROJECT)) != 0 || EngineLoop.Init() != 0)
	{
		return 1;
	}
	// A client has its map only once its server has named it.
	if (EngineLoop.GetWorld())
	{
		UE_LOG(LogKestraneDemo, Display, TEXT("Map %s is running"), *EngineLoop.GetMapPath());
		PrintRoads(EngineLoop.GetWorld());
	}
	while (!IsEngineExitRequested())
	{
		EngineLoop.Tick();
	}
	PrintPlayer(EngineLoop.GetWorld());
	EngineLoop.Exit();
	// 0 unless something asked to end with another status (the input test does when it fails, a
	// client that cannot join its server with 1).
	return FPlatformMisc::GetRequestedExitStatus();
}
