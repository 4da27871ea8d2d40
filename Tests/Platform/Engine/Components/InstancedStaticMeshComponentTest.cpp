/*
 * Checks how instances are stored and indexed by running one sequence of adds, reads and removals
 * on both instanced mesh classes. The owner is moved and turned, so component space and world
 * space give different numbers and a mix-up between them shows. Later steps depend on the indices
 * left by earlier ones.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "EngineTestFixture.h"
#include "TestLifecycleActor.h"

namespace
{
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

class InstancedStaticMeshComponentTest : public FGameWorldTest
{
};

TEST_F(InstancedStaticMeshComponentTest, InstancesLiveInComponentSpace)
{
	// Both instanced classes behave the same.
	for (UClass* Class : {UInstancedStaticMeshComponent::StaticClass(), UHierarchicalInstancedStaticMeshComponent::StaticClass()})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Class->GetName()));
		ATestLifecycleActor* Owner = Spawn<ATestLifecycleActor>(FVector(1000, 0, 0), FRotator(0, 90, 0));
		// Created through the base class pointer but as the class under test, so both run the same
		// calls.
		UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Owner, Class);
		Instances->SetupAttachment(Owner->Root);
		Instances->RegisterComponent();

		// With false the new indices are not returned, though the instances are added; the next
		// call therefore returns index 2.
		const TArray<int32> None = Instances->AddInstances({FTransform(FVector(100, 0, 0)), FTransform(FVector(200, 0, 0))}, false);
		EXPECT_EQ(None.Num(), 0);
		const TArray<int32> Indices = Instances->AddInstances({FTransform(FVector(300, 0, 0))}, true);
		EXPECT_EQ(Indices, (TArray<int32>{2}));
		EXPECT_EQ(Instances->GetInstanceCount(), 3);

		FTransform Transform;
		ASSERT_TRUE(Instances->GetInstanceTransform(0, Transform));
		ExpectVectorNear(Transform.GetLocation(), FVector(100, 0, 0), 1e-3f);
		ASSERT_TRUE(Instances->GetInstanceTransform(0, Transform, true));
		// The owner's yaw of 90 turns local +X into world +Y, so (100, 0, 0) becomes (1000, 0, 0)
		// + (0, 100, 0).
		ExpectVectorNear(Transform.GetLocation(), FVector(1000, 100, 0), 1e-3f);
		EXPECT_FALSE(Instances->GetInstanceTransform(3, Transform));
		EXPECT_FALSE(Instances->GetInstanceTransform(-1, Transform));

		// A world-space instance is stored relative to the component.
		EXPECT_EQ(Instances->AddInstance(FTransform(FVector(1000, 400, 0)), true), 3);
		// The reverse of the above: (1000, 400, 0) less the owner's location is (0, 400, 0), and
		// turned back it is (400, 0, 0).
		ASSERT_TRUE(Instances->GetInstanceTransform(3, Transform));
		ExpectVectorNear(Transform.GetLocation(), FVector(400, 0, 0), 1e-3f);

		// Removal moves later instances down by one.
		EXPECT_TRUE(Instances->RemoveInstance(1));
		// An index past the end is refused and changes nothing, so 4 - 1 = 3 instances remain.
		EXPECT_FALSE(Instances->RemoveInstance(7));
		EXPECT_EQ(Instances->GetInstanceCount(), 3);
		ASSERT_TRUE(Instances->GetInstanceTransform(1, Transform));
		ExpectVectorNear(Transform.GetLocation(), FVector(300, 0, 0), 1e-3f);

		Instances->SetCullDistances(800, 1000);
		EXPECT_EQ(Instances->InstanceStartCullDistance, 800);
		EXPECT_EQ(Instances->InstanceEndCullDistance, 1000);
		Instances->ClearInstances();
		EXPECT_EQ(Instances->GetInstanceCount(), 0);
	}
}
