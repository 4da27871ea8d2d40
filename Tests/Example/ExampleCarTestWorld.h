#pragma once

// The example game with its car: a wide floor, the game mode's example character played by one
// player whose keys the tests press, and helpers to lay roads and put the player in a car.

#include "Collision/CollisionTestActors.h"
#include "Components/SplineComponent.h"
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "KestraneTestExampleGameMode.h"
#include "Misc/Paths.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

class FExampleCarWorld : public FWorldFixture
{
protected:
	static constexpr float Frame = 1.0f / 60.0f;
	/** Half size of the floor at Z 0, cm; beyond it (|X| or |Y| above 20000) there is no ground. */
	static constexpr float FloorHalfSize = 20000.0f;
	/** A standing example character's centre: half height 92 plus the 2.15 cm it floats. */
	static constexpr float StandingZ = 94.15f;
	/** A car's centre hovers this far above the ground under its probes. */
	static constexpr float HoverZ = 80.0f;

	FExampleCarWorld()
		: FWorldFixture(EWorldType::Game, false)
	{
	}

	void SetUp() override
	{
		// The repository's own project folder, so the character's weather collection loads.
		FPaths::SetProjectDir(FPaths::GetPath(FString(__FILE__)) + TEXT("/../../"));
		FWorldFixture::SetUp();
		SpawnFloor(FVector::ZeroVector, FloorHalfSize);
		Spawn<APlayerStart>(FVector(0.0f, 0.0f, StandingZ));
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FPaths::SetProjectDir(FString());
	}

	/** A flat square of ground at Z 0 centred on Centre. */
	void SpawnFloor(const FVector& Centre, float HalfSize)
	{
		UProceduralMeshComponent* const Floor = CollisionTestActors::AddRoot<UProceduralMeshComponent>(World->SpawnActor<AActor>());
		Floor->GetOwner()->SetActorLocation(Centre);
		Floor->SetCollisionProfileName(TEXT("BlockAll"));
		CollisionTestActors::MakeFlatSection(Floor, 0.0f, HalfSize);
	}

	/** Starts play with the example game mode; the first player's character. */
	AKestraneExampleCharacter* StartPlay()
	{
		FString Error;
		EXPECT_TRUE(World->SetGameMode(AKestraneTestExampleGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
		Player = World->SpawnPlayActor(FString(), Error);
		EXPECT_NE(Player, nullptr) << TCHAR_TO_UTF8(*Error);
		World->BeginPlay();
		Character = Player ? Player->GetPawn<AKestraneExampleCharacter>() : nullptr;
		return Character;
	}

	/** A built straight road from Start along Yaw, Length cm long, with Profile (the fallback profile when null). */
	AKestraneRoad* SpawnRoad(const FVector& Start, float Length, UKestraneProfile* Profile = nullptr, float Yaw = 0.0f)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>(Start, FRotator(0.0f, Yaw, 0.0f));
		Road->Profile = Profile;
		Road->Spline->SetSplinePoints({FVector::ZeroVector, FVector(Length, 0.0f, 0.0f)}, ESplineCoordinateSpace::Local);
		Road->Rebuild();
		return Road;
	}

	AKestraneExampleCar* SpawnCar(const FVector& Location, float Yaw = 0.0f)
	{
		return Spawn<AKestraneExampleCar>(Location, FRotator(0.0f, Yaw, 0.0f));
	}

	void Press(const FKey& Key) { Player->InputKey(Key, IE_Pressed, 1.0f, false); }
	void Release(const FKey& Key) { Player->InputKey(Key, IE_Released, 0.0f, false); }
	/** Presses and releases Key, then runs one frame. */
	void Tap(const FKey& Key)
	{
		Press(Key);
		Release(Key);
		TickWorld(Frame);
	}

	void TickFor(float Seconds) { TickWorld(Frame, FMath::RoundToInt(Seconds / Frame)); }

	/** The car the player drives, or null. */
	AKestraneExampleCar* PlayerCar() const { return Player ? Player->GetPawn<AKestraneExampleCar>() : nullptr; }

	APlayerController* Player = nullptr;
	AKestraneExampleCharacter* Character = nullptr;
};
