/*
 * Checks how scene components combine transforms with their parents, and what attaching, detaching
 * and destroying do to parent links, child lists and the actor's component list. Each test starts
 * from a fresh actor that is moved, turned and scaled, so a skipped parent transform shows up in
 * the numbers. Components come from one helper that registers them unattached, and each test then
 * attaches them under the rule it checks. Expected transforms are worked out by composing child
 * with parent or by hand.
 */
#include "Components/SceneComponent.h"

#include "EngineTestFixture.h"
#include "TestLifecycleActor.h"

namespace
{
	// Tolerance covers location and scale only; rotation has its own fixed limit of 1e-4, as its
	// quaternion parts never exceed 1.
	void ExpectTransformNear(const FTransform& Actual, const FTransform& Expected, float Tolerance)
	{
		const FVector ActualLocation = Actual.GetLocation(), ExpectedLocation = Expected.GetLocation();
		const FVector ActualScale = Actual.GetScale3D(), ExpectedScale = Expected.GetScale3D();
		EXPECT_NEAR(ActualLocation.X, ExpectedLocation.X, Tolerance);
		EXPECT_NEAR(ActualLocation.Y, ExpectedLocation.Y, Tolerance);
		EXPECT_NEAR(ActualLocation.Z, ExpectedLocation.Z, Tolerance);
		EXPECT_NEAR(ActualScale.X, ExpectedScale.X, Tolerance);
		EXPECT_NEAR(ActualScale.Y, ExpectedScale.Y, Tolerance);
		EXPECT_NEAR(ActualScale.Z, ExpectedScale.Z, Tolerance);
		EXPECT_TRUE(Actual.GetRotation().Equals(Expected.GetRotation(), 1e-4f));
	}
}

class SceneComponentTest : public FGameWorldTest
{
protected:
	// The base fixture is set up first because spawning needs what it prepares. The scale is set
	// after the spawn, which takes only a location and a rotation.
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		Owner = Spawn<ATestLifecycleActor>(FVector(100, 0, 0), FRotator(0, 90, 0));
		Owner->SetActorScale3D(FVector(2, 2, 2));
	}

	// The component has no parent yet, so World is also its relative transform. KeepRelative in
	// AttachmentRules depends on that.
	USceneComponent* MakeComponent(const FTransform& World)
	{
		USceneComponent* Component = NewObject<USceneComponent>(Owner);
		Component->SetWorldTransform(World);
		Component->RegisterComponent();
		return Component;
	}

	ATestLifecycleActor* Owner = nullptr;
};

TEST_F(SceneComponentTest, AttachmentRules)
{
	const FTransform ParentWorld = Owner->GetActorTransform();
	const FTransform ChildWorld(FRotator(0, 30, 0), FVector(0, 100, 50), FVector(1, 1, 1));
	struct FCase
	{
		const char* Name;
		FAttachmentTransformRules Rules;
		FTransform ExpectedWorld;
	};
	// For KeepRelative, the child's (0, 100, 50) is doubled to (0, 200, 100), turned by 90 degrees
	// to (-200, 0, 100) and moved to (-100, 0, 100), with yaw 120 and scale 2.
	const FCase Cases[] = {
		// Relative values stay: the old world transform, now read relative to the parent.
		{"KeepRelative", FAttachmentTransformRules::KeepRelativeTransform, ChildWorld * ParentWorld},
		{"KeepWorld", FAttachmentTransformRules::KeepWorldTransform, ChildWorld},
		{"SnapNoScale", FAttachmentTransformRules::SnapToTargetNotIncludingScale, FTransform(ParentWorld.GetRotation(), ParentWorld.GetLocation(), FVector(1, 1, 1))},
		{"SnapWithScale", FAttachmentTransformRules::SnapToTargetIncludingScale, ParentWorld},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Children of earlier cases stay attached to the root, so each case needs a new one and
		// looks for it with Contains.
		USceneComponent* Child = MakeComponent(ChildWorld);
		ASSERT_TRUE(Child->AttachToComponent(Owner->Root, Case.Rules));
		EXPECT_EQ(Child->GetAttachParent(), Owner->Root);
		EXPECT_TRUE(Owner->Root->GetAttachChildren().Contains(Child));
		ExpectTransformNear(Child->GetComponentTransform(), Case.ExpectedWorld, 1e-3f);
	}
}

TEST_F(SceneComponentTest, ChildrenFollowTheirParent)
{
	USceneComponent* Child = NewObject<USceneComponent>(Owner);
	Child->SetupAttachment(Owner->Root);
	Child->SetRelativeLocation(FVector(10, 0, 0));
	Child->RegisterComponent();
	// Parent at (100, 0, 0), yaw 90, scale 2: local +X runs along world +Y, doubled.
	ExpectTransformNear(Child->GetComponentTransform(), FTransform(FRotator(0, 90, 0), FVector(100, 20, 0), FVector(2, 2, 2)), 1e-3f);

	// Only the parent moves; the child's offset of (0, 20, 0) is carried along to (0, 20, 500).
	Owner->SetActorLocation(FVector(0, 0, 500));
	EXPECT_NEAR(Child->GetComponentLocation().Z, 500.0f, 1e-3f);
	EXPECT_NEAR(Child->GetComponentLocation().Y, 20.0f, 1e-3f);

	// A world placement under a parent stores the matching relative transform.
	Child->SetWorldLocation(FVector(0, 0, 0));
	// The parent stands at Z 500 with scale 2, so world Z 0 is (0 - 500) / 2 = -250 in relative
	// terms.
	EXPECT_NEAR(Child->GetRelativeLocation().Z, -250.0f, 1e-3f);

	// SetupAttachment only works before registration; AttachToComponent refuses loops.
	USceneComponent* Other = MakeComponent(FTransform::Identity);
	Other->SetupAttachment(Child);
	EXPECT_EQ(Other->GetAttachParent(), nullptr);
	// Child hangs below the root, so this would close a loop; the next line tries the shortest
	// loop, a component under itself.
	EXPECT_FALSE(Owner->Root->AttachToComponent(Child, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(Child->AttachToComponent(Child, FAttachmentTransformRules::KeepWorldTransform));

	Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Child->GetAttachParent(), nullptr);
	EXPECT_FALSE(Owner->Root->GetAttachChildren().Contains(Child));
	// Had the relative value been kept instead, Z would now be -250.
	EXPECT_NEAR(Child->GetComponentLocation().Z, 0.0f, 1e-3f);
}

TEST_F(SceneComponentTest, DestroyingAParentDetachesOrPromotesItsChildren)
{
	for (bool bPromote : {false, true})
	{
		SCOPED_TRACE(bPromote ? "promote" : "detach");
		USceneComponent* Middle = MakeComponent(FTransform(FVector(0, 0, 100)));
		Middle->AttachToComponent(Owner->Root, FAttachmentTransformRules::KeepWorldTransform);
		USceneComponent* Leaf = MakeComponent(FTransform(FVector(0, 0, 200)));
		Leaf->AttachToComponent(Middle, FAttachmentTransformRules::KeepWorldTransform);

		Middle->DestroyComponent(bPromote);
		EXPECT_TRUE(Middle->IsPendingKill());
		EXPECT_FALSE(Middle->IsRegistered());
		EXPECT_FALSE(Owner->GetOwnedComponents().Contains(Middle));
		EXPECT_FALSE(Owner->Root->GetAttachChildren().Contains(Middle));
		// Promoting hands Leaf to Middle's own parent, while plain destruction leaves it without
		// one. Its world height stays 200 both ways, so the relative transform has to be
		// rewritten.
		EXPECT_EQ(Leaf->GetAttachParent(), bPromote ? Owner->Root : nullptr);
		EXPECT_NEAR(Leaf->GetComponentLocation().Z, 200.0f, 1e-3f);
	}
}

TEST_F(SceneComponentTest, DestroyingTheRootEmptiesTheActorsRootSlot)
{
	// The pointer is kept locally because the test goes on using the component after the actor's
	// root slot is empty.
	USceneComponent* Root = Owner->Root;
	Root->DestroyComponent();
	EXPECT_EQ(Owner->GetRootComponent(), nullptr);
	EXPECT_EQ(Root->GetOwner(), Owner);
	// A second destroy does nothing.
	Root->DestroyComponent();
	EXPECT_TRUE(Root->IsBeingDestroyed());
}

TEST_F(SceneComponentTest, ChildrenAndComponentsKeepTheirOrderThroughDetachAndDestroy)
{
	USceneComponent* Made[5];
	for (USceneComponent*& Component : Made)
	{
		Component = MakeComponent(FTransform::Identity);
		Component->AttachToComponent(Owner->Root, FAttachmentTransformRules::KeepWorldTransform);
	}
	// Out of the middle, then back in: it goes last; a re-attach to the same parent also moves it last.
	Made[1]->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Made[3]->DestroyComponent();
	EXPECT_EQ(Owner->Root->GetAttachChildren(), (TArray<USceneComponent*>{Made[0], Made[2], Made[4]}));
	Made[1]->AttachToComponent(Owner->Root, FAttachmentTransformRules::KeepWorldTransform);
	Made[0]->AttachToComponent(Owner->Root, FAttachmentTransformRules::KeepWorldTransform);
	// The extra parentheses around the list keep its commas from splitting the macro's arguments.
	EXPECT_EQ(Owner->Root->GetAttachChildren(), (TArray<USceneComponent*>{Made[2], Made[4], Made[1], Made[0]}));
	// The actor's list keeps the order the components were made in.
	const TArray<UActorComponent*> Owned = Owner->GetOwnedComponents();
	ASSERT_EQ(Owned.Num(), 5);
	// Entry 0 was there before the test made its own components, so the comparison starts at 1.
	// Made[1] keeps its place here although it moved in the child list.
	EXPECT_EQ(TArray<UActorComponent*>(Owned.GetData() + 1, 4), (TArray<UActorComponent*>{Made[0], Made[1], Made[2], Made[4]}));

	// Many children leaving in turn (the slots close up as they go) leave the rest in order.
	TArray<USceneComponent*> Many;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Many.Add(MakeComponent(FTransform::Identity));
		Many.Last()->AttachToComponent(Made[2], FAttachmentTransformRules::KeepWorldTransform);
	}
	TArray<USceneComponent*> Kept;
	for (int32 Index = 0; Index < Many.Num(); ++Index)
	{
		// Indices 0, 3, ... 39 stay, which is 14 of 40. Many is a separate list, so destroying a
		// child doesn't shift the index.
		if (Index % 3 == 0)
		{
			Kept.Add(Many[Index]);
		}
		else
		{
			Many[Index]->DestroyComponent();
		}
	}
	EXPECT_EQ(Made[2]->GetAttachChildren(), Kept);
}
