#pragma once

// The example game as it plays, for the example tests: a wide floor at Z 0, a player start, the
// repository's project folder (so the character's weather collection loads) and the example game
// mode's character played by one player whose keys the tests press. The helpers that take a world
// serve the other worlds of a test too (a second world, a listen server's).

#include "Collision/CollisionTestActors.h"
#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleGameMode.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/Paths.h"
#include "NetTestFixture.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

namespace ExamplePlay
{
	constexpr float Frame = 1.0f / 60.0f;
	/** Half size of the floor at Z 0, cm; beyond it (|X| or |Y| above 20000) there is no ground. */
	constexpr float FloorHalfSize = 20000.0f;
	/** A standing example character's centre: half height 92 plus the 2.15 cm it floats. */
	constexpr float StandingZ = 94.15f;

	/** The repository's own project folder. */
	inline FString RepositoryProjectDir()
	{
		return FPaths::GetPath(FString(__FILE__)) + TEXT("/../../");
	}

	/** A flat square of ground at Z 0 centred on Centre, blocking everything. */
	inline UProceduralMeshComponent* SpawnFloor(UWorld* World, const FVector& Centre = FVector::ZeroVector, float HalfSize = FloorHalfSize)
	{
		UProceduralMeshComponent* const Floor = CollisionTestActors::SpawnFloor(World, Centre, 0.0f);
		CollisionTestActors::MakeFlatSection(Floor, 0.0f, HalfSize);
		return Floor;
	}

	/** A built straight road from Start along Yaw, Length cm long, with Profile (the fallback profile when null). */
	inline AKestraneRoad* SpawnRoad(UWorld* World, const FVector& Start, float Length, UKestraneProfile* Profile = nullptr, float Yaw = 0.0f)
	{
		AKestraneRoad* const Road = World->SpawnActor<AKestraneRoad>(Start, FRotator(0.0f, Yaw, 0.0f));
		Road->Profile = Profile;
		Road->Spline->SetSplinePoints({FVector::ZeroVector, FVector(Length, 0.0f, 0.0f)}, ESplineCoordinateSpace::Local);
		Road->Rebuild();
		return Road;
	}

	/** A network actor that waits to be asked (it builds nothing on BeginPlay), so FindNetwork finds one. */
	inline AKestraneNetwork* SpawnWaitingNetwork(UWorld* World)
	{
		const FTransform Transform;
		AKestraneNetwork* const Network = World->SpawnActorDeferred<AKestraneNetwork>(AKestraneNetwork::StaticClass(), Transform);
		Network->bGenerateOnBeginPlay = false;
		Network->FinishSpawning(Transform);
		return Network;
	}

	/** A small network (four random nodes over 200 m by 200 m) that waits to be asked, with start seed 1. */
	inline AKestraneNetwork* SpawnSmallNetwork(UWorld* World)
	{
		const FTransform Transform(FRotator::ZeroRotator, FVector::ZeroVector, FVector(0.25f, 0.25f, 1.0f));
		AKestraneNetwork* const Network = World->SpawnActorDeferred<AKestraneNetwork>(AKestraneNetwork::StaticClass(), Transform);
		Network->NodeCount = 4;
		Network->MinNodeSpacing = 4000.0f;
		Network->bGenerateOnBeginPlay = false;
		Network->FinishSpawning(Transform);
		return Network;
	}

	/** Key pressed and released on Controller within one frame. */
	inline void PressAndRelease(APlayerController* Controller, const FKey& Key)
	{
		Controller->InputKey(Key, IE_Pressed, 1.0f, false);
		Controller->InputKey(Key, IE_Released, 0.0f, false);
	}
}

/** The example game in one game world; play starts when the test calls StartPlay. */
class FExamplePlayWorld : public FWorldFixture
{
protected:
	static constexpr float Frame = ExamplePlay::Frame;
	static constexpr float FloorHalfSize = ExamplePlay::FloorHalfSize;
	static constexpr float StandingZ = ExamplePlay::StandingZ;

	FExamplePlayWorld()
		: FWorldFixture(EWorldType::Game, false)
	{
	}

	void SetUp() override
	{
		FPaths::SetProjectDir(ExamplePlay::RepositoryProjectDir());
		FWorldFixture::SetUp();
		Floor = ExamplePlay::SpawnFloor(World);
		Spawn<APlayerStart>(FVector(0.0f, 0.0f, StandingZ));
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FPaths::SetProjectDir(FString());
	}

	/** Starts play with the example game mode; the first player's character. */
	AKestraneExampleCharacter* StartPlay()
	{
		FString Error;
		EXPECT_TRUE(World->SetGameMode(AKestraneExampleGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
		Player = World->SpawnPlayActor(FString(), Error);
		EXPECT_NE(Player, nullptr) << TCHAR_TO_UTF8(*Error);
		World->BeginPlay();
		Character = Player ? Player->GetPawn<AKestraneExampleCharacter>() : nullptr;
		return Character;
	}

	AKestraneRoad* SpawnRoad(const FVector& Start, float Length, UKestraneProfile* Profile = nullptr, float Yaw = 0.0f)
	{
		return ExamplePlay::SpawnRoad(World, Start, Length, Profile, Yaw);
	}

	void Press(const FKey& Key) { Player->InputKey(Key, IE_Pressed, 1.0f, false); }
	void Release(const FKey& Key) { Player->InputKey(Key, IE_Released, 0.0f, false); }
	/** Presses and releases Key, then runs one frame. */
	void Tap(const FKey& Key)
	{
		ExamplePlay::PressAndRelease(Player, Key);
		TickFor(Frame);
	}

	/** Ticks for Seconds of frames; the highest Z the character reached meanwhile. */
	float TickFor(float Seconds)
	{
		float HighestZ = Character->GetActorLocation().Z;
		for (int32 Frames = FMath::RoundToInt(Seconds / Frame); Frames > 0; --Frames)
		{
			World->Tick(Frame);
			HighestZ = FMath::Max(HighestZ, Character->GetActorLocation().Z);
		}
		return HighestZ;
	}

	UCharacterMovementComponent* Movement() const { return Character->GetCharacterMovement(); }

	/** The floor at Z 0, FloorHalfSize to each side of the origin. */
	UProceduralMeshComponent* Floor = nullptr;
	APlayerController* Player = nullptr;
	AKestraneExampleCharacter* Character = nullptr;
};

/** A listen server and a client joined in memory, the example game mode playing the example character. */
class FExampleNetWorlds : public FNetWorldsTest
{
protected:
	void SetUp() override
	{
		FNetWorldsTest::SetUp();
		FPaths::SetProjectDir(ExamplePlay::RepositoryProjectDir());
		GameModeClass = AKestraneExampleGameMode::StaticClass();
	}
};
