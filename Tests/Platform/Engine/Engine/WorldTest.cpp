/*
 * Follows a world and its actors from spawning through play, ticking and timers to destruction and
 * garbage collection. ATestLifecycleActor writes its lifecycle events as "tag:event" to one static
 * log, and the tests compare that log with an exact list, so the order of events is tested along
 * with their presence. All instances share the log and it outlives a test, so both fixtures clear
 * it in SetUp, and some tests clear it again to look at one phase alone. In WorldTest play has
 * already begun; in WorldBeforePlayTest the test starts it.
 */
#include "Engine/World.h"

#include "EngineTestFixture.h"
#include "EngineUtils.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "TestLifecycleActor.h"
#include "TestSplineActor.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <string>
#include <vector>

namespace
{
	using FLog = std::vector<std::string>;

	// Returns a reference to the actor class's own log, so clearing it here empties what the
	// actors write to.
	FLog& Log()
	{
		return ATestLifecycleActor::Log();
	}

	ATestLifecycleActor* SpawnTagged(UWorld* World, int32 Tag, FActorSpawnParameters Parameters = FActorSpawnParameters())
	{
		// Deferring leaves room to set Tag before construction runs. A plain spawn would log its
		// construction as "0:construct" whatever tag came later. Parameters is a copy, so the
		// caller's structure keeps its own flag.
		Parameters.bDeferConstruction = true;
		ATestLifecycleActor* Actor = World->SpawnActor<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform::Identity, Parameters);
		Actor->Tag = Tag;
		Actor->FinishSpawning(FTransform::Identity);
		return Actor;
	}

	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

class WorldTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		Log().clear();
		FGameWorldTest::SetUp();
	}
};

/** A game world whose play has not begun yet. */
class WorldBeforePlayTest : public FWorldFixture
{
protected:
	WorldBeforePlayTest()
		: FWorldFixture(EWorldType::Game, false)
	{
	}

	void SetUp() override
	{
		Log().clear();
		FWorldFixture::SetUp();
	}
};

TEST_F(WorldTest, SpawnPlacesConstructsAndBeginsPlay)
{
	ATestLifecycleActor* Actor = Spawn<ATestLifecycleActor>(FVector(100, 200, 300), FRotator(0, 90, 0));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetWorld(), World);
	EXPECT_EQ(Actor->GetLevel(), World->PersistentLevel);
	EXPECT_TRUE(World->PersistentLevel->Actors.Contains(Actor));
	ExpectVectorNear(Actor->GetActorLocation(), FVector(100, 200, 300), 1e-3f);
	EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90.0f, 1e-3f);
	EXPECT_TRUE(Actor->GetRootComponent()->IsRegistered());
	EXPECT_TRUE(Actor->HasFinishedSpawning());
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	// The tag is 0 because Spawn returns only after construction and BeginPlay have run, too late
	// for the test to set one.
	EXPECT_EQ(Log(), (FLog{"0:construct", "0:begin"}));

	// The transform overload sets the scale; location and rotation keep the root's own.
	const FTransform Scaled(FRotator::ZeroRotator, FVector(1, 2, 3), FVector(2, 2, 2));
	ATestLifecycleActor* Big = World->SpawnActor<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), Scaled);
	ExpectVectorNear(Big->GetActorScale3D(), FVector(2, 2, 2), 1e-6f);
	ExpectVectorNear(Actor->GetActorScale3D(), FVector(1, 1, 1), 1e-6f);
}

TEST_F(WorldTest, SpawnParameters)
{
	AActor* Owner = Spawn<ATestLifecycleActor>();
	ULevel* Extra = World->AddLevel(TEXT("Extra"));
	ASSERT_NE(Extra, nullptr);
	// A level name can be used once per world; the second request gives null and not the existing
	// level.
	EXPECT_EQ(World->AddLevel(TEXT("Extra")), nullptr);

	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Alpha");
	Parameters.Owner = Owner;
	Parameters.OverrideLevel = Extra;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
	ATestLifecycleActor* Named = Spawn<ATestLifecycleActor>(FVector(5, 0, 0), FRotator::ZeroRotator, Parameters);
	ASSERT_NE(Named, nullptr);
	EXPECT_EQ(Named->GetFName(), FName(TEXT("Alpha")));
	EXPECT_EQ(Named->GetOwner(), Owner);
	EXPECT_EQ(Named->GetLevel(), Extra);
	EXPECT_EQ(Named->GetWorld(), World);
	ExpectVectorNear(Named->GetActorLocation(), FVector(5, 0, 0), 0.0f);

	// A taken name, a class that is no actor, a missing class and a template of another class all fail.
	EXPECT_EQ(Spawn<ATestLifecycleActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters), nullptr);
	EXPECT_EQ(World->SpawnActor(UStaticMesh::StaticClass()), nullptr);
	EXPECT_EQ(World->SpawnActor(nullptr), nullptr);
	// A fresh structure: the earlier one still carries the taken name Alpha, which would make the
	// spawn fail for the wrong reason.
	FActorSpawnParameters WrongTemplate;
	WrongTemplate.Template = Spawn<ATestSplineActor>();
	EXPECT_EQ(World->SpawnActor(ATestLifecycleActor::StaticClass(), nullptr, nullptr, WrongTemplate), nullptr);

	// The name of a destroyed actor is free again.
	Named->Destroy();
	// Same parameters as the spawn that failed above. No garbage collection runs in between, so
	// Destroy itself has to release the name.
	ATestLifecycleActor* Again = Spawn<ATestLifecycleActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	ASSERT_NE(Again, nullptr);
	EXPECT_EQ(Again->GetFName(), FName(TEXT("Alpha")));
}

TEST_F(WorldTest, SpawnFromTemplateCopiesReflectedValuesButNotComponents)
{
	ATestLifecycleActor* Original = Spawn<ATestLifecycleActor>();
	// Set after the spawn, so 7 exists only on this instance. A copy made from the class defaults
	// would not have it.
	Original->Tag = 7;
	FActorSpawnParameters Parameters;
	Parameters.Template = Original;
	ATestLifecycleActor* Copy = World->SpawnActor<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform(FVector(10, 0, 0)), Parameters);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Tag, 7);
	ASSERT_NE(Copy->Root, nullptr);
	// Root is a pointer to a component. Copied like a plain value it would leave both actors
	// sharing one component, so the copy must keep the one its own constructor made.
	EXPECT_NE(Copy->Root, Original->Root);
	EXPECT_EQ(Copy->Root->GetOwner(), Copy);
	EXPECT_EQ(Copy->GetRootComponent(), Copy->Root);
	// The place comes from the spawn transform and not from the template, which stays at the
	// origin.
	ExpectVectorNear(Copy->GetActorLocation(), FVector(10, 0, 0), 0.0f);
	ExpectVectorNear(Original->GetActorLocation(), FVector::ZeroVector, 0.0f);
}

// A road split from another must not start with the other's generated component lists.
TEST_F(WorldTest, SpawnFromTemplateLeavesTransientValuesAtClassDefaults)
{
	ATestLifecycleActor* Original = Spawn<ATestLifecycleActor>();
	Original->TransientValue = 5;
	FActorSpawnParameters Parameters;
	Parameters.Template = Original;
	ATestLifecycleActor* Copy = World->SpawnActor<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform::Identity, Parameters);
	// Tag, by contrast, is carried over from a template, so the copy does tell transient values
	// from the others.
	EXPECT_EQ(Copy->TransientValue, 0);
}

TEST_F(WorldTest, SpawnFromTemplateGivesItsOwnSplineWithTheTemplatesPointsAndNoGeneratedComponents)
{
	ATestSplineActor* Original = Spawn<ATestSplineActor>();
	Original->Spline->SetSplinePoints({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 2000, 50)}, ESplineCoordinateSpace::Local);
	Original->Spline->SetSplinePointType(1, ESplinePointType::Linear);
	// Made at run time, attached and registered, so it belongs to the original as fully as a
	// default component. Only its origin sets it apart when the copy is made.
	USceneComponent* Generated = NewObject<USceneComponent>(Original);
	Generated->SetupAttachment(Original->Spline);
	Generated->RegisterComponent();

	FActorSpawnParameters Parameters;
	Parameters.Template = Original;
	ATestSplineActor* Copy = World->SpawnActor<ATestSplineActor>(ATestSplineActor::StaticClass(), FTransform(FVector(0, 500, 0)), Parameters);
	ASSERT_NE(Copy, nullptr);
	ASSERT_NE(Copy->Spline, nullptr);
	EXPECT_NE(Copy->Spline, Original->Spline);
	EXPECT_EQ(Copy->Spline->GetOwner(), Copy);
	ASSERT_EQ(Copy->Spline->GetNumberOfSplinePoints(), 3);
	EXPECT_EQ(Copy->Spline->GetSplinePointType(1), ESplinePointType::Linear);
	EXPECT_NEAR(Copy->Spline->GetSplineLength(), Original->Spline->GetSplineLength(), 1e-3f);
	// The template's local point (1000, 2000, 50) plus the copy's own location (0, 500, 0).
	ExpectVectorNear(Copy->Spline->GetLocationAtSplinePoint(2, ESplineCoordinateSpace::World), FVector(1000, 2500, 50), 1e-3f);
	EXPECT_EQ(Copy->GetOwnedComponents().Num(), 1) << "only the default spline, none of the template's generated components";

	// The two splines are separate from here on.
	Copy->Spline->RemoveSplinePoint(2);
	EXPECT_EQ(Original->Spline->GetNumberOfSplinePoints(), 3);
}

TEST_F(WorldTest, DeferredSpawnIsInTheWorldBeforeItIsFinished)
{
	const FTransform SpawnTransform(FRotator::ZeroRotator, FVector(1000, 0, 0));
	ATestSplineActor* Actor = World->SpawnActorDeferred<ATestSplineActor>(ATestSplineActor::StaticClass(), SpawnTransform);
	ASSERT_NE(Actor, nullptr);
	EXPECT_FALSE(Actor->HasFinishedSpawning());
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	// -1 is the value before construction has run; afterwards the field holds the spline length
	// that the construction step saw.
	EXPECT_EQ(Actor->LengthAtConstruction, -1.0f);
	// Iteration finds it, its root stands at the spawn transform and its spline works.
	TActorIterator<ATestSplineActor> It(World);
	ASSERT_TRUE(It);
	EXPECT_EQ(*It, Actor);
	// The spline's second point starts 100 along X, so with the spawn location it stands at 1000 +
	// 100 = 1100.
	ExpectVectorNear(Actor->Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World), FVector(1100, 0, 0), 1e-3f);

	// This is the use of a deferred spawn: what is set between the two calls is in place when
	// construction runs, hence the length of 3000 below.
	Actor->Spline->SetSplinePoints({FVector(0, 0, 0), FVector(3000, 0, 0)}, ESplineCoordinateSpace::Local);
	// The transform given here replaces the one given at the spawn, so the actor leaves X = 1000.
	Actor->FinishSpawning(FTransform(FVector(0, 500, 0)));
	EXPECT_TRUE(Actor->HasFinishedSpawning());
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_NEAR(Actor->LengthAtConstruction, 3000.0f, 0.01f);
	ExpectVectorNear(Actor->GetActorLocation(), FVector(0, 500, 0), 0.0f);
}

TEST_F(WorldTest, ConstructionRunsOncePerSpawn)
{
	ATestLifecycleActor* Actor = World->SpawnActorDeferred<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform::Identity);
	Actor->Tag = 1;
	EXPECT_EQ(Actor->Constructions, 0);
	Actor->FinishSpawning(FTransform::Identity);
	// The second call is ignored as a whole: no further construction, no second BeginPlay, and its
	// transform is dropped too, so the actor stays at the origin.
	Actor->FinishSpawning(FTransform(FVector(1, 0, 0)));
	EXPECT_EQ(Actor->Constructions, 1);
	ExpectVectorNear(Actor->GetActorLocation(), FVector::ZeroVector, 0.0f);
	EXPECT_EQ(Log(), (FLog{"1:construct", "1:begin"}));
}

TEST_F(WorldBeforePlayTest, BeginPlayReachesFinishedActorsThenLaterOnes)
{
	ATestLifecycleActor* Early = SpawnTagged(World, 1);
	ATestLifecycleActor* Deferred = World->SpawnActorDeferred<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform::Identity);
	Deferred->Tag = 2;
	EXPECT_FALSE(World->HasBegunPlay());
	EXPECT_FALSE(Early->HasActorBegunPlay());

	World->BeginPlay();
	EXPECT_TRUE(World->HasBegunPlay());
	EXPECT_TRUE(Early->HasActorBegunPlay());
	// World play passes over an actor that is not finished. Its BeginPlay comes from
	// FinishSpawning below, because by then the world is already playing.
	EXPECT_FALSE(Deferred->HasActorBegunPlay());

	Deferred->FinishSpawning(FTransform::Identity);
	EXPECT_TRUE(Deferred->HasActorBegunPlay());
	// Repeating the call must add nothing: the log still holds one "begin" for each actor.
	World->BeginPlay();
	EXPECT_EQ(Log(), (FLog{"1:construct", "1:begin", "2:construct", "2:begin"}));
}

TEST_F(WorldTest, DestroyMarksEndsPlayAndReleases)
{
	ATestLifecycleActor* Owner = SpawnTagged(World, 1);
	FActorSpawnParameters Owned;
	Owned.Owner = Owner;
	ATestLifecycleActor* Child = SpawnTagged(World, 2, Owned);
	USceneComponent* Root = Owner->Root;
	Log().clear();

	EXPECT_TRUE(Owner->Destroy());
	// Marked before Destroyed ran; EndPlay(Destroyed = 0) routed from there.
	EXPECT_EQ(Log(), (FLog{"1:destroyed", "1:end0"}));
	// Owner and Root can still be read after Destroy, because the objects stay in memory until a
	// garbage collection and none runs in this test.
	EXPECT_EQ(Owner->LastEndPlayReason, EEndPlayReason::Destroyed);
	EXPECT_TRUE(Owner->IsActorBeingDestroyed());
	EXPECT_TRUE(Owner->IsPendingKill());
	EXPECT_FALSE(Owner->HasActorBegunPlay());
	// Destroying an owner does not destroy what it owns; the child lives on and only loses the
	// link.
	EXPECT_EQ(Child->GetOwner(), nullptr);
	EXPECT_FALSE(Root->IsRegistered());
	EXPECT_TRUE(Root->IsPendingKill());
	EXPECT_EQ(Owner->GetRootComponent(), nullptr);
	EXPECT_FALSE(World->PersistentLevel->Actors.Contains(Owner));

	// A second Destroy does nothing.
	EXPECT_TRUE(Owner->Destroy());
	// Still the two entries from the first call, although the repeated call returns true as well.
	EXPECT_EQ(Log().size(), 2u);

	// Without authority only a forced destroy goes through.
	Child->SetRole(ROLE_SimulatedProxy);
	// A refusal returns false and leaves the actor unmarked, so the forced call below starts from
	// a live actor.
	EXPECT_FALSE(Child->Destroy());
	EXPECT_FALSE(Child->IsActorBeingDestroyed());
	// The second argument forces the destroy past the authority check.
	EXPECT_TRUE(World->DestroyActor(Child, true));
	EXPECT_TRUE(Child->IsActorBeingDestroyed());
}

TEST_F(WorldBeforePlayTest, DestroyBeforePlayRoutesNoEndPlay)
{
	ATestLifecycleActor* Actor = SpawnTagged(World, 1);
	Actor->Destroy();
	// Destroyed runs in any case, while EndPlay pairs with BeginPlay and so stays out of the log
	// here.
	EXPECT_EQ(Log(), (FLog{"1:construct", "1:destroyed"}));
}

TEST_F(WorldTest, WorldEndGivesEveryActorItsReason)
{
	ATestLifecycleActor* First = SpawnTagged(World, 1);
	ATestLifecycleActor* Second = SpawnTagged(World, 2);
	ATestLifecycleActor* Third = SpawnTagged(World, 3);
	// Destroying an actor from another's EndPlay while the world ends is safe.
	First->DestroyOnEndPlay = Third;
	Log().clear();

	World->EndPlay(EEndPlayReason::LevelTransition);
	// The digit is the reason: 1 for LevelTransition, 0 for Destroyed. Third is destroyed inside
	// First's EndPlay, so it gets 0 and no second call when the walk goes on. Second still gets
	// its turn, although the level's actor list lost an entry in the middle of the walk.
	EXPECT_EQ(Log(), (FLog{"1:end1", "3:destroyed", "3:end0", "2:end1"}));
	EXPECT_FALSE(World->HasBegunPlay());
	EXPECT_EQ(Second->LastEndPlayReason, EEndPlayReason::LevelTransition);
}

TEST_F(WorldTest, DestroyingTheWorldInPlayEndsPlayWithQuit)
{
	ATestLifecycleActor* First = SpawnTagged(World, 1);
	SpawnTagged(World, 2);
	ATestLifecycleActor* Third = SpawnTagged(World, 3);
	First->DestroyOnEndPlay = Third;
	Log().clear();
	World->DestroyWorld(false);
	// DestroyWorld ends play itself when the world is still playing, with 4 for Quit. The order is
	// the same as when EndPlay is called directly.
	EXPECT_EQ(Log(), (FLog{"1:end4", "3:destroyed", "3:end0", "2:end4"}));
	EXPECT_TRUE(World->IsTearingDown());
	// A world being torn down refuses new actors with null.
	EXPECT_EQ(World->SpawnActor<ATestLifecycleActor>(), nullptr);
	// The second call must not route anything again, so the log stays at four entries.
	World->DestroyWorld(false);
	EXPECT_EQ(Log().size(), 4u);
}

TEST_F(WorldTest, TicksAndTimersRunOnGameTime)
{
	ATestLifecycleActor* Actor = SpawnTagged(World, 1);
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, Actor, &ATestLifecycleActor::CountTimer, 1.0f, true);
	// Timers run after the actor ticks of the same frame.
	int32 TicksSeenByTimer = -1;
	// The lambda holds references to locals of this test, which works because it fires in the
	// first frame below, long before they go out of scope.
	World->GetTimerManager().SetTimerForNextTick(FTimerDelegate::CreateLambda([&]() { TicksSeenByTimer = Actor->Ticks; }));

	TickWorld(0.25f, 8);
	EXPECT_NEAR(World->GetTimeSeconds(), 2.0f, 1e-6f);
	EXPECT_NEAR(World->GetDeltaSeconds(), 0.25f, 1e-6f);
	EXPECT_EQ(Actor->Ticks, 8);
	// Eight frames of 0.25 make 2 seconds, so the looping timer of 1 second fires twice.
	EXPECT_EQ(Actor->TimerCalls, 2);
	// One tick, not zero: the actor had already ticked when the timer fired in that first frame.
	EXPECT_EQ(TicksSeenByTimer, 1);

	// Paused: real time goes on; game time, ticks and timers stand still.
	World->SetPaused(true);
	TickWorld(0.5f, 4);
	EXPECT_NEAR(World->GetTimeSeconds(), 2.0f, 1e-6f);
	// 2 seconds played plus 4 paused frames of 0.5.
	EXPECT_NEAR(World->GetRealTimeSeconds(), 4.0f, 1e-6f);
	EXPECT_EQ(World->GetDeltaSeconds(), 0.0f);
	EXPECT_EQ(Actor->Ticks, 8);
	EXPECT_EQ(Actor->TimerCalls, 2);
	// The timer last fired at game time 2, exactly when the pause began, so its full second is
	// still to run.
	EXPECT_NEAR(World->GetTimerManager().GetTimerRemaining(Handle), 1.0f, 1e-5f);
	World->SetPaused(false);
	TickWorld(1.0f);
	EXPECT_EQ(Actor->TimerCalls, 3);

	// Tick switched off: no ticks, timers go on.
	Actor->SetActorTickEnabled(false);
	TickWorld(1.0f);
	// 8 ticks before the pause and 1 after it; the frame just run added none.
	EXPECT_EQ(Actor->Ticks, 9);
	EXPECT_EQ(Actor->TimerCalls, 4);

	// The actor's play ends with its timers.
	Actor->Destroy();
	EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Handle));
}

TEST_F(WorldTest, TimersHoldTheirObjectWeakly)
{
	UStaticMesh* Target = NewObject<UStaticMesh>();
	int32 Calls = 0;
	const FTimerHandle Handle = World->GetTimerManager().SetTimerForNextTick(FTimerDelegate::CreateWeakLambda(Target, [&Calls]() { ++Calls; }));
	EXPECT_TRUE(World->GetTimerManager().IsTimerActive(Handle));
	Target->MarkPendingKill();
	// Marking the object is enough to make the timer inactive; no garbage collection is needed.
	// The tick below confirms that the lambda is not called either.
	EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Handle));
	TickWorld(0.1f);
	EXPECT_EQ(Calls, 0);
}

TEST_F(WorldTest, WorldTypesAndNetModes)
{
	struct FCase
	{
		EWorldType::Type Type;
		bool bGame;
		bool bEditor;
	};
	// The two questions are not opposites: PIE counts as both game and editor, None and Inactive
	// as neither.
	const FCase Cases[] = {
		{EWorldType::None, false, false},
		{EWorldType::Game, true, false},
		{EWorldType::Editor, false, true},
		{EWorldType::PIE, true, true},
		{EWorldType::EditorPreview, false, true},
		{EWorldType::GamePreview, true, false},
		{EWorldType::GameRPC, true, false},
		{EWorldType::Inactive, false, false},
	};
	for (const FCase& Case : Cases)
	{
		UWorld* Other = UWorld::CreateWorld(Case.Type, false);
		EXPECT_EQ(Other->IsGameWorld(), Case.bGame) << static_cast<int>(Case.Type);
		EXPECT_EQ(Other->IsEditorWorld(), Case.bEditor) << static_cast<int>(Case.Type);
		EXPECT_FALSE(Other->HasBegunPlay());
		EXPECT_EQ(Other->GetNetMode(), NM_Standalone);
		Other->DestroyWorld(false);
	}

	ATestLifecycleActor* Actor = SpawnTagged(World, 1);
	EXPECT_EQ(Actor->GetNetMode(), NM_Standalone);
	World->SetNetMode(NM_Client);
	EXPECT_TRUE(World->IsNetMode(NM_Client));
	// The mode belongs to the world, so an actor spawned before the change reports the new one as
	// well.
	EXPECT_EQ(Actor->GetNetMode(), NM_Client);
	// Actors this machine spawned have authority, also on a client.
	EXPECT_TRUE(Actor->HasAuthority());
	EXPECT_EQ(Actor->GetRemoteRole(), ROLE_None);
	Actor->SetReplicates(true);
	// The remote role follows the replication switch: None until it is on, a simulated proxy
	// afterwards.
	EXPECT_EQ(Actor->GetRemoteRole(), ROLE_SimulatedProxy);
}

TEST_F(WorldTest, CollectorFreesDestroyedActorsAndComponents)
{
	ATestLifecycleActor* Kept = SpawnTagged(World, 1);
	ATestLifecycleActor* Gone = SpawnTagged(World, 2);
	// Extra is made after the spawn and attached by hand. It has to survive the collection as a
	// component of Kept, the same as the default root does.
	USceneComponent* Extra = NewObject<USceneComponent>(Kept);
	Extra->SetupAttachment(Kept->Root);
	Extra->RegisterComponent();
	USceneComponent* Dropped = NewObject<USceneComponent>(Kept);
	Dropped->RegisterComponent();

	// Weak pointers do not keep their objects alive and can still be asked after the collection,
	// when the raw ones may point at freed memory. They are taken before the destroy calls, since
	// a destroyed actor gives up its root.
	const TWeakObjectPtr<ATestLifecycleActor> WeakKept(Kept);
	const TWeakObjectPtr<USceneComponent> WeakKeptRoot(Kept->Root), WeakExtra(Extra), WeakDropped(Dropped);
	const TWeakObjectPtr<ATestLifecycleActor> WeakGone(Gone);
	const TWeakObjectPtr<USceneComponent> WeakGoneRoot(Gone->Root);

	Dropped->DestroyComponent();
	Gone->Destroy();
	CollectGarbage();
	EXPECT_TRUE(WeakKept.IsValid());
	EXPECT_TRUE(WeakKeptRoot.IsValid());
	EXPECT_TRUE(WeakExtra.IsValid());
	EXPECT_FALSE(WeakDropped.IsValid());
	EXPECT_FALSE(WeakGone.IsValid());
	EXPECT_FALSE(WeakGoneRoot.IsValid());
	// The default root and Extra; Dropped left the list when it was destroyed.
	EXPECT_EQ(Kept->GetOwnedComponents().Num(), 2);

	// A destroyed world lets everything go.
	World->DestroyWorld(false);
	// Cleared before the collection, which may free the world, so nothing later goes through the
	// old pointer.
	World = nullptr;
	CollectGarbage();
	EXPECT_FALSE(WeakKept.IsValid());
	EXPECT_FALSE(WeakExtra.IsValid());
}
