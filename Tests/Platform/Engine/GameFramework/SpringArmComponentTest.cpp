#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Collision/CollisionTestActors.h"
#include "EngineTestFixture.h"
#include "GameFramework/SpringArmComponent.h"

#include <gtest/gtest.h>

namespace
{
	class SpringArmComponentTest : public FGameWorldTest
	{
	protected:
		/** An actor at (100, 0, 0) facing +Y, with an arm of 400 cm raised 100 cm at its end, and a camera attached to the arm without a socket name. */
		void SetUp() override
		{
			FGameWorldTest::SetUp();
			Owner = Spawn<AActor>(FVector(100.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f));
			USceneComponent* Root = CollisionTestActors::AddRoot<USceneComponent>(Owner);
			Owner->SetActorLocationAndRotation(FVector(100.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f));
			Arm = NewObject<USpringArmComponent>(Owner);
			Arm->SetupAttachment(Root);
			Arm->TargetArmLength = 400.0f;
			Arm->SocketOffset = FVector(0.0f, 0.0f, 100.0f);
			Arm->RegisterComponent();
			Camera = NewObject<UCameraComponent>(Owner);
			Camera->SetupAttachment(Arm);
			Camera->RegisterComponent();
		}

		AActor* Owner = nullptr;
		USpringArmComponent* Arm = nullptr;
		UCameraComponent* Camera = nullptr;
	};
}

TEST_F(SpringArmComponentTest, TheCameraSitsAtTheArmsEndAndFollowsTheOwner)
{
	// 400 cm behind the owner (it faces +Y), then 100 cm up in the arm's frame.
	EXPECT_TRUE(Camera->GetComponentLocation().Equals(FVector(100.0f, -400.0f, 100.0f), 1e-2f));
	EXPECT_NEAR(Camera->GetComponentRotation().Yaw, 90.0f, 1e-3f);

	Owner->SetActorLocation(FVector(100.0f, 1000.0f, 0.0f));
	EXPECT_TRUE(Camera->GetComponentLocation().Equals(FVector(100.0f, 600.0f, 100.0f), 1e-2f));

	// Without inherited pitch the boom stays level when the owner tilts.
	Arm->bInheritPitch = false;
	Owner->SetActorRotation(FRotator(30.0f, 90.0f, 0.0f));
	EXPECT_TRUE(Camera->GetComponentLocation().Equals(FVector(100.0f, 600.0f, 100.0f), 1e-2f));
	EXPECT_NEAR(Camera->GetComponentRotation().Pitch, 0.0f, 1e-3f);
}

TEST_F(SpringArmComponentTest, SomethingBetweenPullsTheEndIn)
{
	// A wall across the arm 200 cm behind the owner.
	CollisionTestActors::SpawnBox(World, FVector(100.0f, -200.0f, 0.0f), FVector(500.0f, 10.0f, 500.0f));
	TickWorld(1.0f / 60.0f);
	EXPECT_TRUE(Arm->IsCollisionFixApplied());
	// The probe's 12 cm sphere stops at the wall's near face, at Y = -190.
	EXPECT_NEAR(Camera->GetComponentLocation().Y, -190.0f + 12.0f, 0.1f);
	EXPECT_GT(Camera->GetComponentLocation().Z, 0.0f);
}

TEST_F(SpringArmComponentTest, WithLagTheEndCatchesUpOverFrames)
{
	Arm->bEnableCameraLag = true;
	Arm->CameraLagSpeed = 7.0f;
	TickWorld(1.0f / 60.0f);
	Owner->SetActorLocation(FVector(100.0f, 1000.0f, 0.0f));
	TickWorld(1.0f / 60.0f);
	const float AfterOneFrame = Camera->GetComponentLocation().Y;
	EXPECT_GT(AfterOneFrame, -400.0f);
	EXPECT_LT(AfterOneFrame, 600.0f - 100.0f);
	TickWorld(1.0f / 60.0f, 180);
	EXPECT_NEAR(Camera->GetComponentLocation().Y, 600.0f, 0.5f);
}
