#pragma once

#include "CoreMinimal.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

/** Which actors TActorIterator visits. */
enum class EActorIteratorFlags : uint8
{
	AllActors = 0x00,
	/** Only actors of active levels (see UWorld::IsLevelActive). */
	OnlyActiveLevels = 0x01,
	/** Skip actors that are being destroyed or pending kill. */
	SkipPendingKill = 0x04,
};

constexpr EActorIteratorFlags operator|(EActorIteratorFlags A, EActorIteratorFlags B)
{
	return static_cast<EActorIteratorFlags>(static_cast<uint8>(A) | static_cast<uint8>(B));
}

constexpr bool operator&(EActorIteratorFlags A, EActorIteratorFlags B)
{
	return (static_cast<uint8>(A) & static_cast<uint8>(B)) != 0;
}

/**
 * The untyped walk behind TActorIterator: level by level in world order, actors in each level's
 * list order (spawn order), so the order is stable. Actors spawned during the walk are met when
 * they land behind it; deferred spawns are found before they finish.
 */
class ENGINE_API FActorIteratorState
{
public:
	FActorIteratorState(const UWorld* InWorld, const UClass* InClass, EActorIteratorFlags InFlags);

	AActor* GetActor() const { return CurrentActor; }
	void Advance();

private:
	bool Accepts(const AActor* Actor) const;

	const UWorld* World;
	const UClass* Class;
	EActorIteratorFlags Flags;
	int32 LevelIndex = 0;
	/** Index in the current level's list of the next actor to look at. */
	int32 ActorIndex = 0;
	AActor* CurrentActor = nullptr;
};

/**
 * Visits the actors of a world that are of ActorType or InClass (subclasses included). By default
 * only actors of active levels that are not being destroyed or pending kill.
 */
template <typename ActorType>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, const UClass* InClass = ActorType::StaticClass(), EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels | EActorIteratorFlags::SkipPendingKill)
		: State(InWorld, InClass, InFlags)
	{
	}

	ActorType* operator*() const { return static_cast<ActorType*>(State.GetActor()); }
	ActorType* operator->() const { return static_cast<ActorType*>(State.GetActor()); }
	explicit operator bool() const { return State.GetActor() != nullptr; }

	TActorIterator& operator++()
	{
		State.Advance();
		return *this;
	}

private:
	FActorIteratorState State;
};
