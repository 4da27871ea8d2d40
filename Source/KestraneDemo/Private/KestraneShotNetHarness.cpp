// The two-process network run: a server that seeds and generates its networks, and clients that
// wait for that network to reach them, press R once as a player would, and quit. Nothing is
// checked here: each process logs what it saw, and the run is judged from outside.

#include "KestraneDemo.h"
#include "KestraneShotSubsystem.h"

#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

float UKestraneShotSubsystem::FirstRoadsTime = -1.0f;

namespace
{
	/** Seconds the server waits before it seeds, and after which it quits. */
	constexpr float ServerSeedTime = 6.0f;
	constexpr float ServerQuitTime = 190.0f;
	/** Seconds from the client's first roads to its press, the press's length, from the press to the quit, and the client's last moment. */
	constexpr float PressDelay = 5.0f;
	constexpr float PressLength = 0.2f;
	constexpr float QuitAfterPress = 7.0f;
	constexpr float ClientQuitTime = 100.0f;

	int32 CountRoads(const UWorld* World)
	{
		TArray<AKestraneRoad*> Roads;
		if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
		{
			Registry->GetRoads(Roads);
		}
		return Roads.Num();
	}

	int32 CountPlayers(const UWorld* World)
	{
		int32 Players = 0;
		for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
		{
			Players += It->Get() ? 1 : 0;
		}
		return Players;
	}
}

bool UKestraneShotSubsystem::TickNetHarness(float DeltaTime)
{
	TotalTime += DeltaTime;
	const UGameInstance* const GameInstance = GetGameInstance();
	UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return true;
	}
	const bool bServer = NetRole.Equals(TEXT("server"), ESearchCase::IgnoreCase);
	if (bServer)
	{
		if (!bNetSeeded && TotalTime > ServerSeedTime)
		{
			SeedNetHarnessNetworks(World);
			bNetSeeded = true;
		}
		ReportNetHarness(World, true);
		return TotalTime > ServerQuitTime ? QuitNetHarness(World, TEXT("the server's time is up")) : true;
	}

	ReportNetHarness(World, false);
	// The press waits for the server's own seeding to have reached this client: pressed earlier, the
	// new network would be overwritten by that seeding. A world without a network waits for roads.
	const AKestraneNetwork* const Network = FindNetwork(World);
	if (FirstRoadsTime < 0.0f && World->GetNetMode() == NM_Client && CountRoads(World) > 0 && (Network == nullptr || Network->Seed == NetSeed))
	{
		FirstRoadsTime = TotalTime;
	}
	if (FirstRoadsTime >= 0.0f && !bNetPressIssued && TotalTime > FirstRoadsTime + PressDelay)
	{
		bNetPressIssued = true;
		if (InjectNetKey(true))
		{
			NetPressTime = TotalTime;
			bNetKeyHeld = true;
			UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: R pressed at %.1f s"), TotalTime);
		}
		else
		{
			UE_LOG(LogKestraneDemo, Warning, TEXT("KestraneNet: no local player to press R"));
		}
	}
	if (bNetKeyHeld && TotalTime > NetPressTime + PressLength)
	{
		InjectNetKey(false);
		bNetKeyHeld = false;
		bNetKeyReleased = true;
		UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: R released at %.1f s"), TotalTime);
	}
	if (bNetKeyReleased && TotalTime > NetPressTime + QuitAfterPress)
	{
		return QuitNetHarness(World, TEXT("the client is done"));
	}
	return TotalTime > ClientQuitTime ? QuitNetHarness(World, TEXT("the client's time is up")) : true;
}

void UKestraneShotSubsystem::SeedNetHarnessNetworks(UWorld* World)
{
	int32 Networks = 0;
	for (TActorIterator<AKestraneNetwork> It(World); It; ++It)
	{
		It->Seed = NetSeed;
		It->Generate();
		++Networks;
	}
	UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: server seeded %d network(s) with %d at %.1f s"), Networks, NetSeed, TotalTime);
}

void UKestraneShotSubsystem::ReportNetHarness(UWorld* World, bool bServer)
{
	FNetSeen Now;
	Now.bConnected = bServer || World->GetNetMode() == NM_Client;
	Now.Players = bServer ? CountPlayers(World) : 0;
	const AKestraneNetwork* const Network = FindNetwork(World);
	Now.Seed = Network ? Network->Seed : 0;
	Now.Roads = CountRoads(World);
	if (Now.bConnected && !NetSeen.bConnected)
	{
		UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: %s on %s at %.1f s"), bServer ? TEXT("serving") : TEXT("connected"), *World->GetMapName(), TotalTime);
	}
	if (bServer && Now.Players != NetSeen.Players)
	{
		UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: %d player(s) at %.1f s"), Now.Players, TotalTime);
	}
	if (Now.Seed != NetSeen.Seed || Now.Roads != NetSeen.Roads)
	{
		UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: seed %d, %d roads at %.1f s"), Now.Seed, Now.Roads, TotalTime);
	}
	NetSeen = Now;
}

bool UKestraneShotSubsystem::InjectNetKey(bool bPressed)
{
	const UGameInstance* const GameInstance = GetGameInstance();
	APlayerController* const Controller = GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
	if (Controller == nullptr)
	{
		return false;
	}
	Controller->InputKey(EKeys::R, bPressed ? IE_Pressed : IE_Released, bPressed ? 1.0f : 0.0f, false);
	return true;
}

bool UKestraneShotSubsystem::QuitNetHarness(UWorld* World, const TCHAR* Why)
{
	const AKestraneNetwork* const Network = FindNetwork(World);
	UE_LOG(LogKestraneDemo, Display, TEXT("KestraneNet: quitting at %.1f s (%s): seed %d, %d roads"), TotalTime, Why, Network ? Network->Seed : 0, CountRoads(World));
	RequestEngineExit(FString::Printf(TEXT("KestraneNet: %s"), Why));
	return false;
}
