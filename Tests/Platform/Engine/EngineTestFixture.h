#pragma once

// Worlds for tests: a fresh world of one type per test, destroyed and collected after it. Suites
// derive from FGameWorldTest or FEditorWorldTest under their own name
// (`class RoadTest : public FGameWorldTest {};`, then TEST_F(RoadTest, ...)).

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

class FWorldFixture : public ::testing::Test
{
protected:
	FWorldFixture(EWorldType::Type InWorldType, bool bInBeginPlay)
		: WorldType(InWorldType), bBeginPlay(bInBeginPlay)
	{
	}

	void SetUp() override
	{
		World = UWorld::CreateWorld(WorldType, false);
		if (bBeginPlay)
		{
			World->BeginPlay();
		}
	}

	/** A test that destroys and collects the world itself sets World to null. */
	void TearDown() override
	{
		if (World)
		{
			World->DestroyWorld(false);
			World = nullptr;
		}
		CollectGarbage();
	}

	/** Runs Frames world frames of DeltaSeconds each. */
	void TickWorld(float DeltaSeconds, int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			World->Tick(DeltaSeconds);
		}
	}

	template <class T>
	T* Spawn(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return World->SpawnActor<T>(Location, Rotation, SpawnParameters);
	}

	UWorld* World = nullptr;

private:
	EWorldType::Type WorldType;
	bool bBeginPlay;
};

/** A game world whose play has begun. */
class FGameWorldTest : public FWorldFixture
{
protected:
	FGameWorldTest()
		: FWorldFixture(EWorldType::Game, true)
	{
	}
};

/** An editor world: not a game world, and play never begins. */
class FEditorWorldTest : public FWorldFixture
{
protected:
	FEditorWorldTest()
		: FWorldFixture(EWorldType::Editor, false)
	{
	}
};
