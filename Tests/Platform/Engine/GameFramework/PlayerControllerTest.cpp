/*
 * Checks how a player controller passes input to the pawn it possesses and turns its view.
 * InputKey and InputAxis record an event at once, while bindings run when the world ticks, so the
 * counters on the test character are read after TickFor. Bindings are looked up through a stack of
 * input components, to which Possess adds the pawn's and PushInputComponent adds others on top.
 * Rotation and possession, by contrast, can be read back without a tick.
 */
#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "GameFrameworkTestWorld.h"
#include "GameFramework/HUD.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	class PlayerControllerTest : public FCharacterWorldTest
	{
	};
}

TEST_F(PlayerControllerTest, EachPossessionGivesTheCharacterAFreshInputComponentAndTheView)
{
	ATestCharacter* First = SpawnCharacter();
	// Spawned but not possessed, so it has no input component yet; its yaw of 90 shows below that
	// possession turns the player.
	ATestCharacter* Second = Spawn<ATestCharacter>(FVector(500.0f, 0.0f, StandingZ), FRotator(0.0f, 90.0f, 0.0f));
	UInputComponent* FirstInput = First->InputComponent;
	ASSERT_NE(FirstInput, nullptr);
	EXPECT_EQ(FirstInput->KeyBindings.Num(), 5);
	EXPECT_EQ(FirstInput->AxisKeyBindings.Num(), 2);
	EXPECT_EQ(Player->GetViewTarget(), First);
	EXPECT_EQ(Second->InputComponent, nullptr);

	Player->Possess(Second);
	EXPECT_EQ(First->GetController(), nullptr);
	EXPECT_EQ(First->InputComponent, nullptr);
	EXPECT_TRUE(FirstInput->IsBeingDestroyed());
	EXPECT_EQ(Player->GetPawn(), Second);
	EXPECT_EQ(Player->GetViewTarget(), Second);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 90.0f, 1e-3f) << "the player looks the way the pawn faces";

	Player->Possess(First);
	ASSERT_NE(First->InputComponent, nullptr);
	// The old component is not collected before TearDown, so the new one cannot reuse its address
	// and the comparison is sound.
	EXPECT_NE(First->InputComponent, FirstInput);
	Press(EKeys::F);
	TickFor(Frame);
	EXPECT_EQ(First->FPresses, 1);
	EXPECT_EQ(Second->FPresses, 0);
}

TEST_F(PlayerControllerTest, KeyBindingsFireAtTheNextProcessingAndPolledKeysReadAsHeld)
{
	ATestCharacter* Character = SpawnCharacter();
	Press(EKeys::F);
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::F));
	EXPECT_EQ(Character->FPresses, 0) << "processed with the world's next frame";
	TickFor(Frame);
	EXPECT_EQ(Character->FPresses, 1);
	// Six more frames with the key down.
	TickFor(0.1f);
	EXPECT_EQ(Character->FPresses, 1) << "a held key fires once";
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::F));
	Release(EKeys::F);
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::F));
	TickFor(Frame);
	EXPECT_EQ(Character->FReleases, 1);

	// A press and a release inside one frame still both fire.
	Press(EKeys::F);
	Release(EKeys::F);
	TickFor(Frame);
	EXPECT_EQ(Character->FPresses, 2);
	EXPECT_EQ(Character->FReleases, 2);
}

TEST_F(PlayerControllerTest, AConsumingBindingHigherOnTheStackHidesTheKeyButNotItsHeldState)
{
	ATestCharacter* Character = SpawnCharacter();
	// An unpossessed character's component, pushed on top: its F count is the pushed binding's.
	ATestCharacter* Counter = Spawn<ATestCharacter>(FVector(500.0f, 0.0f, StandingZ));
	UInputComponent* Pushed = NewObject<UInputComponent>(Counter);
	Pushed->RegisterComponent();
	// Bound to Counter's own handler, so its count and Character's tell which component received
	// the key.
	Pushed->BindKey(EKeys::F, IE_Pressed, Counter, &ATestCharacter::FPressed);
	Player->PushInputComponent(Pushed);

	Press(EKeys::F);
	TickFor(Frame);
	// The binding consumes its key by default, which stops F from reaching the character's
	// component further down.
	EXPECT_EQ(Counter->FPresses, 1);
	EXPECT_EQ(Character->FPresses, 0);
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::F));
	// A held key does not fire again, so F is released before the next press; both events are
	// handled in the same tick.
	Release(EKeys::F);

	Pushed->KeyBindings[0].bConsumeInput = false;
	Press(EKeys::F);
	TickFor(Frame);
	EXPECT_EQ(Counter->FPresses, 2);
	EXPECT_EQ(Character->FPresses, 1);

	ASSERT_TRUE(Player->PopInputComponent(Pushed));
	Release(EKeys::F);
	Press(EKeys::F);
	TickFor(Frame);
	EXPECT_EQ(Counter->FPresses, 2);
	EXPECT_EQ(Character->FPresses, 2);
}

TEST_F(PlayerControllerTest, WhilePausedOnlyBindingsMarkedForItRun)
{
	ATestCharacter* Character = SpawnCharacter();
	World->SetPaused(true);
	Press(EKeys::F);
	Press(EKeys::G);
	// Index 4 is the last of the character's five key bindings, the one for pressing G, so this
	// depends on the order in which they were bound. The flag is read during processing, so
	// setting it after the press is early enough.
	Character->InputComponent->KeyBindings[4].bExecuteWhenPaused = true;
	TickFor(Frame);
	EXPECT_EQ(Character->FPresses, 0);
	EXPECT_EQ(Character->GPresses, 1);
	EXPECT_EQ(Character->YawCalls, 0) << "axis bindings wait too";
}

TEST_F(PlayerControllerTest, KeyEventsGoToTheStackAsItWasWhenProcessingBegan)
{
	ATestCharacter* First = SpawnCharacter();
	ATestCharacter* Second = Spawn<ATestCharacter>(FVector(500.0f, 0.0f, StandingZ));
	// The handler changes the pawn in the middle of input processing, while the old stack is still
	// being worked through.
	First->OnG = [this, Second]() { Player->Possess(Second); };
	Press(EKeys::G);
	TickFor(Frame);
	EXPECT_EQ(First->GPresses, 1);
	EXPECT_EQ(Player->GetPawn(), Second);
	EXPECT_EQ(Second->GPresses, 0) << "the new pawn's bindings count from the next frame";
	// The first character's axis bindings still run in this frame, although it lost the controller
	// before they were called.
	EXPECT_EQ(First->YawCalls, 1);
	EXPECT_EQ(Second->YawCalls, 0);
}

TEST_F(PlayerControllerTest, AxisBindingsGetTheirValueEveryFrameAndZeroWhenIdle)
{
	ATestCharacter* Character = SpawnCharacter();
	TickFor(3.0f * Frame);
	EXPECT_EQ(Character->YawCalls, 3);
	EXPECT_EQ(Character->LastYawValue, 0.0f);

	// The pinned scales: one mouse event of 4.0 reads 0.28 and turns the view 0.7 degrees.
	const float YawBefore = Player->GetControlRotation().Yaw;
	// The event is scaled by 0.07 to 0.28, and the turn by a further 2.5 to 0.7 degrees.
	ASSERT_TRUE(Player->InputAxis(EKeys::MouseX, 4.0f, 0.016f, 1, false));
	TickFor(Frame);
	EXPECT_NEAR(Character->LastYawValue, 0.28f, 1e-5f);
	EXPECT_GT(Character->LastYawValue, 0.2f);
	EXPECT_NEAR(Player->GetControlRotation().Yaw - YawBefore, 0.7f, 1e-4f);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, Player->GetControlRotation().Yaw, 1e-4f) << "the body turns with the controller's yaw";

	TickFor(Frame);
	EXPECT_EQ(Character->LastYawValue, 0.0f) << "a mouse motion lasts one frame";
	// Three idle frames, one with the mouse motion and one after it.
	EXPECT_EQ(Character->YawCalls, 5);
}

TEST_F(PlayerControllerTest, ControlRotationPitchStopsShortOfStraightUpAndDown)
{
	SpawnCharacter();
	// Mouse Y up looks up (the character negates it, the pitch scale is negative): 17.5 degrees a frame.
	for (int32 Frames = 0; Frames < 8; ++Frames)
	{
		Player->InputAxis(EKeys::MouseY, 100.0f, 0.016f, 1, false);
		// Five frames reach 87.5 degrees and the sixth would pass 89.9, so the last ones push
		// against the limit.
		TickFor(Frame);
	}
	EXPECT_NEAR(Player->GetControlRotation().Pitch, 89.9f, 1e-4f);
	for (int32 Frames = 0; Frames < 16; ++Frames)
	{
		Player->InputAxis(EKeys::MouseY, -100.0f, 0.016f, 1, false);
		// Going from one limit to the other is 179.8 degrees, or 11 frames; the remaining five
		// test the lower limit.
		TickFor(Frame);
	}
	EXPECT_NEAR(Player->GetControlRotation().Pitch, -89.9f, 1e-4f);

	Player->ClientSetRotation(FRotator(-6.0f, 45.0f, 0.0f));
	EXPECT_EQ(Player->GetControlRotation(), FRotator(-6.0f, 45.0f, 0.0f));
	// The pawn has turned without a tick in between.
	EXPECT_NEAR(Player->GetPawn()->GetActorRotation().Yaw, 45.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, ShowHUDFlipsTheHUDAndTheViewComesFromThePawnsEyes)
{
	ATestCharacter* Character = SpawnCharacter();
	Player->ClientSetHUD(AHUD::StaticClass());
	AHUD* HUD = Player->GetHUD();
	ASSERT_NE(HUD, nullptr);
	EXPECT_EQ(HUD->GetOwningPawn(), Character);
	EXPECT_TRUE(HUD->bShowHUD);
	// The command toggles the flag, which was true just before.
	Player->ConsoleCommand(TEXT("ShowHUD"));
	EXPECT_FALSE(HUD->bShowHUD);

	const FMinimalViewInfo View = Player->GetPlayerViewPoint();
	// BaseEyeHeight is added to the actor's centre, not to its feet.
	EXPECT_EQ(View.Location, Character->GetActorLocation() + FVector(0.0f, 0.0f, Character->BaseEyeHeight));
}
