/*
 * Checks which actors TActorIterator visits and in what order. Scan collects one full pass into a
 * vector, so each test compares exact sequences rather than counts. The tests vary the class
 * filter, the level's visibility and the actors' lifetime, including changes made while a scan is
 * running.
 */
#include "EngineUtils.h"

#include "EngineTestFixture.h"
#include "TestDerivedActor.h"
#include "TestLifecycleActor.h"
#include "TestSplineActor.h"

#include <vector>

namespace
{
	// ActorType fixes the static type of the iterator, while Class may narrow the scan further at
	// run time. By default, inactive levels and pending-kill actors are left out.
	template <typename ActorType>
	std::vector<AActor*> Scan(const UWorld* World, const UClass* Class = ActorType::StaticClass(), EActorIteratorFlags Flags = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill)
	{
		std::vector<AActor*> Found;
		for (TActorIterator<ActorType> It(World, Class, Flags); It; ++It)
		{
			Found.push_back(*It);
		}
		return Found;
	}
}

class ActorIteratorTest : public FGameWorldTest
{
};

TEST_F(ActorIteratorTest, VisitsTheClassAndItsSubclassesInSpawnOrder)
{
	AActor* Base = Spawn<ATestLifecycleActor>();
	AActor* Spline = Spawn<ATestSplineActor>();
	AActor* Derived = Spawn<ATestDerivedActor>();
	AActor* Later = Spawn<ATestLifecycleActor>();
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{Base, Spline, Derived, Later}));
	// Derived appears because it is a subclass of the lifecycle actor; Spline is filtered out
	// without disturbing the order of the rest.
	EXPECT_EQ(Scan<ATestLifecycleActor>(World), (std::vector<AActor*>{Base, Derived, Later}));
	EXPECT_EQ(Scan<ATestDerivedActor>(World), (std::vector<AActor*>{Derived}));
	// The run-time class wins over the wider template type, so Base and Later are left out.
	EXPECT_EQ(Scan<ATestLifecycleActor>(World, ATestDerivedActor::StaticClass()), (std::vector<AActor*>{Derived}));
	// A null world gives an empty scan.
	EXPECT_TRUE(Scan<AActor>(nullptr).empty());
}

TEST_F(ActorIteratorTest, OnlyActiveLevels)
{
	AActor* InPersistent = Spawn<ATestLifecycleActor>();
	FActorSpawnParameters Parameters;
	// The override places the next spawn in the added level rather than the persistent one.
	Parameters.OverrideLevel = World->AddLevel(TEXT("Streamed"));
	AActor* InStreamed = Spawn<ATestLifecycleActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{InPersistent, InStreamed}));

	// Hiding the level removes its actors from default scans but does not destroy them.
	Parameters.OverrideLevel->bIsVisible = false;
	EXPECT_FALSE(World->IsLevelActive(Parameters.OverrideLevel));
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{InPersistent}));
	// Leaving out OnlyActiveLevels brings the hidden level's actor back.
	EXPECT_EQ(Scan<AActor>(World, AActor::StaticClass(), EActorIteratorFlags::SkipPendingKill), (std::vector<AActor*>{InPersistent, InStreamed}));
	// The persistent level is active whatever its flag says.
	World->PersistentLevel->bIsVisible = false;
	EXPECT_TRUE(World->IsLevelActive(World->PersistentLevel));
}

TEST_F(ActorIteratorTest, FindsDeferredSpawnsAndSkipsActorsBeingDestroyed)
{
	ATestLifecycleActor* First = Spawn<ATestLifecycleActor>();
	// The spawn is never finished here, yet the actor already takes its place between First and
	// Last.
	ATestLifecycleActor* Deferred = World->SpawnActorDeferred<ATestLifecycleActor>(ATestLifecycleActor::StaticClass(), FTransform::Identity);
	ATestLifecycleActor* Last = Spawn<ATestLifecycleActor>();
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{First, Deferred, Last}));

	// From the moment Destroy marks it, inside its own Destroyed already, scans skip the actor.
	std::vector<AActor*> SeenInsideDestroyed;
	// The callback runs during Destroy and captures the local vector by reference, so Destroy must
	// be called while that vector is in scope.
	First->OnDestroyed = [&]() { SeenInsideDestroyed = Scan<AActor>(World); };
	First->Destroy();
	EXPECT_EQ(SeenInsideDestroyed, (std::vector<AActor*>{Deferred, Last}));
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{Deferred, Last}));
	// Without SkipPendingKill the destroyed actor is still skipped: it has left its level's list.
	EXPECT_EQ(Scan<AActor>(World, AActor::StaticClass(), EActorIteratorFlags::AllActors), (std::vector<AActor*>{Deferred, Last}));

	// The order stays when destroyed actors' entries are compacted away.
	AActor* Newest = Spawn<ATestLifecycleActor>();
	// Newest is spawned before the tick, so the list holds a destroyed entry in front and a new
	// one at the end when compaction happens.
	TickWorld(0.1f);
	EXPECT_EQ(Scan<AActor>(World), (std::vector<AActor*>{Deferred, Last, Newest}));
}

TEST_F(ActorIteratorTest, MeetsActorsSpawnedDuringTheScan)
{
	AActor* First = Spawn<ATestLifecycleActor>();
	AActor* Spawned = nullptr;
	std::vector<AActor*> Found;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		Found.push_back(*It);
		// Spawning only once keeps the loop finite: the iterator reaches actors added during the
		// scan, so a spawn on each step would always give it another to visit.
		if (!Spawned)
		{
			Spawned = Spawn<ATestLifecycleActor>();
		}
	}
	// The new actor was added after the iterator had started on First, and is still visited
	// exactly once.
	EXPECT_EQ(Found, (std::vector<AActor*>{First, Spawned}));
}
