#pragma once

// A game world with a wide floor at Z 0 and a player playing a test character on it: what the
// game framework's suites walk, jump and press keys in.

#include "Collision/CollisionTestActors.h"
#include "Components/CapsuleComponent.h"
#include "EngineTestFixture.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "TestCharacter.h"

class FCharacterWorldTest : public FGameWorldTest
{
protected:
	/** The engine loop's usual frame. */
	static constexpr float Frame = 1.0f / 60.0f;
	/** Where a standing character's centre is: half height 88 plus the 2.15 cm it floats. */
	static constexpr float StandingZ = 90.15f;

	void SetUp() override
	{
		FGameWorldTest::SetUp();
		AActor* Floor = World->SpawnActor<AActor>();
		UProceduralMeshComponent* Mesh = CollisionTestActors::AddRoot<UProceduralMeshComponent>(Floor);
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		CollisionTestActors::MakeFlatSection(Mesh, 0.0f, 20000.0f);
		Player = World->SpawnActor<APlayerController>();
	}

	/** A character at Location with the example game's movement settings, possessed by Player. */
	ATestCharacter* SpawnCharacter(const FVector& Location = FVector(0.0f, 0.0f, StandingZ))
	{
		ATestCharacter* Character = Spawn<ATestCharacter>(Location);
		UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
		Movement->MaxAcceleration = 3000.0f;
		Movement->MaxStepHeight = 50.0f;
		Movement->SetWalkableFloorAngle(50.0f);
		Movement->JumpZVelocity = 520.0f;
		Movement->AirControl = 0.4f;
		Movement->BrakingDecelerationFlying = 6000.0f;
		Player->Possess(Character);
		return Character;
	}

	void Press(const FKey& Key) { Player->InputKey(Key, IE_Pressed, 1.0f, false); }
	void Release(const FKey& Key) { Player->InputKey(Key, IE_Released, 0.0f, false); }

	/** Ticks for Seconds of frames; the highest Z the actor reached meanwhile. */
	float TickFor(float Seconds, const AActor* Watched = nullptr)
	{
		float HighestZ = Watched ? Watched->GetActorLocation().Z : 0.0f;
		for (int32 Frames = FMath::RoundToInt(Seconds / Frame); Frames > 0; --Frames)
		{
			World->Tick(Frame);
			if (Watched)
			{
				HighestZ = FMath::Max(HighestZ, Watched->GetActorLocation().Z);
			}
		}
		return HighestZ;
	}

	APlayerController* Player = nullptr;
};
