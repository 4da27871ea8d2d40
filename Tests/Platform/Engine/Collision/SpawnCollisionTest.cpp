#include "Engine/World.h"

#include "CollisionTestActors.h"
#include "EngineTestFixture.h"
#include "Engine/ActorSpawnParameters.h"
#include "Engine/HitResult.h"
#include "TestBoxPawn.h"

using namespace CollisionTestActors;

namespace
{
	/** Spawns the box pawn (half extents 200, 100, 50) at Location, turned by Yaw, with Method. */
	ATestBoxPawn* SpawnBoxPawn(UWorld* World, const FVector& Location, ESpawnActorCollisionHandlingMethod Method, float Yaw = 0.0f)
	{
		FActorSpawnParameters Parameters;
		Parameters.SpawnCollisionHandlingOverride = Method;
		return World->SpawnActor<ATestBoxPawn>(Location, FRotator(0.0f, Yaw, 0.0f), Parameters);
	}

	/** Whether the pawn's box overlaps something where it stands: a short sweep down, into the floor and along the wall, starts inside it. */
	bool Overlaps(ATestBoxPawn* Pawn)
	{
		FHitResult Hit;
		Pawn->AddActorWorldOffset(FVector(0.0f, 0.0f, -0.001f), true, &Hit);
		return Hit.bStartPenetrating;
	}
}

class SpawnCollisionTest : public FGameWorldTest
{
};

TEST_F(SpawnCollisionTest, AdjustIfPossibleMovesANewActorOutOfWhatBlocksIt)
{
	//  floor at Z 0; a wall whose face towards the origin is at X = 1000
	SpawnFloor(World, FVector::ZeroVector, 0.0f);
	SpawnBox(World, FVector(1050.0f, 0.0f, 500.0f), FVector(50.0f, 1000.0f, 500.0f));
	struct FCase
	{
		const char* Name;
		FVector Location;
		float Yaw;
		ESpawnActorCollisionHandlingMethod Method;
		FVector Expected;
		/** cm: how far the spot found may lie from Expected. */
		float Tolerance;
		bool bOverlaps;
	};
	const FCase Cases[] = {
		{"clear of everything", FVector(0.0f, 0.0f, 100.0f), 0.0f, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, FVector(0.0f, 0.0f, 100.0f), 0.0f, false},
		{"30 cm into the floor", FVector(0.0f, 0.0f, 20.0f), 0.0f, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, FVector(0.0f, 0.0f, 50.0f), 0.5f, false},
		{"50 cm into the wall", FVector(850.0f, 0.0f, 300.0f), 0.0f, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, FVector(800.0f, 0.0f, 300.0f), 0.5f, false},
		// Turned across the wall, its 100 cm side faces it.
		{"turned, 50 cm into the wall", FVector(950.0f, 0.0f, 300.0f), 90.0f, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, FVector(900.0f, 0.0f, 300.0f), 0.5f, false},
		{"always spawn stays inside", FVector(850.0f, 0.0f, 300.0f), 0.0f, ESpawnActorCollisionHandlingMethod::AlwaysSpawn, FVector(850.0f, 0.0f, 300.0f), 0.0f, true},
		{"undefined stays inside", FVector(0.0f, 0.0f, 20.0f), 0.0f, ESpawnActorCollisionHandlingMethod::Undefined, FVector(0.0f, 0.0f, 20.0f), 0.0f, true},
	};
	for (const FCase& Case : Cases)
	{
		ATestBoxPawn* const Pawn = SpawnBoxPawn(World, Case.Location, Case.Method, Case.Yaw);
		ASSERT_NE(Pawn, nullptr) << Case.Name;
		EXPECT_LE(FVector::Dist(Pawn->GetActorLocation(), Case.Expected), Case.Tolerance) << Case.Name;
		EXPECT_NEAR(Pawn->GetActorRotation().Yaw, Case.Yaw, 1e-3f) << Case.Name;
		EXPECT_EQ(Overlaps(Pawn), Case.bOverlaps) << Case.Name;
		Pawn->Destroy();
	}
}

TEST_F(SpawnCollisionTest, AdjustIfPossibleStillSpawnsWhereNoSpotIsFree)
{
	// Deep inside a block much larger than the box, no nudge gets it out.
	SpawnBox(World, FVector::ZeroVector, FVector(5000.0f));
	ATestBoxPawn* const Pawn = SpawnBoxPawn(World, FVector(10.0f, 20.0f, 30.0f), ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(10.0f, 20.0f, 30.0f));

	// What does not block the box does not move it.
	SpawnBox(World, FVector(0.0f, 20000.0f, 0.0f), FVector(500.0f), TEXT("NoCollision"));
	ATestBoxPawn* const Clear = SpawnBoxPawn(World, FVector(0.0f, 20000.0f, 0.0f), ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
	ASSERT_NE(Clear, nullptr);
	EXPECT_EQ(Clear->GetActorLocation(), FVector(0.0f, 20000.0f, 0.0f));
}
