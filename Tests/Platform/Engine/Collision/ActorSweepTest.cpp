#include "GameFramework/Actor.h"

#include "CollisionTestActors.h"
#include "Engine/HitResult.h"
#include "EngineTestFixture.h"

using namespace CollisionTestActors;

// Sweeps stop at most this far (cm) before the touch.
static constexpr float SweepTolerance = 0.01f;

class ActorSweepTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		// A wall whose face towards the origin is at X = 1000.
		Wall = SpawnBox(World, FVector(1050.0f, 0.0f, 0.0f), FVector(50.0f, 1000.0f, 1000.0f));
	}

	UBoxComponent* Wall = nullptr;
};

TEST_F(ActorSweepTest, ABoxSweptByAddActorWorldOffsetStopsAtAWall)
{
	//  box (half 40) at X=0 --- moves +2000 ---> | wall face at X = 1000
	UBoxComponent* Box = SpawnBox(World, FVector::ZeroVector, FVector(40.0f), TEXT("BlockAllDynamic"));
	AActor* Mover = Box->GetOwner();
	FHitResult Hit;
	Mover->AddActorWorldOffset(FVector(2000.0f, 0.0f, 0.0f), true, &Hit);
	ASSERT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_NEAR(Mover->GetActorLocation().X, 960.0f, SweepTolerance);
	EXPECT_NEAR(Hit.Location.X, Mover->GetActorLocation().X, 1e-4f);
	EXPECT_NEAR(Hit.Time, 960.0f / 2000.0f, SweepTolerance / 2000.0f);
	EXPECT_NEAR(Hit.ImpactPoint.X, 1000.0f, SweepTolerance);
	EXPECT_NEAR(Hit.Normal.X, -1.0f, 1e-4f);
	EXPECT_NEAR(Hit.ImpactNormal.X, -1.0f, 1e-4f);
	EXPECT_EQ(Hit.GetActor(), Wall->GetOwner());
	EXPECT_EQ(Hit.GetComponent(), Wall);

	// The body went along: a trace finds the box where it stopped.
	FHitResult Trace;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Trace, FVector(960.0f, 0.0f, 500.0f), FVector(960.0f, 0.0f, -500.0f), ECC_Visibility));
	EXPECT_EQ(Trace.GetComponent(), Box);

	// Moving away from the wall is free; the hit says so.
	Mover->AddActorWorldOffset(FVector(-500.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.Time, 1.0f);
	EXPECT_NEAR(Mover->GetActorLocation().X, 460.0f, SweepTolerance);
}

TEST_F(ActorSweepTest, TheSweptShapeIsTheRotatedRoot)
{
	// Turned by 45 degrees, the box's corner leads: it stops 40 * sqrt(2) before the face.
	UBoxComponent* Box = SpawnBox(World, FVector::ZeroVector, FVector(40.0f), TEXT("BlockAllDynamic"), FRotator(0.0f, 45.0f, 0.0f));
	FHitResult Hit;
	ASSERT_TRUE(Box->GetOwner()->SetActorLocation(FVector(2000.0f, 0.0f, 0.0f), true, &Hit));
	ASSERT_TRUE(Hit.bBlockingHit);
	EXPECT_NEAR(Box->GetComponentLocation().X, 1000.0f - 40.0f * FMath::Sqrt(2.0f), SweepTolerance);
	// At a corner the normal leans towards the shape's centre, but points back along the move.
	EXPECT_LT(Hit.Normal.X, -0.5f);
}

TEST_F(ActorSweepTest, MovesThatDoNotSweep)
{
	struct FCase
	{
		const char* Name;
		bool bSweep;
		FName Profile;
		bool bActorCollision;
		float ExpectedX;
	};
	const FCase Cases[] = {
		{"no sweep asked", false, TEXT("BlockAllDynamic"), true, 2000.0f},
		{"root without collision", true, TEXT("NoCollision"), true, 2000.0f},
		{"actor collision off", true, TEXT("BlockAllDynamic"), false, 2000.0f},
		{"sweeping", true, TEXT("BlockAllDynamic"), true, 960.0f},
	};
	for (const FCase& Case : Cases)
	{
		UBoxComponent* Box = SpawnBox(World, FVector::ZeroVector, FVector(40.0f), Case.Profile);
		Box->GetOwner()->SetActorEnableCollision(Case.bActorCollision);
		FHitResult Hit;
		Box->GetOwner()->AddActorWorldOffset(FVector(2000.0f, 0.0f, 0.0f), Case.bSweep, &Hit);
		EXPECT_NEAR(Box->GetComponentLocation().X, Case.ExpectedX, SweepTolerance) << Case.Name;
		EXPECT_EQ(Hit.bBlockingHit, Case.ExpectedX < 2000.0f) << Case.Name;
		Box->GetOwner()->Destroy();
	}

	// A scene root never sweeps, and an actor's own components never block it.
	AActor* Actor = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Root = AddRoot<USceneComponent>(Actor);
	UBoxComponent* Child = NewObject<UBoxComponent>(Actor);
	Child->SetupAttachment(Root);
	Child->RegisterComponent();
	FHitResult Hit;
	Actor->AddActorWorldOffset(FVector(2000.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_NEAR(Actor->GetActorLocation().X, 2000.0f, 1e-3f);
	EXPECT_FALSE(Hit.bBlockingHit);
}

TEST_F(ActorSweepTest, AStartInsideBlocksUnlessTheMoveLeaves)
{
	// The box overlaps the wall's face by 10 cm.
	UBoxComponent* Box = SpawnBox(World, FVector(970.0f, 0.0f, 0.0f), FVector(40.0f), TEXT("BlockAllDynamic"));
	AActor* Mover = Box->GetOwner();
	FHitResult Hit;
	Mover->AddActorWorldOffset(FVector(100.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0f);
	EXPECT_NEAR(Mover->GetActorLocation().X, 970.0f, 1e-3f);

	Mover->AddActorWorldOffset(FVector(-100.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_NEAR(Mover->GetActorLocation().X, 870.0f, 1e-3f);
}

TEST_F(ActorSweepTest, APawnCapsuleSweepsAsACapsule)
{
	// A capsule of radius 30: its side reaches the wall at X = 970, whatever its half height.
	UCapsuleComponent* Capsule = SpawnPawnCapsule(World, FVector::ZeroVector, 30.0f, 90.0f);
	FHitResult Hit;
	Capsule->GetOwner()->AddActorWorldOffset(FVector(2000.0f, 0.0f, 0.0f), true, &Hit);
	ASSERT_TRUE(Hit.bBlockingHit);
	EXPECT_NEAR(Capsule->GetComponentLocation().X, 970.0f, SweepTolerance);
	EXPECT_NEAR(Hit.Normal.X, -1.0f, 1e-3f);

	// Falling onto a floor: the cap's tip stops on it.
	SpawnFloor(World, FVector(900.0f, 0.0f, 0.0f), -500.0f);
	Capsule->GetOwner()->AddActorWorldOffset(FVector(0.0f, 0.0f, -1000.0f), true, &Hit);
	ASSERT_TRUE(Hit.bBlockingHit);
	EXPECT_NEAR(Capsule->GetComponentLocation().Z, -410.0f, SweepTolerance);
	EXPECT_NEAR(Hit.ImpactNormal.Z, 1.0f, 1e-3f);
	EXPECT_NEAR(Hit.ImpactPoint.Z, -500.0f, SweepTolerance);
}
