/*
 * Builds small scenes in a game world and probes them with line traces, checking heights, the
 * component hit and the number of bodies the collision world holds. Most tests place floors, boxes
 * or capsules with the shared spawn helpers, change something, then drop a vertical trace and
 * compare the impact height, so stacked shapes at distinct heights show which body answered.
 * Channel traces go straight to the world, while object-type traces mostly run through one fixture
 * helper that turns a miss into a sentinel height. Expected heights are sums of actor location,
 * component offset and shape size, so moving a scene means recomputing them.
 */
#include "Engine/World.h"

#include "CollisionQueryParams.h"
#include "CollisionTestActors.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"

using namespace CollisionTestActors;

class WorldCollisionTest : public FGameWorldTest
{
protected:
	/** A downward trace at (X, Y) by object type; the impact height, or a value far below everything on a miss. */
	float GroundAt(float X, float Y, const FCollisionObjectQueryParams& Types = FCollisionObjectQueryParams(ECC_WorldStatic), const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const
	{
		// The trace starts at Z = 100000 and ends at -100000, so with several bodies under one (X,
		// Y) the highest one that matches Types and is not ignored in Params gives the result.
		FHitResult Hit;
		return World->LineTraceSingleByObjectType(Hit, FVector(X, Y, 100000.0f), FVector(X, Y, -100000.0f), Types, Params) ? Hit.ImpactPoint.Z : NoHit;
	}

	// Lies far below the lowest point a trace can reach, so no real impact height equals it. It is
	// returned unchanged, which lets tests compare a miss exactly with EXPECT_EQ or put it in a
	// table of expected heights.
	static constexpr float NoHit = -1.0e9f;
};

TEST_F(WorldCollisionTest, LineTraceHitsAMeshSectionAtItsHeight)
{
	// The section lies 50 cm above an actor standing at Z = 200.
	UProceduralMeshComponent* Floor = SpawnFloor(World, FVector(0.0f, 0.0f, 200.0f), 50.0f);
	const FCollisionQueryParams Params(TEXT("KestraneGround"), true);

	FHitResult Hit;
	// The plane is at 200 + 50 = 250. The trace runs 2000 units from 1250 down to -750 and meets
	// it after 1000, hence Distance 1000 and Time 1000 / 2000 = 0.5.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(100.0f, -100.0f, 1250.0f), FVector(100.0f, -100.0f, -750.0f), ECC_Visibility, Params));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_NEAR(Hit.ImpactPoint.Z, 250.0f, 1e-3f);
	EXPECT_NEAR(Hit.Location.Z, 250.0f, 1e-3f);
	EXPECT_NEAR(Hit.Time, 0.5f, 1e-6f);
	EXPECT_NEAR(Hit.Distance, 1000.0f, 1e-2f);
	EXPECT_NEAR(Hit.ImpactNormal.Z, 1.0f, 1e-5f);
	EXPECT_NEAR(Hit.Normal.Z, 1.0f, 1e-5f);
	EXPECT_NE(Hit.FaceIndex, INDEX_NONE);
	EXPECT_EQ(Hit.GetComponent(), Floor);
	EXPECT_EQ(Hit.Component.Get(), Floor);
	EXPECT_EQ(Hit.GetActor(), Floor->GetOwner());
	EXPECT_EQ(Hit.TraceStart, FVector(100.0f, -100.0f, 1250.0f));

	// Two-sided, as procedural mesh collision is: from below the normal faces down.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, -500.0f), FVector(0.0f, 0.0f, 500.0f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 250.0f, 1e-3f);
	EXPECT_NEAR(Hit.ImpactNormal.Z, -1.0f, 1e-5f);

	// A miss resets the result: no blocking hit, Time 1, nothing hit.
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(900.0f, 0.0f, 1000.0f), FVector(900.0f, 0.0f, -1000.0f), ECC_Visibility));
	// X = 900 is outside the square, which ends at 500. Hit still held the values of the trace
	// from below, so these checks prove that a failed trace overwrites them.
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.Time, 1.0f);
	EXPECT_EQ(Hit.GetComponent(), nullptr);
	EXPECT_EQ(Hit.TraceEnd, FVector(900.0f, 0.0f, -1000.0f));
}

TEST_F(WorldCollisionTest, OnlySectionsMadeWithCollisionCollide)
{
	UProceduralMeshComponent* Floor = SpawnFloor(World, FVector::ZeroVector, 100.0f);
	// Section index 0 is made again at the same height but without collision, so it takes the
	// place of the colliding one and the trace finds nothing.
	MakeFlatSection(Floor, 100.0f, 500.0f, false);
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);

	// Sections merge into one body; a remade section replaces the old triangles.
	MakeFlatSection(Floor, 300.0f);
	// This triangle starts at X = 600, beyond the square's edge at 500, so the two sections can be
	// probed apart. The point (620, 20) is a fifth of the way along both legs and thus inside it.
	const TArray<FVector> Vertices = {FVector(600.0f, 0.0f, 40.0f), FVector(700.0f, 0.0f, 40.0f), FVector(600.0f, 100.0f, 40.0f)};
	Floor->CreateMeshSection_LinearColor(1, Vertices, {0, 1, 2}, {}, {}, {}, {}, true);
	EXPECT_NEAR(GroundAt(0.0f, 0.0f), 300.0f, 1e-3f);
	EXPECT_NEAR(GroundAt(620.0f, 20.0f), 40.0f, 1e-3f);
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 1);

	Floor->ClearAllMeshSections();
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 0);
}

TEST_F(WorldCollisionTest, IgnoredActorsAndComponentsArePassedThrough)
{
	// Three floors above one another; the upper two belong to one actor.
	UProceduralMeshComponent* Ground = SpawnFloor(World, FVector::ZeroVector, 0.0f);
	// Both actors stand at the origin; only the section heights, 0 and 100, separate the floors.
	UProceduralMeshComponent* Lower = SpawnFloor(World, FVector::ZeroVector, 100.0f);
	AActor* Upper = Lower->GetOwner();
	// A second component on the same actor with a body of its own. It sits at Lower's origin, so
	// its section is at 200, and it can be ignored alone or together with Lower through the actor.
	UProceduralMeshComponent* Top = NewObject<UProceduralMeshComponent>(Upper);
	Top->SetupAttachment(Lower);
	Top->RegisterComponent();
	Top->SetCollisionProfileName(TEXT("BlockAll"));
	MakeFlatSection(Top, 200.0f);

	struct FCase
	{
		const char* Name;
		TArray<AActor*> Actors;
		TArray<UPrimitiveComponent*> Components;
		float Expected;
	};
	const FCase Cases[] = {
		{"nothing ignored", {}, {}, 200.0f},
		{"top component", {}, {Top}, 100.0f},
		{"both components", {}, {Top, Lower}, 0.0f},
		{"the actor of both", {Upper}, {}, 0.0f},
		{"everything", {Upper, Ground->GetOwner()}, {}, NoHit},
		{"null entries do nothing", {nullptr}, {nullptr}, 200.0f},
	};
	for (const FCase& Case : Cases)
	{
		// Built anew for each case, because ignored entries accumulate and would leak into the
		// next case.
		FCollisionQueryParams Params(TEXT("Test"), true);
		Params.AddIgnoredActors(Case.Actors);
		for (UPrimitiveComponent* Component : Case.Components)
		{
			Params.AddIgnoredComponent(Component);
		}
		EXPECT_NEAR(GroundAt(0.0f, 0.0f, FCollisionObjectQueryParams(ECC_WorldStatic), Params), Case.Expected, 1e-3f) << Case.Name;
	}

	// The actor passed to the constructor is ignored too; adding it again keeps one entry.
	FCollisionQueryParams Params(TEXT("Test"), false, Upper);
	Params.AddIgnoredActor(Upper);
	EXPECT_EQ(Params.GetIgnoredActors().Num(), 1);
	// Ignoring Upper takes away both of its meshes, at 200 and 100, so the trace falls through to
	// the ground at 0.
	EXPECT_NEAR(GroundAt(0.0f, 0.0f, FCollisionObjectQueryParams(ECC_WorldStatic), Params), 0.0f, 1e-3f);
}

TEST_F(WorldCollisionTest, ObjectTypesAndChannelsFollowTheProfiles)
{
	// From the top: a pawn capsule (top at 400), a dynamic box (top at 200), a static floor at 0.
	SpawnFloor(World, FVector::ZeroVector, 0.0f);
	// Centre 150 plus half extent 50 puts the top at 200. The capsule below has its centre at 300
	// and a half height of 100, so its top is at 400.
	SpawnBox(World, FVector(0.0f, 0.0f, 150.0f), FVector(50.0f), TEXT("BlockAllDynamic"));
	UCapsuleComponent* Pawn = SpawnPawnCapsule(World, FVector(0.0f, 0.0f, 300.0f), 40.0f, 100.0f);
	// Two separate properties decide what a trace sees: the object type is matched by the
	// object-type traces, the response by the channel traces. The pawn is therefore found by the
	// first kind yet ignored on Visibility.
	EXPECT_EQ(Pawn->GetCollisionObjectType(), ECC_Pawn);
	EXPECT_EQ(Pawn->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);

	struct FCase
	{
		const char* Name;
		FCollisionObjectQueryParams Types;
		float Expected;
	};
	const FCase ObjectCases[] = {
		{"static", FCollisionObjectQueryParams(ECC_WorldStatic), 0.0f},
		{"dynamic", FCollisionObjectQueryParams(ECC_WorldDynamic), 200.0f},
		{"pawn", FCollisionObjectQueryParams(ECC_Pawn), 400.0f},
		{"all static objects", FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllStaticObjects), 0.0f},
		{"all objects", FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), 400.0f},
		{"empty set", FCollisionObjectQueryParams(), NoHit},
	};
	for (const FCase& Case : ObjectCases)
	{
		EXPECT_NEAR(GroundAt(0.0f, 0.0f, Case.Types), Case.Expected, 1e-2f) << Case.Name;
	}

	// Ground traces on the Visibility channel pass through the pawn; the Camera channel stops at it.
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 1000.0f), FVector(0.0f, 0.0f, -1000.0f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 200.0f, 1e-2f);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 1000.0f), FVector(0.0f, 0.0f, -1000.0f), ECC_Camera));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 400.0f, 1e-2f);
	EXPECT_EQ(Hit.GetComponent(), Pawn);
}

TEST_F(WorldCollisionTest, MovedComponentsTakeTheirBodiesAlong)
{
	UProceduralMeshComponent* Floor = SpawnFloor(World, FVector::ZeroVector, 100.0f);
	// The section stays at 100 in component space, so the new world height is 20 + 100 = 120, and
	// the old place must be empty.
	Floor->GetOwner()->SetActorLocation(FVector(5000.0f, 0.0f, 20.0f));
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);
	EXPECT_NEAR(GroundAt(5000.0f, 0.0f), 120.0f, 1e-3f);

	// A child follows its parent's moves; scale reaches the triangles.
	UProceduralMeshComponent* Child = NewObject<UProceduralMeshComponent>(Floor->GetOwner());
	Child->SetupAttachment(Floor);
	Child->SetRelativeLocation(FVector(0.0f, 3000.0f, 0.0f));
	Child->RegisterComponent();
	Child->SetCollisionProfileName(TEXT("BlockAll"));
	MakeFlatSection(Child, 10.0f);
	// The child was offset by 3000 along Y, so this moves it from (5000, 3000, 20) to (0, 3000, 0)
	// without touching it directly. Its section is then at 10, and the Z scale of 4 set next
	// raises it to 40.
	Floor->GetOwner()->SetActorLocation(FVector(0.0f, 0.0f, 0.0f));
	EXPECT_NEAR(GroundAt(0.0f, 3000.0f), 10.0f, 1e-3f);
	Child->SetRelativeScale3D(FVector(1.0f, 1.0f, 4.0f));
	EXPECT_NEAR(GroundAt(0.0f, 3000.0f), 40.0f, 1e-3f);

	// A box turned by 45 degrees reaches out along its diagonal.
	UBoxComponent* Box = SpawnBox(World, FVector(-3000.0f, 0.0f, 0.0f), FVector(100.0f, 100.0f, 50.0f));
	// Unturned, the box ends 100 from its centre on both axes, so an offset of (120, 120) misses.
	// After the turn its corner points along X and reaches about 141, so an offset of 130 hits the
	// top at 50.
	EXPECT_EQ(GroundAt(-3000.0f + 120.0f, 120.0f), NoHit);
	Box->SetWorldRotation(FRotator(0.0f, 45.0f, 0.0f));
	EXPECT_NEAR(GroundAt(-3000.0f + 130.0f, 0.0f), 50.0f, 1e-2f);
}

TEST_F(WorldCollisionTest, CollisionSwitchesTakeBodiesOutAndBack)
{
	UProceduralMeshComponent* Floor = SpawnFloor(World, FVector::ZeroVector, 100.0f);
	AActor* Owner = Floor->GetOwner();
	// The steps share one floor and run in order, each starting from the state the previous one
	// left. Reordering or removing a step can change the results expected after it.
	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		bool bHit;
	};
	const FStep Steps[] = {
		{"physics only", [&] { Floor->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly); }, false},
		{"query only", [&] { Floor->SetCollisionEnabled(ECollisionEnabled::QueryOnly); }, true},
		{"no collision", [&] { Floor->SetCollisionEnabled(ECollisionEnabled::NoCollision); }, false},
		{"BlockAll profile", [&] { Floor->SetCollisionProfileName(TEXT("BlockAll")); }, true},
		{"NoCollision profile", [&] { Floor->SetCollisionProfileName(TEXT("NoCollision")); }, false},
		{"query and physics", [&] { Floor->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics); }, false}, // NoCollision ignores every channel
		{"BlockAll again", [&] { Floor->SetCollisionProfileName(TEXT("BlockAll")); }, true},
		{"actor collision off", [&] { Owner->SetActorEnableCollision(false); }, false},
		{"moved while off", [&] { Owner->SetActorLocation(FVector(0.0f, 0.0f, 10.0f)); }, false},
		{"actor collision on", [&] { Owner->SetActorEnableCollision(true); }, true},
		// Hidden in game keeps its collision, as in the engine.
		{"actor hidden", [&] { Owner->SetActorHiddenInGame(true); }, true},
		{"component hidden", [&] { Floor->SetHiddenInGame(true); Floor->SetVisibility(false); }, true},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		FHitResult Hit;
		EXPECT_EQ(World->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 1000.0f), FVector(0.0f, 0.0f, -1000.0f), ECC_Visibility), Step.bHit) << Step.Name;
	}
	// The section height of 100 plus the 10 moved while collision was off: the body comes back at
	// the actor's current location, not at the one it had when it was taken out.
	EXPECT_NEAR(GroundAt(0.0f, 0.0f), 110.0f, 1e-3f);

	// A component registered to an actor whose collision is off stays out until it is switched on.
	Owner->SetActorEnableCollision(false);
	// Given no profile, so the box's default collision settings apply. The count is 0 while the
	// actor is switched off, for the floor as well, and 2 once both bodies return.
	UBoxComponent* Late = NewObject<UBoxComponent>(Owner);
	Late->RegisterComponent();
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 0);
	Owner->SetActorEnableCollision(true);
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 2);
}

TEST_F(WorldCollisionTest, DestroyedComponentsActorsAndWorldsLeaveNoBodies)
{
	// The tops are at 100, 50 and -100 + 20 = -80, so taking out the highest body uncovers the
	// next. The three removals use different routes: destroying a component, destroying its actor
	// and unregistering.
	UProceduralMeshComponent* Floor = SpawnFloor(World, FVector::ZeroVector, 100.0f);
	UProceduralMeshComponent* Lower = SpawnFloor(World, FVector::ZeroVector, 50.0f);
	UBoxComponent* Box = SpawnBox(World, FVector(0.0f, 0.0f, -100.0f), FVector(20.0f));
	// Kept in a local because the count is still read after DestroyWorld. That read comes before
	// World is cleared and garbage is collected, since the object may be gone afterwards.
	FCollisionWorld* Collision = World->GetCollisionWorld();
	EXPECT_EQ(Collision->GetNumBodies(), 3);

	Floor->DestroyComponent();
	EXPECT_NEAR(GroundAt(0.0f, 0.0f), 50.0f, 1e-3f);
	Lower->GetOwner()->Destroy();
	EXPECT_NEAR(GroundAt(0.0f, 0.0f), -80.0f, 1e-3f);
	Box->UnregisterComponent();
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);
	EXPECT_EQ(Collision->GetNumBodies(), 0);

	// Unregistering only took the body out; the component itself survives, so registering it again
	// restores the body and gives DestroyWorld something to remove.
	Box->RegisterComponent();
	EXPECT_EQ(Collision->GetNumBodies(), 1);
	World->DestroyWorld(false);
	EXPECT_EQ(Collision->GetNumBodies(), 0);
	World = nullptr;
	CollectGarbage();
}

TEST_F(WorldCollisionTest, EveryInstanceOfAnInstancedMeshCollides)
{
	// A 100 cm cube standing on its base, as a unit of the instances.
	UStaticMesh* Cube = NewObject<UStaticMesh>();
	FStaticMeshPrimitive Primitive;
	// Lifts the cube by half its height so that its base is at 0 and its top at 100. An instance's
	// Z scale then stretches it upward only.
	Primitive.Offset = FVector(0.0f, 0.0f, 50.0f);
	Cube->Sections.Add(UStaticMesh::MakePrimitiveSection(Primitive));

	AActor* Actor = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	UInstancedStaticMeshComponent* Instances = AddRoot<UInstancedStaticMeshComponent>(Actor);
	Instances->SetCollisionProfileName(TEXT("BlockAll"));
	Actor->SetActorLocation(FVector(0.0f, 0.0f, 10.0f));
	// Without a mesh there is nothing to collide with.
	Instances->AddInstance(FTransform(FVector(0.0f, 0.0f, 0.0f)));
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);

	// The instance added before the mesh was set starts to collide now, which the first case below
	// checks.
	Instances->SetStaticMesh(Cube);
	Instances->AddInstances({FTransform(FRotator::ZeroRotator, FVector(1000.0f, 0.0f, 0.0f), FVector(1.0f, 1.0f, 3.0f)), FTransform(FVector(0.0f, 1000.0f, 200.0f))}, false);
	struct FCase
	{
		float X, Y, Expected;
	};
	// With the actor at Z = 10 the tops are 10 + 100 = 110, 10 + 3 * 100 = 310 for the stretched
	// instance and 10 + 200 + 100 = 310 for the raised one. The last point lies between the cubes.
	const FCase Cases[] = {{0.0f, 0.0f, 110.0f}, {1000.0f, 0.0f, 310.0f}, {0.0f, 1000.0f, 310.0f}, {500.0f, 500.0f, NoHit}};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(GroundAt(Case.X, Case.Y), Case.Expected, 1e-2f) << Case.X << ", " << Case.Y;
	}
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(1000.0f, 0.0f, 1000.0f), FVector(1000.0f, 0.0f, 0.0f), ECC_Visibility));
	// A hit on an instance is reported as the shared component.
	EXPECT_EQ(Hit.GetComponent(), Instances);

	// Moving the component moves every instance; removing one shifts the rest down.
	Actor->SetActorLocation(FVector(0.0f, 0.0f, 0.0f));
	EXPECT_NEAR(GroundAt(1000.0f, 0.0f), 300.0f, 1e-2f);
	Instances->RemoveInstance(0);
	EXPECT_EQ(GroundAt(0.0f, 0.0f), NoHit);
	EXPECT_NEAR(GroundAt(0.0f, 1000.0f), 300.0f, 1e-2f);
	// There is one body per instance, so two remain after the removal, unlike procedural mesh
	// sections, which share a body.
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 2);
	Instances->ClearInstances();
	EXPECT_EQ(World->GetCollisionWorld()->GetNumBodies(), 0);
}

TEST_F(WorldCollisionTest, StackedInstancedMeshesAreSteppedThroughByIgnoringThem)
{
	// The ground traces' pattern: ignore each instanced mesh hit and trace again.
	SpawnFloor(World, FVector::ZeroVector, 0.0f);
	UStaticMesh* Slab = NewObject<UStaticMesh>();
	FStaticMeshPrimitive Primitive;
	// The slab is 10 thick and centred on its origin, so its top is 5 above the instance's
	// location.
	Primitive.Size = FVector(100.0f, 100.0f, 10.0f);
	Slab->Sections.Add(UStaticMesh::MakePrimitiveSection(Primitive));
	AActor* Actor = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Root = AddRoot<USceneComponent>(Actor);
	for (int32 Layer = 1; Layer <= 6; ++Layer)
	{
		// A separate component per layer, since ignoring works on whole components: six instances
		// in one component would all vanish at the first ignore.
		UInstancedStaticMeshComponent* Stack = NewObject<UInstancedStaticMeshComponent>(Actor);
		Stack->SetupAttachment(Root);
		Stack->RegisterComponent();
		Stack->SetCollisionProfileName(TEXT("BlockAll"));
		Stack->SetStaticMesh(Slab);
		Stack->AddInstance(FTransform(FVector(0.0f, 0.0f, 100.0f * Layer)));
	}
	FCollisionQueryParams Params(TEXT("KestraneGround"), true);
	FHitResult Hit;
	int32 Traces = 0;
	// The loop ends on a miss or on a hit whose component is not an instanced mesh, which here is
	// the floor.
	while (World->LineTraceSingleByObjectType(Hit, FVector(0.0f, 0.0f, 2000000.0f), FVector(0.0f, 0.0f, -2000000.0f), FCollisionObjectQueryParams(ECC_WorldStatic), Params) && Cast<UInstancedStaticMeshComponent>(Hit.GetComponent()))
	{
		// The slabs are met from the top down: 100 * 6 + 5 = 605 first, 105 last.
		EXPECT_NEAR(Hit.ImpactPoint.Z, 100.0f * (6 - Traces) + 5.0f, 1e-2f);
		// Without this the next trace would hit the same slab and the loop would never end.
		Params.AddIgnoredComponent(Hit.GetComponent());
		++Traces;
	}
	EXPECT_EQ(Traces, 6);
	// Hit still holds the trace that ended the loop, so it describes the floor at 0.
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, 1e-3f);
}
