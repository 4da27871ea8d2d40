/*
 * Walks, jumps, drops and flies a possessed character through whole world frames and compares its
 * position, speed and mode with physics worked out by hand. A key goes through the player
 * controller and shows its effect once TickFor has run frames, so a press needs a tick before it
 * can be checked. The numbers rest on the settings SpawnCharacter applies, such as step height 50,
 * walkable angle 50 and jump speed 520. Locations are those of the character's centre, so heights
 * are measured from StandingZ.
 */
#include "CoreMinimal.h"
#include "GameFrameworkTestWorld.h"

#include <gtest/gtest.h>

namespace
{
	class CharacterMovementComponentTest : public FCharacterWorldTest
	{
	protected:
		/** A ramp across the walk from X = 200, rising at Degrees. */
		void SpawnRamp(float Degrees)
		{
			AActor* Actor = World->SpawnActor<AActor>();
			UProceduralMeshComponent* Mesh = CollisionTestActors::AddRoot<UProceduralMeshComponent>(Actor);
			Mesh->SetCollisionProfileName(TEXT("BlockAll"));
			const float Length = 2000.0f;
			// Length is measured along the slope, not the floor: at 30 degrees Rise is about
			// (1732, 0, 1000), which puts the top edge at X 1932 and Z 1000.
			const FVector Rise(FMath::Cos(FMath::DegreesToRadians(Degrees)) * Length, 0.0f, FMath::Sin(FMath::DegreesToRadians(Degrees)) * Length);
			const FVector Start(200.0f, -1000.0f, 0.0f);
			const FVector Across(0.0f, 2000.0f, 0.0f);
			const TArray<FVector> Vertices = {Start, Start + Across, Start + Across + Rise, Start + Rise};
			// Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
			// The closing true asks for collision, without which the character would pass through
			// the ramp.
			Mesh->CreateMeshSection_LinearColor(0, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
		}
	};
}

TEST_F(CharacterMovementComponentTest, WalksWhileWIsHeldAndBrakesToAStopWhenItIsLetGo)
{
	ATestCharacter* Character = SpawnCharacter();
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Press(EKeys::W);
	// At 3000 cm/s^2 the walking speed of 600 cm/s takes 0.2 s to reach, so most of these 54
	// frames run at full speed.
	TickFor(0.9f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_GT(Character->GetActorLocation().X, 100.0f);
	EXPECT_NEAR(Movement->Velocity.Size(), Movement->MaxWalkSpeed, 1.0f);
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.3f);
	EXPECT_NEAR(Character->GetActorLocation().Y, 0.0f, 0.01f);

	Release(EKeys::W);
	const float ReleasedAt = Character->GetActorLocation().X;
	TickFor(0.5f);
	EXPECT_TRUE(Movement->Velocity.IsZero());
	// Friction 8 doubled and 2048 cm/s^2 stop 600 cm/s within about 0.15 s.
	EXPECT_GT(Character->GetActorLocation().X - ReleasedAt, 10.0f);
	// Braking at 16 times the speed plus 2048 cm/s^2 covers about 24 cm from 600 cm/s, so the
	// window of 10 to 50 rules out both an instant stop and a long slide.
	EXPECT_LT(Character->GetActorLocation().X - ReleasedAt, 50.0f);
}

TEST_F(CharacterMovementComponentTest, StepsUpWhatIsLowEnoughAndStopsAtWhatIsNot)
{
	struct FCase
	{
		const char* Name;
		float Height;
		bool bClimbs;
	};
	const FCase Cases[] = {
		{"a kerb", 20.0f, true},
		{"just below the step height", 45.0f, true},
		{"a wall", 80.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The box rests on the floor and spans X 200 to 600. In 0.8 s the walk covers about 420
		// cm, so a character that climbs is still on top when it is checked.
		UBoxComponent* Step = CollisionTestActors::SpawnBox(World, FVector(400.0f, 0.0f, Case.Height * 0.5f), FVector(200.0f, 1000.0f, Case.Height * 0.5f));
		ATestCharacter* Character = SpawnCharacter();
		Press(EKeys::W);
		const float HighestZ = TickFor(0.8f, Character);
		Release(EKeys::W);
		if (Case.bClimbs)
		{
			EXPECT_NEAR(HighestZ, StandingZ + Case.Height, 0.5f);
			EXPECT_GT(Character->GetActorLocation().X, 200.0f);
			EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
		}
		else
		{
			EXPECT_NEAR(HighestZ, StandingZ, 0.5f);
			// The capsule's radius of 34 keeps the centre that far from the wall's face: 200 - 34
			// = 166.
			EXPECT_NEAR(Character->GetActorLocation().X, 200.0f - 34.0f, 0.5f);
		}
		// The cases share one world, so the box and the character must go before the next pair
		// takes the same places.
		Step->GetOwner()->Destroy();
		Character->Destroy();
		TickFor(Frame);
	}
}

TEST_F(CharacterMovementComponentTest, ClimbsAWalkableSlopeAndRefusesASteepOne)
{
	struct FCase
	{
		const char* Name;
		float Degrees;
		bool bClimbs;
	};
	const FCase Cases[] = {
		{"30 degrees", 30.0f, true},
		{"60 degrees, beyond the walkable 50", 60.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// SpawnRamp hands back no actor to destroy, so each case swaps the whole world instead.
		// SetUp also builds a new floor and Player, and the last world is left to the framework's
		// own TearDown.
		TearDown();
		SetUp();
		SpawnRamp(Case.Degrees);
		ATestCharacter* Character = SpawnCharacter();
		Press(EKeys::W);
		TickFor(1.5f);
		const FVector Location = Character->GetActorLocation();
		if (Case.bClimbs)
		{
			// Along the slope at the walking speed's horizontal part: well up the ramp.
			EXPECT_GT(Location.Z, StandingZ + 200.0f);
			EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
		}
		else
		{
			EXPECT_LT(Location.Z, StandingZ + 5.0f);
			EXPECT_LT(Location.X, 200.0f);
		}
	}
}

TEST_F(CharacterMovementComponentTest, FallsUnderGravityAndLandsWalking)
{
	ATestCharacter* Character = SpawnCharacter(FVector(0.0f, 0.0f, 600.0f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->SetMovementMode(MOVE_Falling);
	// The tolerance of 0.5 cm also checks the integration: moving each of the 30 frames by its end
	// velocity would fall 126.6 cm instead.
	TickFor(0.5f);
	// Half of 980 times 0.5 s squared: 122.5 cm.
	EXPECT_NEAR(Character->GetActorLocation().Z, 600.0f - 122.5f, 0.5f);
	EXPECT_NEAR(Movement->Velocity.Z, -490.0f, 0.5f);
	EXPECT_EQ(Character->GetVelocity(), Movement->Velocity);

	// The remaining 387 cm take about 0.52 s from 490 cm/s, so the landing lies well inside this
	// second.
	TickFor(1.0f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.3f);
	EXPECT_EQ(Movement->Velocity.Z, 0.0f);
}

TEST_F(CharacterMovementComponentTest, SpaceBarJumpsOncePerPressAndTheCharacterLands)
{
	ATestCharacter* Character = SpawnCharacter();
	TickFor(0.1f);
	Press(EKeys::SpaceBar);
	TickFor(0.25f);
	// 520 cm/s up against 980 cm/s^2: 99.4 cm after 0.25 s.
	EXPECT_NEAR(Character->GetActorLocation().Z - StandingZ, 99.4f, 2.0f);
	EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());

	// The peak comes 0.53 s after take-off and the landing after 1.06 s. The key stays down for
	// roughly 0.7 s more, long enough for a repeated jump to raise the final height.
	const float HighestZ = TickFor(1.5f, Character);
	EXPECT_NEAR(HighestZ - StandingZ, 520.0f * 520.0f / (2.0f * 980.0f), 2.0f);
	EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround()) << "held, the key does not jump again";
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.3f);
	Release(EKeys::SpaceBar);
}

TEST_F(CharacterMovementComponentTest, FliesWithoutGravityAndBrakesWhenTheKeyIsLetGo)
{
	ATestCharacter* Character = SpawnCharacter(FVector(0.0f, 0.0f, 1000.0f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->SetMovementMode(MOVE_Flying);
	Movement->MaxFlySpeed = 4000.0f;
	Movement->MaxAcceleration = 12000.0f;
	Press(EKeys::W);
	// 4000 cm/s at 12000 cm/s^2 is reached in a third of a second.
	TickFor(1.0f);
	EXPECT_NEAR(Movement->Velocity.Size(), 4000.0f, 1.0f);
	EXPECT_NEAR(Character->GetActorLocation().Z, 1000.0f, 0.01f);

	Release(EKeys::W);
	// The flying deceleration of 6000 cm/s^2 alone stops 4000 cm/s in 0.67 s.
	TickFor(1.0f);
	EXPECT_TRUE(Movement->Velocity.IsZero());
	EXPECT_TRUE(Movement->IsFlying());
	EXPECT_NEAR(Character->GetActorLocation().Z, 1000.0f, 0.01f);
}

TEST_F(CharacterMovementComponentTest, ModesReadBackAtOnceAndNoneStandsStill)
{
	ATestCharacter* Character = SpawnCharacter(FVector(0.0f, 0.0f, 800.0f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->SetMovementMode(MOVE_Flying);
	EXPECT_TRUE(Movement->IsFlying());
	Movement->SetMovementMode(MOVE_Falling);
	EXPECT_EQ(Movement->MovementMode, MOVE_Falling);
	TickFor(0.2f);
	// The fall must have built up speed first, or the zero velocity after MOVE_None would prove
	// nothing.
	ASSERT_LT(Movement->Velocity.Z, 0.0f);

	Movement->SetMovementMode(MOVE_None);
	EXPECT_EQ(Movement->MovementMode, MOVE_None);
	EXPECT_TRUE(Movement->Velocity.IsZero());
	const FVector Before = Character->GetActorLocation();
	Press(EKeys::W);
	TickFor(0.5f);
	EXPECT_EQ(Character->GetActorLocation(), Before) << "no gravity, no walking";
	EXPECT_TRUE(Movement->Velocity.IsZero());
}
