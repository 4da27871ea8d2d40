/*
 * Exercises an actor's transform, component list and switches in a live game world that the
 * fixture makes anew for each test. Actors are spawned into it, changed through their public calls
 * and read back through getters. Play has begun before the first spawn, so effects of registration
 * and begin-play are expected at once, with no frame run in between.
 */
#include "GameFramework/Actor.h"

#include "Components/BoxComponent.h"
#include "Components/SplineComponent.h"
#include "EngineTestFixture.h"
#include "TestLifecycleActor.h"
#include "TestSplineActor.h"

namespace
{
	// The tolerance is absolute and inclusive, so 0.0f asks for exact equality; checking axis by
	// axis lets a failure name the axis that is off.
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

class ActorTest : public FGameWorldTest
{
};

TEST_F(ActorTest, TransformGoesThroughTheRoot)
{
	ATestLifecycleActor* Actor = Spawn<ATestLifecycleActor>();
	EXPECT_TRUE(Actor->SetActorLocationAndRotation(FVector(10, 20, 30), FRotator(0, 90, 0)));
	// A yaw of 90 degrees turns +X onto +Y and +Y onto -X and leaves up alone; the tolerance
	// absorbs rounding.
	ExpectVectorNear(Actor->GetActorForwardVector(), FVector(0, 1, 0), 1e-5f);
	ExpectVectorNear(Actor->GetActorRightVector(), FVector(-1, 0, 0), 1e-5f);
	ExpectVectorNear(Actor->GetActorUpVector(), FVector(0, 0, 1), 1e-5f);
	Actor->AddActorWorldOffset(FVector(0, 0, 5));
	ExpectVectorNear(Actor->GetActorLocation(), FVector(10, 20, 35), 1e-4f);
	EXPECT_TRUE(Actor->SetActorTransform(FTransform(FRotator(0, 0, 0), FVector(1, 1, 1), FVector(3, 3, 3))));
	ExpectVectorNear(Actor->GetActorScale3D(), FVector(3, 3, 3), 1e-5f);
	// The rotation is already the identity here, so success does not require that anything
	// changes.
	EXPECT_TRUE(Actor->SetActorRotation(FQuat::Identity));

	// Without a root the actor stands at the identity and cannot move.
	Actor->Root->DestroyComponent();
	EXPECT_FALSE(Actor->SetActorLocation(FVector(5, 5, 5)));
	EXPECT_FALSE(Actor->SetActorRotation(FRotator(0, 10, 0)));
	// Exactly zero: neither the last location (1, 1, 1) nor the refused (5, 5, 5) may show
	// through.
	ExpectVectorNear(Actor->GetActorLocation(), FVector::ZeroVector, 0.0f);
	EXPECT_TRUE(Actor->GetActorTransform().Equals(FTransform::Identity));
}

TEST_F(ActorTest, ComponentsInTheOrderTheyWereMade)
{
	ATestSplineActor* Actor = Spawn<ATestSplineActor>();
	UBoxComponent* First = NewObject<UBoxComponent>(Actor);
	UBoxComponent* Second = NewObject<UBoxComponent>(Actor);
	EXPECT_EQ(First->GetOwner(), Actor);
	EXPECT_EQ(Actor->GetOwnedComponents(), (TArray<UActorComponent*>{Actor->Spline, First, Second}));

	TArray<UPrimitiveComponent*> Primitives;
	Actor->GetComponents(Primitives);
	EXPECT_EQ(Primitives, (TArray<UPrimitiveComponent*>{Actor->Spline, First, Second}));
	// Two boxes match; the one made first wins.
	EXPECT_EQ(Actor->FindComponentByClass<UBoxComponent>(), First);
	EXPECT_EQ(Actor->FindComponentByClass<USplineComponent>(), Actor->Spline);
	EXPECT_EQ(Actor->FindComponentByClass(nullptr), nullptr);

	// New components wait for RegisterComponent; one registered in play begins play at once.
	EXPECT_FALSE(First->IsRegistered());
	// The world is reachable through the owner, even before registration.
	EXPECT_EQ(First->GetWorld(), World);
	First->RegisterComponent();
	EXPECT_TRUE(First->IsRegistered());
	EXPECT_TRUE(First->HasBegunPlay());
	First->UnregisterComponent();
	EXPECT_FALSE(First->IsRegistered());

	// The root must be one of the actor's own components.
	ATestSplineActor* Other = Spawn<ATestSplineActor>();
	EXPECT_FALSE(Actor->SetRootComponent(Other->Spline));
	EXPECT_EQ(Actor->GetRootComponent(), Actor->Spline);
}

TEST_F(ActorTest, OwnershipTickVisibilityAndCollisionSwitches)
{
	ATestLifecycleActor* Parent = Spawn<ATestLifecycleActor>();
	ATestLifecycleActor* Child = Spawn<ATestLifecycleActor>();
	Child->SetOwner(Parent);
	EXPECT_EQ(Child->GetOwner(), Parent);
	// An owner chain never loops back.
	Parent->SetOwner(Child);
	// Parent already owns Child, so accepting the call would close a loop; it is ignored and the
	// owner stays null.
	EXPECT_EQ(Parent->GetOwner(), nullptr);

	EXPECT_TRUE(Child->IsActorTickEnabled());
	Child->SetActorTickEnabled(false);
	EXPECT_FALSE(Child->IsActorTickEnabled());
	// An actor that can never tick never has tick enabled.
	ATestSplineActor* Still = Spawn<ATestSplineActor>();
	Still->SetActorTickEnabled(true);
	EXPECT_FALSE(Still->IsActorTickEnabled());

	Child->SetActorHiddenInGame(true);
	EXPECT_TRUE(Child->IsHidden());
	Child->SetActorEnableCollision(false);
	EXPECT_FALSE(Child->GetActorEnableCollision());

	EXPECT_EQ(Child->GetLocalRole(), ROLE_Authority);
	Child->SetRole(ROLE_SimulatedProxy);
	EXPECT_FALSE(Child->HasAuthority());
}
