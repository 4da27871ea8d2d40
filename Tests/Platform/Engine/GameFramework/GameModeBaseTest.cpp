/*
 * Checks how a world takes on a game mode and how players then join through it. SetGameMode has to
 * succeed before SpawnPlayActor can return a controller, and the pawn, HUD and player state are
 * then reached from that controller. Play has not begun when a test starts, so a test that needs
 * it calls BeginPlay itself. Refusals are reported by a false or null result and a filled Error
 * string.
 */
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "TestGameMode.h"

#include <gtest/gtest.h>

namespace
{
	/** A world whose play has not begun yet, as the engine loop leaves it while the game starts. */
	class GameModeBaseTest : public FWorldFixture
	{
	protected:
		GameModeBaseTest()
			: FWorldFixture(EWorldType::Game, false)
		{
		}
	};
}

TEST_F(GameModeBaseTest, PlayersJoinWithAPlayerStateAHUDAndTheDefaultPawnAtThePlayerStart)
{
	// The pitch of 10 and roll of 5 are there to be dropped: a pawn standing at this start takes
	// over just the yaw of 90.
	Spawn<APlayerStart>(FVector(100.0f, 200.0f, 300.0f), FRotator(10.0f, 90.0f, 5.0f));
	// A second start makes the choice visible, since both players' pawns could otherwise stand in
	// one place only.
	Spawn<APlayerStart>(FVector(-500.0f, 0.0f, 0.0f));
	FString Error;
	ASSERT_TRUE(World->SetGameMode(ATestGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
	ATestGameMode* GameMode = Cast<ATestGameMode>(World->GetAuthGameMode());
	ASSERT_NE(GameMode, nullptr);
	EXPECT_EQ(GameMode->InitCalls, 1);
	EXPECT_EQ(GameMode->InitMapName, World->GetMapName());
	EXPECT_FALSE(World->SetGameMode(ATestGameMode::StaticClass(), FString(), Error)) << "one game mode per world";

	APlayerController* First = World->SpawnPlayActor(FString(), Error);
	APlayerController* Second = World->SpawnPlayActor(FString(), Error);
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	World->BeginPlay();

	ATestCameraPawn* Pawn = First->GetPawn<ATestCameraPawn>();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(100.0f, 200.0f, 300.0f)) << "the first player start";
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 90.0f, 1e-4f);
	EXPECT_NEAR(Pawn->GetActorRotation().Pitch, 0.0f, 1e-4f) << "only the start's yaw";
	EXPECT_NEAR(First->GetControlRotation().Yaw, 90.0f, 1e-4f);
	EXPECT_NE(Pawn->InputComponent, nullptr);

	ASSERT_NE(First->PlayerState, nullptr);
	ASSERT_NE(Second->PlayerState, nullptr);
	// Ids are handed out in joining order, counting up from 256.
	EXPECT_EQ(First->PlayerState->GetPlayerId(), 256);
	EXPECT_EQ(Second->PlayerState->GetPlayerId(), 257);
	EXPECT_EQ(Pawn->GetPlayerState(), First->PlayerState);

	ATestHUD* HUD = Cast<ATestHUD>(First->GetHUD());
	ASSERT_NE(HUD, nullptr);
	EXPECT_EQ(HUD->GetOwningPlayerController(), First);
	EXPECT_EQ(HUD->GetOwningPawn(), Pawn);

	EXPECT_EQ(World->GetFirstPlayerController(), First);
	TArray<APlayerController*> Listed;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		// The iterator yields weak pointers, so Get is needed to compare the controllers
		// themselves.
		Listed.Add(It->Get());
	}
	EXPECT_EQ(Listed, (TArray<APlayerController*>{First, Second}));

	// HUD and Pawn can still be read after this because the fixture collects garbage in TearDown,
	// after the test body.
	First->Destroy();
	EXPECT_EQ(World->GetFirstPlayerController(), Second);
	EXPECT_TRUE(HUD->IsActorBeingDestroyed()) << "the HUD goes with its controller";
	EXPECT_EQ(Pawn->GetController(), nullptr);
}

TEST_F(GameModeBaseTest, WorldsRefuseAMissingGameModeAndClientsHaveNone)
{
	FString Error;
	// A player start is an actor class but not a game mode, so the world stays without one and the
	// join below fails too.
	EXPECT_FALSE(World->SetGameMode(APlayerStart::StaticClass(), FString(), Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(World->SpawnPlayActor(FString(), Error), nullptr);
	EXPECT_FALSE(Error.IsEmpty());

	// No game mode was set above, so this refusal comes from the net mode and not from the rule of
	// one per world.
	World->SetNetMode(NM_Client);
	EXPECT_FALSE(World->SetGameMode(ATestGameMode::StaticClass(), FString(), Error));
	EXPECT_EQ(World->GetAuthGameMode(), nullptr);
}

TEST_F(GameModeBaseTest, WithoutAPlayerStartThePawnStandsAtTheOrigin)
{
	FString Error;
	ASSERT_TRUE(World->SetGameMode(ATestGameMode::StaticClass(), FString(), Error));
	APlayerController* Player = World->SpawnPlayActor(FString(), Error);
	ASSERT_NE(Player, nullptr);
	// The pawn exists as soon as the player has joined, before BeginPlay.
	ASSERT_NE(Player->GetPawn(), nullptr);
	EXPECT_EQ(Player->GetPawn()->GetActorLocation(), FVector::ZeroVector);
}
