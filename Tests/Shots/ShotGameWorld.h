#pragma once

// The demo game as the program plays it, for the shot and input test modes: a floor at FloorZ, a
// player start standing on it, and a game instance whose subsystems (the shot mode among them)
// choose their mode from the command line the test gives. Play uses the example game mode (the
// example character and HUD). Frames run the core ticker, then the world, as the engine loop does.

#include "Collision/CollisionTestActors.h"
#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleGameMode.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "HAL/PlatformMisc.h"
#include "KestraneShotSubsystem.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

#include <gtest/gtest.h>

class FShotGameWorld : public FWorldFixture
{
protected:
	/** The floor's height, cm: off zero, so a "+N" height shows which surface it was measured from. */
	static constexpr float FloorZ = 250.0f;
	/** Half size of the floor, cm; traces beyond it find nothing. */
	static constexpr float FloorHalfSize = 20000.0f;
	/** Where the player starts: standing on the floor at the origin. */
	static inline const FVector StartLocation{0.0f, 0.0f, FloorZ + 100.0f};

	/** MapName names the world's map, as the loaded map would. */
	explicit FShotGameWorld(const TCHAR* InMapName)
		: FWorldFixture(EWorldType::Game, false), MapName(InMapName)
	{
	}

	void SetUp() override
	{
		FWorldFixture::SetUp();
		World->SetMapName(MapName);
		UProceduralMeshComponent* const Floor = CollisionTestActors::SpawnFloor(World, FVector::ZeroVector, FloorZ);
		CollisionTestActors::MakeFlatSection(Floor, FloorZ, FloorHalfSize);
		Spawn<APlayerStart>(StartLocation);
	}

	void TearDown() override
	{
		FScreenshotRequest::Reset();
		EndGameInstance();
		FWorldFixture::TearDown();
		FPaths::SetProjectDir(FString());
		FPlatformMisc::ResetExitRequest();
	}

	/** Reads Switches as the program's command line (which also clears an earlier quit), then makes the game instance. */
	void StartGameInstance(const TCHAR* Switches)
	{
		ASSERT_EQ(EngineLoop.PreInit(Switches, FPaths::GetPath(FString(__FILE__)) + TEXT("/../../KestraneDemo.uproject")), 0);
		GameInstance = NewObject<UGameInstance>(GetTransientPackage(), UGameInstance::StaticClass(), FName(*FString::Printf(TEXT("ShotGameInstance%d"), ++GameInstanceCount)));
		GameInstance->AddToRoot();
		GameInstance->SetWorld(World);
		GameInstance->Init();
	}

	/** Starts play with the example game mode and one player; its pawn and HUD classes replaced by those given. */
	void StartPlay(UClass* PawnClass = nullptr, UClass* HUDClass = nullptr)
	{
		FString Error;
		ASSERT_TRUE(World->SetGameMode(AKestraneExampleGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
		if (PawnClass)
		{
			World->GetAuthGameMode()->DefaultPawnClass = PawnClass;
		}
		if (HUDClass)
		{
			World->GetAuthGameMode()->HUDClass = HUDClass;
		}
		Player = World->SpawnPlayActor(FString(), Error);
		ASSERT_NE(Player, nullptr) << TCHAR_TO_UTF8(*Error);
		World->BeginPlay();
	}

	/** Shuts the game instance down, when there is one. */
	void EndGameInstance()
	{
		if (GameInstance)
		{
			GameInstance->Shutdown();
			GameInstance->SetWorld(nullptr);
			GameInstance->RemoveFromRoot();
			GameInstance = nullptr;
		}
	}

	void RunFrame(float DeltaSeconds)
	{
		FTicker::GetCoreTicker().Tick(DeltaSeconds);
		World->Tick(DeltaSeconds);
	}

	UKestraneShotSubsystem* Shots() const { return GameInstance->GetSubsystem<UKestraneShotSubsystem>(); }

	FEngineLoop EngineLoop;
	UGameInstance* GameInstance = nullptr;
	APlayerController* Player = nullptr;

private:
	const TCHAR* MapName;
	int32 GameInstanceCount = 0;
};
