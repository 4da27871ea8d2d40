/*
 * Checks travel between maps through UGameplayStatics::OpenLevel: a request leaves the running
 * world alone until the next Loop.Tick, which carries it out or turns it down. Pointers taken
 * before the tick are compared with what the loop holds afterwards, to tell what is replaced
 * (world, pawn, HUD) from what survives (the game instance and its subsystems). The other tests
 * cover maps that cannot be opened, contexts without a game instance and two requests in one
 * frame.
 */
#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Launch/LoopProjectTest.h"
#include "TestGameMode.h"
#include "TestSubsystem.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

namespace
{
	/** A project of its own with two playable maps, First (the default) and Second, and a broken one. */
	class OpenLevelTest : public FLoopProjectTest
	{
	protected:
		void SetUp() override
		{
			FLoopProjectTest::SetUp();
			Write("Test.uproject", R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/First", "GlobalDefaultGameMode": "/Script/EngineTestTypes.TestGameMode" })");
			Write("Content/Maps/First.json", R"({ "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [0, 0, 100] } ] })");
			// The start is at X = 500 here and at X = 0 in First, so the pawn's position tells
			// which map it was spawned in.
			Write("Content/Maps/Second.json", R"({ "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [500, 0, 100] } ] })");
			// The file exists but does not parse, so this map fails later than one that has no
			// file at all.
			Write("Content/Maps/Broken.json", "not a map");
			ASSERT_EQ(Start("-nullrhi -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
		}

		// Null when there is no local player controller or when it has no pawn.
		APawn* PlayerPawn() const
		{
			const APlayerController* Player = Loop.GetGameInstance()->GetFirstLocalPlayerController();
			return Player ? Player->GetPawn() : nullptr;
		}

	};
}

TEST_F(OpenLevelTest, TheNextFrameOpensTheMapInANewWorldWithANewPlayerAndTheSameGameInstance)
{
	UGameInstance* const GameInstance = Loop.GetGameInstance();
	UTestSubsystem* const Subsystem = GameInstance->GetSubsystem<UTestSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	UWorld* const FirstWorld = Loop.GetWorld();
	EXPECT_EQ(FirstWorld->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/First"))) << "a map's world lives in the map's package";
	EXPECT_EQ(FirstWorld->GetGameInstance(), GameInstance);
	EXPECT_TRUE(FirstWorld->StreamingLevelsPrefix.IsEmpty());
	// Weak pointers, because these objects are collected during the travel: a weak pointer then
	// reports itself invalid, where a raw one could not be asked.
	const TWeakObjectPtr<UWorld> OldWorld = FirstWorld;
	const TWeakObjectPtr<APawn> OldPawn = PlayerPawn();
	const TWeakObjectPtr<AHUD> OldHUD = GameInstance->GetFirstLocalPlayerController()->GetHUD();
	ASSERT_TRUE(OldPawn.IsValid());
	ASSERT_TRUE(OldHUD.IsValid());
	// Drops what starting the loop logged, so that an entry found after the travel can only come
	// from the travel itself.
	UTestSubsystem::Log().clear();

	// A short map name is enough here; the loop reports the full path /Game/Maps/Second after the
	// tick. The return trip below passes a full path instead.
	UGameplayStatics::OpenLevel(OldPawn.Get(), TEXT("Second"), true, TEXT("listen"));
	EXPECT_EQ(Loop.GetWorld(), FirstWorld) << "not before the next frame";
	Loop.Tick();

	UWorld* const SecondWorld = Loop.GetWorld();
	ASSERT_NE(SecondWorld, nullptr);
	// From here on FirstWorld points at a collected object and must not be dereferenced.
	EXPECT_FALSE(OldWorld.IsValid()) << "the old world is collected";
	EXPECT_FALSE(OldPawn.IsValid());
	EXPECT_FALSE(OldHUD.IsValid());
	EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/Second")));
	EXPECT_EQ(SecondWorld->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/Second")));
	EXPECT_EQ(SecondWorld->GetMapName(), FString(TEXT("Second")));
	EXPECT_TRUE(SecondWorld->HasBegunPlay());
	EXPECT_EQ(Loop.GetGameInstance(), GameInstance);
	EXPECT_EQ(GameInstance->GetWorld(), SecondWorld);
	EXPECT_EQ(SecondWorld->GetGameInstance(), GameInstance);
	EXPECT_EQ(GameInstance->GetSubsystem<UTestSubsystem>(), Subsystem);
	EXPECT_TRUE(UTestSubsystem::Log().empty()) << "the subsystems are neither torn down nor made again";
	EXPECT_FALSE(GameInstance->HasPendingTravel());

	const ATestGameMode* const GameMode = Cast<ATestGameMode>(SecondWorld->GetAuthGameMode());
	ASSERT_NE(GameMode, nullptr);
	EXPECT_EQ(GameMode->InitMapName, FString(TEXT("Second")));
	APawn* const NewPawn = PlayerPawn();
	ASSERT_NE(NewPawn, nullptr);
	EXPECT_EQ(NewPawn->GetWorld(), SecondWorld);
	// First's start would give X = 0, so this also rules out a pawn placed by the old map's data.
	EXPECT_NEAR(NewPawn->GetActorLocation().X, 500.0f, 1e-3f) << "at the new map's player start";
	EXPECT_NE(GameInstance->GetFirstLocalPlayerController()->GetHUD(), nullptr);

	// Back to a map that was open before: its package and world name are free again.
	UGameplayStatics::OpenLevel(NewPawn, TEXT("/Game/Maps/First"), false);
	Loop.Tick();
	EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/First")));
	EXPECT_EQ(Loop.GetWorld()->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/First")));
	EXPECT_NE(PlayerPawn(), nullptr);
}

TEST_F(OpenLevelTest, AMapThatIsNotThereKeepsTheRunningOneAndABrokenMapBringsThePreviousBackAfresh)
{
	UWorld* const FirstWorld = Loop.GetWorld();
	const TWeakObjectPtr<APawn> FirstPawn = PlayerPawn();

	// The same world and the same pawn remain after each of these requests, so they are refused
	// before the running map is touched, not answered by loading it again.
	for (const TCHAR* Missing : {TEXT("NoSuchMap"), TEXT("")})
	{
		UGameplayStatics::OpenLevel(FirstWorld, FName(Missing));
		Loop.Tick();
		EXPECT_EQ(Loop.GetWorld(), FirstWorld) << TCHAR_TO_UTF8(Missing);
		EXPECT_EQ(PlayerPawn(), FirstPawn.Get()) << TCHAR_TO_UTF8(Missing);
		EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/First")));
	}

	// Unlike the names above, this one costs the running world: First is open again afterwards,
	// but its earlier pawn is gone, so FirstWorld is not used past this tick.
	UGameplayStatics::OpenLevel(FirstWorld, TEXT("Broken"));
	Loop.Tick();
	EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/First")));
	ASSERT_NE(Loop.GetWorld(), nullptr);
	EXPECT_EQ(Loop.GetWorld()->GetMapName(), FString(TEXT("First")));
	EXPECT_FALSE(FirstPawn.IsValid()) << "the previous map opens afresh";
	EXPECT_NE(PlayerPawn(), nullptr);
}

TEST_F(OpenLevelTest, AWorldThatNoGameInstancePlaysTravelsNowhereAndTheLastRequestOfAFrameWins)
{
	// This world is never given a game instance, so there is nothing to hold the travel request. A
	// null context in the second call is ignored in the same way.
	UWorld* const Lone = UWorld::CreateWorld(EWorldType::Game, true, TEXT("Lone"));
	UGameplayStatics::OpenLevel(Lone, TEXT("Second"));
	UGameplayStatics::OpenLevel(nullptr, TEXT("Second"));
	EXPECT_FALSE(Loop.GetGameInstance()->HasPendingTravel());
	Lone->DestroyWorld();

	// Had the first request won, the broken map would have led back to First; ending in Second
	// shows that the later request replaced it.
	UGameplayStatics::OpenLevel(Loop.GetWorld(), TEXT("Broken"));
	UGameplayStatics::OpenLevel(Loop.GetWorld(), TEXT("Second"));
	Loop.Tick();
	EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/Second")));
}
