/*
 * Drives the example character as a player would: key and axis events go to its controller, the
 * world ticks, and then movement, position and tutorial flags are read. Where a test uses
 * Character, Player or Movement(), StartPlay comes first. Input takes effect in a later tick, so a
 * press needs TickFor after it, or Tap, which includes a frame. Cases in a table often share one
 * character, so what one case leaves behind matters to the next. TutorialFlags is a bit mask with
 * 1 for looking, 2 for the walking keys and 4 for flying.
 */
#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "CoreMinimal.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "ExamplePlayWorld.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Library/KestraneLibrary.h"
#include "Materials/MaterialParameterCollection.h"
#include "Networks/KestraneNetwork.h"

#include <gtest/gtest.h>

namespace
{
	/** The example game played on a wide floor: the game mode's example character for one player. */
	class KestraneExampleCharacterTest : public FExamplePlayWorld
	{
	};
}

TEST_F(KestraneExampleCharacterTest, TheGameModesPawnSeesThroughItsCameraWithTheExampleMovementSettings)
{
	ASSERT_NE(StartPlay(), nullptr);
	EXPECT_NEAR(Character->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 40.0f, 1e-4f);
	EXPECT_NEAR(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 92.0f, 1e-4f);
	ASSERT_NE(Character->Camera, nullptr);
	EXPECT_EQ(Character->Camera->GetName(), TEXT("Camera"));
	EXPECT_EQ(Character->Camera->GetAttachParent(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->Camera->GetRelativeLocation(), FVector(0.0f, 0.0f, 70.0f));
	EXPECT_TRUE(Character->Camera->bUsePawnControlRotation);
	EXPECT_NEAR(Character->Camera->FieldOfView, 85.0f, 1e-4f);
	EXPECT_TRUE(Character->bUseControllerRotationYaw);
	EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);

	const UCharacterMovementComponent* const Move = Movement();
	EXPECT_NEAR(Move->MaxWalkSpeed, 600.0f, 1e-4f);
	EXPECT_NEAR(Move->MaxFlySpeed, 4000.0f, 1e-4f);
	EXPECT_NEAR(Move->MaxAcceleration, 3000.0f, 1e-4f) << "BeginPlay's speed update";
	EXPECT_NEAR(Move->BrakingDecelerationFlying, 6000.0f, 1e-4f);
	EXPECT_NEAR(Move->JumpZVelocity, 520.0f, 1e-4f);
	EXPECT_NEAR(Move->AirControl, 0.4f, 1e-6f);
	EXPECT_NEAR(Move->MaxStepHeight, 50.0f, 1e-4f);
	EXPECT_NEAR(Move->GetWalkableFloorAngle(), 50.0f, 1e-4f);

	const FMinimalViewInfo View = Player->GetPlayerViewPoint();
	// StandingZ is the height of the capsule's centre, so the view sits at the camera's 70 cm
	// offset above it.
	EXPECT_NEAR(View.Location.Z, StandingZ + 70.0f, 0.5f);
	EXPECT_NEAR(View.FOV, 85.0f, 1e-4f);
	EXPECT_EQ(Character->TutorialFlags, 0);
}

// The threshold is strict and applies to the size of the value after the axis is scaled: a mouse
// delta of 2 reads 2 x 0.07 = 0.14 and does not count, 4 reads 0.28 and does.
TEST_F(KestraneExampleCharacterTest, OnlyAYawInputAbovePointTwoCountsAsLookingAround)
{
	ASSERT_NE(StartPlay(), nullptr);
	struct FCase
	{
		const char* Name;
		FKey Key;
		/** The event's delta: a mouse axis reads 0.07 of it for one frame, the stick holds it. */
		float Delta;
		bool bLooked;
	};
	const FCase Cases[] = {
		{"stick at 0.2", EKeys::Gamepad_RightX, 0.2f, false},
		{"stick at -0.2", EKeys::Gamepad_RightX, -0.2f, false},
		{"stick at 0.21", EKeys::Gamepad_RightX, 0.21f, true},
		{"stick at -0.21", EKeys::Gamepad_RightX, -0.21f, true},
		{"mouse twitch reading 0.14", EKeys::MouseX, 2.0f, false},
		{"mouse move reading 0.28", EKeys::MouseX, 4.0f, true},
	};
	for (const FCase& Case : Cases)
	{
		Character->TutorialFlags = 0;
		const float YawBefore = Player->GetControlRotation().Yaw;
		Player->InputAxis(Case.Key, Case.Delta, Frame, 1, Case.Key.IsGamepadKey());
		TickFor(Frame);
		// Brings the axis back to zero; a stick holds its last value, so the next case would
		// otherwise start with it still deflected.
		Player->InputAxis(Case.Key, 0.0f, Frame, 1, Case.Key.IsGamepadKey());
		TickFor(Frame);
		EXPECT_EQ((Character->TutorialFlags & 1) != 0, Case.bLooked) << Case.Name;
		EXPECT_NE(Player->GetControlRotation().Yaw, YawBefore) << Case.Name << ": every yaw input turns the view";
	}

	// Mouse Y looks up for a positive value; it is not a tutorial step.
	Character->TutorialFlags = 0;
	Player->InputAxis(EKeys::MouseY, 10.0f, Frame, 1, false);
	TickFor(Frame);
	EXPECT_GT(Player->GetControlRotation().Pitch, 1.0f);
	EXPECT_EQ(Character->TutorialFlags, 0);
}

TEST_F(KestraneExampleCharacterTest, PolledKeysWalkAlongTheControlYawAndFlyAlongTheFullControlRotation)
{
	ASSERT_NE(StartPlay(), nullptr);
	struct FCase
	{
		const char* Name;
		FKey Key;
		FRotator Control;
		bool bFlying;
		FVector Direction;
	};
	// Pitched up 30 degrees, the forward vector is (cos 30, 0, sin 30) = (0.866, 0, 0.5); the
	// right vector stays level, so D has no Z part.
	const float Cos30 = FMath::Cos(FMath::DegreesToRadians(30.0f));
	const FCase Cases[] = {
		{"W walks forward", EKeys::W, FRotator(0.0f, 0.0f, 0.0f), false, FVector(1.0f, 0.0f, 0.0f)},
		{"W walks along the control yaw", EKeys::W, FRotator(0.0f, 90.0f, 0.0f), false, FVector(0.0f, 1.0f, 0.0f)},
		{"S walks back", EKeys::S, FRotator(0.0f, 0.0f, 0.0f), false, FVector(-1.0f, 0.0f, 0.0f)},
		{"D walks right", EKeys::D, FRotator(0.0f, 0.0f, 0.0f), false, FVector(0.0f, 1.0f, 0.0f)},
		{"A walks left", EKeys::A, FRotator(0.0f, 0.0f, 0.0f), false, FVector(0.0f, -1.0f, 0.0f)},
		{"looking up, W still walks level", EKeys::W, FRotator(30.0f, 0.0f, 0.0f), false, FVector(1.0f, 0.0f, 0.0f)},
		{"looking up, W flies up", EKeys::W, FRotator(30.0f, 0.0f, 0.0f), true, FVector(Cos30, 0.0f, 0.5f)},
		{"looking up, D flies level", EKeys::D, FRotator(30.0f, 0.0f, 0.0f), true, FVector(0.0f, 1.0f, 0.0f)},
	};
	for (const FCase& Case : Cases)
	{
		Character->SetActorLocation(FVector(0.0f, 0.0f, Case.bFlying ? 2000.0f : StandingZ), false, nullptr, ETeleportType::TeleportPhysics);
		Movement()->SetMovementMode(Case.bFlying ? MOVE_Flying : MOVE_Walking);
		Movement()->Velocity = FVector::ZeroVector;
		Player->SetControlRotation(Case.Control);
		Character->TutorialFlags = 0;
		Press(Case.Key);
		TickFor(0.5f);
		// Taken before the key is released, because the next tick starts braking.
		const FVector Velocity = Movement()->Velocity;
		Release(Case.Key);
		TickFor(Frame);
		EXPECT_NEAR(Velocity.GetSafeNormal().X, Case.Direction.X, 0.01f) << Case.Name;
		EXPECT_NEAR(Velocity.GetSafeNormal().Y, Case.Direction.Y, 0.01f) << Case.Name;
		EXPECT_NEAR(Velocity.GetSafeNormal().Z, Case.Direction.Z, 0.01f) << Case.Name;
		// Equality with 2 also shows that the look bit stays clear: the view was turned with
		// SetControlRotation, not by a yaw input.
		EXPECT_EQ(Character->TutorialFlags, 2) << Case.Name;
	}

	// The left stick walks as W does, but is not the tutorial's walking step.
	Character->SetActorLocation(FVector(0.0f, 0.0f, StandingZ), false, nullptr, ETeleportType::TeleportPhysics);
	Movement()->SetMovementMode(MOVE_Walking);
	Movement()->Velocity = FVector::ZeroVector;
	Player->SetControlRotation(FRotator::ZeroRotator);
	Character->TutorialFlags = 0;
	Player->InputAxis(EKeys::Gamepad_LeftY, 1.0f, Frame, 1, true);
	TickFor(0.5f);
	Player->InputAxis(EKeys::Gamepad_LeftY, 0.0f, Frame, 1, true);
	EXPECT_GT(Movement()->Velocity.X, 500.0f);
	Player->InputAxis(EKeys::Gamepad_LeftX, -1.0f, Frame, 1, true);
	TickFor(0.5f);
	Player->InputAxis(EKeys::Gamepad_LeftX, 0.0f, Frame, 1, true);
	EXPECT_LT(Movement()->Velocity.Y, -500.0f);
	EXPECT_EQ(Character->TutorialFlags, 0);
}

// Walking speed is checked first, 600 cm/s and 1400 with Shift; then F is tapped four times,
// without and with Shift, each step starting from the mode the last one left.
TEST_F(KestraneExampleCharacterTest, ShiftRunsAndFSwitchesFlyingWithItsAcceleration)
{
	ASSERT_NE(StartPlay(), nullptr);
	Press(EKeys::W);
	TickFor(1.0f);
	EXPECT_NEAR(Movement()->Velocity.Size(), 600.0f, 1.0f);
	Press(EKeys::LeftShift);
	TickFor(1.0f);
	EXPECT_NEAR(Movement()->Velocity.Size(), 1400.0f, 1.0f);
	Release(EKeys::W);
	Release(EKeys::LeftShift);
	TickFor(1.0f);
	// Cleared once, after the walking, and not between steps, so the mask of 4 in the later steps
	// shows that leaving flight does not clear the bit.
	Character->TutorialFlags = 0;

	struct FStep
	{
		const char* Name;
		bool bShift;
		bool bFlying;
		float Acceleration;
		// The limit follows Shift even when not flying, hence 15000 in the last step, while the
		// acceleration drops to 3000 as soon as flight ends.
		float FlySpeed;
	};
	const FStep Steps[] = {
		{"F on the ground flies", false, true, 12000.0f, 4000.0f},
		{"F again drops it", false, false, 3000.0f, 4000.0f},
		{"Shift and F fly fast", true, true, 40000.0f, 15000.0f},
		{"Shift and F again drop it", true, false, 3000.0f, 15000.0f},
	};
	for (const FStep& Step : Steps)
	{
		if (Step.bShift)
		{
			Press(EKeys::LeftShift);
		}
		Tap(EKeys::F);
		if (Step.bShift)
		{
			Release(EKeys::LeftShift);
			TickFor(Frame);
			// Letting go of Shift goes back to the plain speeds at once.
			EXPECT_NEAR(Movement()->MaxFlySpeed, 4000.0f, 1e-3f) << Step.Name;
			EXPECT_NEAR(Movement()->MaxAcceleration, Step.bFlying ? 12000.0f : 3000.0f, 1e-3f) << Step.Name;
			// Shift goes down again so that the checks below, shared with the steps without Shift,
			// see the fast values: in the third step 4000 returns to 15000 and 12000 to 40000.
			Press(EKeys::LeftShift);
			TickFor(Frame);
		}
		EXPECT_EQ(Character->IsFlying(), Step.bFlying) << Step.Name;
		EXPECT_NEAR(Movement()->MaxAcceleration, Step.Acceleration, 1e-3f) << Step.Name;
		EXPECT_NEAR(Movement()->MaxFlySpeed, Step.FlySpeed, 1e-3f) << Step.Name;
		EXPECT_EQ(Character->TutorialFlags, 4) << Step.Name << ": flying sets its bit, falling keeps it";
		Release(EKeys::LeftShift);
		TickFor(0.5f);
	}
	EXPECT_EQ(Movement()->MovementMode, MOVE_Walking) << "leaving flying drops the character to the ground";
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.5f);

	// The gamepad's top face button flies as F does.
	Tap(EKeys::Gamepad_FaceButton_Top);
	EXPECT_TRUE(Character->IsFlying());
}

TEST_F(KestraneExampleCharacterTest, SpaceJumpsOnTheGroundAndClimbsWhileFlyingLeftControlWaitsForFlying)
{
	ASSERT_NE(StartPlay(), nullptr);
	// A jump of 520 cm/s under gravity 980 rises 138 cm.
	Press(EKeys::SpaceBar);
	// 520² / (2 x 980) = 138, and the whole arc takes 2 x 520 / 980 = 1.06 s, so 1.5 s includes
	// the landing. TickFor hands back the highest Z reached.
	const float JumpPeak = TickFor(1.5f);
	EXPECT_NEAR(JumpPeak - StandingZ, 138.0f, 4.0f);
	Release(EKeys::SpaceBar);
	TickFor(Frame);
	EXPECT_FALSE(Character->bPressedJump);
	// Space was held past the landing, yet the character is walking: holding it gives one jump.
	EXPECT_EQ(Movement()->MovementMode, MOVE_Walking);

	// Left Control on the ground only remembers the downward input.
	Press(EKeys::LeftControl);
	TickFor(0.5f);
	EXPECT_EQ(Character->VerticalInput, -1.0f);
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.5f);
	Release(EKeys::LeftControl);
	TickFor(Frame);
	EXPECT_EQ(Character->VerticalInput, 0.0f);

	Tap(EKeys::F);
	Press(EKeys::SpaceBar);
	TickFor(1.0f);
	EXPECT_EQ(Character->VerticalInput, 1.0f);
	EXPECT_NEAR(Movement()->Velocity.Z, 4000.0f, 40.0f) << "climbs along world up at the flying speed";
	EXPECT_NEAR(FVector(Movement()->Velocity.X, Movement()->Velocity.Y, 0.0f).Size(), 0.0f, 1.0f);
	EXPECT_FALSE(Character->bPressedJump) << "no jump while flying";

	// Set by hand because Space does not set it in flight; without this the check after the
	// release could not tell whether the release clears it.
	Character->bPressedJump = true;
	Release(EKeys::SpaceBar);
	TickFor(Frame);
	EXPECT_EQ(Character->VerticalInput, 0.0f);
	EXPECT_FALSE(Character->bPressedJump) << "the release also stops jumping";
	// Braking at 6000 cm/s² takes 4000 cm/s to zero in at most 0.67 s.
	TickFor(1.0f);
	EXPECT_NEAR(Movement()->Velocity.Z, 0.0f, 1.0f) << "the climb stops";
	EXPECT_TRUE(Character->IsFlying());

	Press(EKeys::LeftControl);
	TickFor(0.5f);
	EXPECT_LT(Movement()->Velocity.Z, -1000.0f) << "flying, Left Control goes down";
	Release(EKeys::LeftControl);

	// Leaving flying in the air falls.
	ASSERT_GT(Character->GetActorLocation().Z, 1000.0f);
	Tap(EKeys::F);
	EXPECT_EQ(Movement()->MovementMode, MOVE_Falling);
}

// The two metres apply to the actor's location, which is the capsule's centre: 200 cm there leaves
// the feet 200 - 92 = 108 cm above the floor at 0. The limit lies between -199000, where the
// character falls on, and -250000.
TEST_F(KestraneExampleCharacterTest, BelowTheWorldTheCharacterIsPutTwoMetresAboveTheGroundUnderIt)
{
	ASSERT_NE(StartPlay(), nullptr);
	struct FCase
	{
		const char* Name;
		ENetRole Role;
		// Past FloorHalfSize there is no floor below, so a search for ground finds nothing.
		float X;
		bool bRescued;
	};
	const FCase Cases[] = {
		{"over ground", ROLE_Authority, 300.0f, true},
		{"a client's own copy over ground", ROLE_AutonomousProxy, 300.0f, true},
		// With no road in the world the placement on the network leaves the character where it is.
		{"over nothing", ROLE_Authority, FloorHalfSize + 1000.0f, false},
		{"a client's own copy over nothing", ROLE_AutonomousProxy, FloorHalfSize + 1000.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		Character->SetRole(Case.Role);
		Movement()->SetMovementMode(MOVE_Falling);
		Movement()->Velocity = FVector::ZeroVector;
		Character->SetActorLocation(FVector(Case.X, 400.0f, -250000.0f), false, nullptr, ETeleportType::TeleportPhysics);
		TickFor(Frame);
		const FVector Location = Character->GetActorLocation();
		EXPECT_NEAR(Location.X, Case.X, 0.01f) << Case.Name;
		EXPECT_NEAR(Location.Y, 400.0f, 0.01f) << Case.Name;
		if (Case.bRescued)
		{
			// One frame at gravity 980 drops it by at most 980 / 60² = 0.27 cm, inside the 0.5
			// tolerance.
			EXPECT_NEAR(Location.Z, 200.0f, 0.5f) << Case.Name << ": one frame of falling after the rescue";
		}
		else
		{
			EXPECT_LT(Location.Z, -200000.0f) << Case.Name;
		}
	}

	// Just above the line nothing happens.
	Character->SetRole(ROLE_Authority);
	Movement()->Velocity = FVector::ZeroVector;
	Character->SetActorLocation(FVector(300.0f, 400.0f, -199000.0f), false, nullptr, ETeleportType::TeleportPhysics);
	TickFor(Frame);
	EXPECT_LT(Character->GetActorLocation().Z, -199000.0f);
}

// The drop from 3000 to standing height, at 2000 cm/s plus gravity, takes about 1.1 s, so two
// seconds cover the landing. An unchanged X shows that nothing moved the character elsewhere on
// the way.
TEST_F(KestraneExampleCharacterTest, AFastFallWithGroundBelowIsLeftToLand)
{
	// Spawned before StartPlay, since the character looks for a network when it begins play.
	ExamplePlay::SpawnWaitingNetwork(World);
	ASSERT_NE(StartPlay(), nullptr);
	// Longer than the 0.15 s placement timer, so that a placement cannot interrupt the fall below.
	TickFor(0.2f);
	Movement()->SetMovementMode(MOVE_Falling);
	Character->SetActorLocation(FVector(500.0f, 0.0f, 3000.0f), false, nullptr, ETeleportType::TeleportPhysics);
	Movement()->Velocity = FVector(0.0f, 0.0f, -2000.0f);
	TickFor(2.0f);
	EXPECT_EQ(Movement()->MovementMode, MOVE_Walking);
	EXPECT_NEAR(Character->GetActorLocation().X, 500.0f, 1.0f);
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.5f);
}

// Spawns its own characters instead of calling StartPlay, because role and network must be settled
// before BeginPlay decides about the timer.
TEST_F(KestraneExampleCharacterTest, OnlyTheServerCopyOnANetworkMapStartsThePlacement)
{
	struct FCase
	{
		const char* Name;
		bool bNetwork;
		ENetRole Role;
		bool bTimer;
	};
	const FCase Cases[] = {
		{"server copy on a network map", true, ROLE_Authority, true},
		{"client copy on a network map", true, ROLE_SimulatedProxy, false},
		{"server copy on a hand-laid map", false, ROLE_Authority, false},
	};
	// With the world already playing, FinishSpawning runs the character's BeginPlay at once.
	World->BeginPlay();
	AKestraneNetwork* const Network = ExamplePlay::SpawnWaitingNetwork(World);
	for (const FCase& Case : Cases)
	{
		if (!Case.bNetwork)
		{
			// Not undone, so cases without a network must come after those with one.
			Network->Destroy();
		}
		const FTransform Transform(FVector(0.0f, 0.0f, StandingZ));
		AKestraneExampleCharacter* const Spawned = World->SpawnActorDeferred<AKestraneExampleCharacter>(AKestraneExampleCharacter::StaticClass(), Transform);
		Spawned->SetRole(Case.Role);
		Spawned->FinishSpawning(Transform);
		EXPECT_EQ(World->GetTimerManager().IsTimerActive(Spawned->PlacementTimer), Case.bTimer) << Case.Name;
		if (Case.bTimer)
		{
			// Six frames make 0.1 s, short of the timer's 0.15 s; four more make 0.167 s. Inactive
			// afterwards means the timer does not repeat.
			TickWorld(Frame, 6);
			EXPECT_TRUE(World->GetTimerManager().IsTimerActive(Spawned->PlacementTimer)) << "0.1 s: not yet";
			TickWorld(Frame, 4);
			EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Spawned->PlacementTimer)) << "0.15 s: placed, once";
		}
	}
}

// Wetness and Puddles follow RainAmount scaled by 0.75 and 0.6: at 0.3 they are 0.225 and 0.18.
// The values are read for the world, so characters in it share them.
TEST_F(KestraneExampleCharacterTest, RainRampsAtPointThreeASecondAndWetsTheRoadsWhileItMoves)
{
	ASSERT_NE(StartPlay(), nullptr);
	UMaterialParameterCollection* const Weather = LoadObject<UMaterialParameterCollection>(nullptr, UKestraneLibrary::DefaultWeatherCollectionPath);
	ASSERT_NE(Weather, nullptr);
	const auto Wetness = [&] { return UKismetMaterialLibrary::GetScalarParameterValue(World, Weather, TEXT("Wetness")); };
	const auto Puddles = [&] { return UKismetMaterialLibrary::GetScalarParameterValue(World, Weather, TEXT("Puddles")); };

	Tap(EKeys::P);
	EXPECT_TRUE(Character->IsRaining());
	// Tap has already run one frame of the ramp, which the subtraction accounts for.
	TickFor(1.0f - Frame);
	EXPECT_NEAR(Character->RainAmount, 0.3f, 1e-4f);
	EXPECT_NEAR(Wetness(), 0.225f, 1e-4f);
	EXPECT_NEAR(Puddles(), 0.18f, 1e-4f);

	// Off again within the second: down from where it had got to.
	Tap(EKeys::P);
	EXPECT_FALSE(Character->IsRaining());
	TickFor(0.5f - Frame);
	EXPECT_NEAR(Character->RainAmount, 0.15f, 1e-4f);
	EXPECT_NEAR(Wetness(), 0.1125f, 1e-4f);

	Tap(EKeys::P);
	// From 0.15 the ramp needs 0.85 / 0.3 = 2.8 s; the rest of the four seconds shows it stopping
	// at exactly 1.
	TickFor(4.0f);
	EXPECT_EQ(Character->RainAmount, 1.0f);
	EXPECT_NEAR(Wetness(), 0.75f, 1e-6f);
	EXPECT_NEAR(Puddles(), 0.6f, 1e-6f);

	// At full rain nothing is written any more; a character without a controller ramps as well.
	UKismetMaterialLibrary::SetScalarParameterValue(World, Weather, TEXT("Wetness"), 0.5f);
	AKestraneExampleCharacter* const Other = Spawn<AKestraneExampleCharacter>(FVector(1000.0f, 0.0f, StandingZ));
	// Set directly, as without a controller there is no P key to press.
	Other->bRaining = true;
	TickFor(1.0f);
	EXPECT_NEAR(Other->RainAmount, 0.3f, 1e-4f);
	EXPECT_EQ(Character->RainAmount, 1.0f);
	// The 0.5 written above is a marker: the character at full rain would have written 0.75, the
	// other one writes 0.3 x 0.75 = 0.225.
	EXPECT_NEAR(Wetness(), 0.225f, 1e-4f) << "only the ramping character wrote";
}

// Goes through the keys in one session and compares the whole mask, so a bit set by mistake fails
// as well as a missing one. R finds no network here and adds no bit.
TEST_F(KestraneExampleCharacterTest, TheInputTestsKeysOnAHandLaidMapSetTheLookWalkAndFlySteps)
{
	ASSERT_NE(StartPlay(), nullptr);
	for (const FKey& Key : {EKeys::W, EKeys::A, EKeys::S, EKeys::D})
	{
		Press(Key);
		TickFor(0.1f);
		Release(Key);
	}
	Player->InputAxis(EKeys::MouseX, 4.0f, Frame, 1, false);
	Tap(EKeys::SpaceBar);
	TickFor(1.0f);
	Tap(EKeys::R);
	Press(EKeys::LeftShift);
	Tap(EKeys::R);
	Release(EKeys::LeftShift);
	// F has to come before E: after E the player's pawn is the car, and keys no longer reach the
	// character directly.
	for (const FKey& Key : {EKeys::F, EKeys::One, EKeys::E, EKeys::T, EKeys::G, EKeys::P, EKeys::M, EKeys::H})
	{
		Tap(Key);
	}
	// E got into a car, which took T, G and P (the rain through its driver) and has no M or H.
	EXPECT_EQ(Character->TutorialFlags, 1 | 2 | 4 | 16);
	EXPECT_TRUE(Character->IsRaining());
	const AKestraneExampleCar* const Car = Player->GetPawn<AKestraneExampleCar>();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Car->Driver, Character);
}

// The trace goes straight down from Z 500 to a floor at 0: 600 cm reaches it, 400 cm ends at Z
// 100.
TEST_F(KestraneExampleCharacterTest, TheGroundTraceFindsTheFirstBlockingHitWithinItsDistance)
{
	AActor* const FloorActor = Floor->GetOwner();
	struct FCase
	{
		const char* Name;
		float Distance;
		const AActor* Ignored;
		bool bHit;
	};
	const FCase Cases[] = {
		{"ground within reach", 600.0f, nullptr, true},
		{"ground out of reach", 400.0f, nullptr, false},
		{"the ground ignored", 600.0f, FloorActor, false},
	};
	for (const FCase& Case : Cases)
	{
		FHitResult Hit;
		EXPECT_EQ(TraceExampleGround(World, FVector(100.0f, 200.0f, 500.0f), Case.Ignored, Hit, Case.Distance), Case.bHit) << Case.Name;
		if (Case.bHit)
		{
			EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, 1e-3f) << Case.Name;
			EXPECT_EQ(Hit.GetActor(), FloorActor) << Case.Name;
		}
	}
	FHitResult Hit;
	// A null world is answered with no hit.
	EXPECT_FALSE(TraceExampleGround(nullptr, FVector(0.0f, 0.0f, 500.0f), nullptr, Hit, 600.0f));

	// Characters are not ground: the Visibility channel passes through pawns.
	ASSERT_NE(StartPlay(), nullptr);
	EXPECT_TRUE(TraceExampleGround(World, FVector(0.0f, 0.0f, 1000.0f), nullptr, Hit, 2000.0f));
	// A hit on the character's capsule would lie well above 0.
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, 1e-3f);
}
