// Getting into the example car: the nearest free one, or a new one on the nearest road.

#include "Example/KestraneExampleCharacter.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleHUD.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Controller.h"
#include "Library/KestraneLibrary.h"
#include "Road/KestraneRoad.h"

namespace
{
	/** A car without a controller strictly closer than this (cm) is taken rather than a new one spawned. */
	constexpr float FreeCarReach = 3000.0f;
	/** A new car goes onto a road this close (cm), 120 cm above its surface; else 400 cm ahead. */
	constexpr float SpawnRoadReach = 6000.0f;
	constexpr float SpawnRoadLift = 120.0f;
	constexpr float SpawnAhead = 400.0f;

	/** The nearest car without a controller closer than FreeCarReach to Location; the first of equals. */
	AKestraneExampleCar* FindFreeCar(UWorld* World, const FVector& Location)
	{
		AKestraneExampleCar* Nearest = nullptr;
		float NearestDistance = FreeCarReach;
		for (TActorIterator<AKestraneExampleCar> It(World); It; ++It)
		{
			const float Distance = FVector::Dist(It->GetActorLocation(), Location);
			if (It->GetController() == nullptr && Distance < NearestDistance)
			{
				Nearest = *It;
				NearestDistance = Distance;
			}
		}
		return Nearest;
	}

	/** A new car of the character's CarClass on the nearest road within SpawnRoadReach, else ahead of it; null without a usable
	 * class or when the spawn fails. */
	AKestraneExampleCar* SpawnCar(AKestraneExampleCharacter& Character)
	{
		UClass* const Class = Character.CarClass.Get();
		if (!Class)
		{
			return nullptr;
		}
		float Distance = 0.0f;
		float Lateral = 0.0f;
		FVector SurfaceLocation = FVector::ZeroVector;
		FVector Location;
		float Yaw = 0.0f;
		if (const AKestraneRoad* const Road = UKestraneLibrary::FindNearestRoad(&Character, Character.GetActorLocation(), SpawnRoadReach, Distance, Lateral, SurfaceLocation))
		{
			Location = SurfaceLocation + FVector(0.0f, 0.0f, SpawnRoadLift);
			Yaw = Road->GetRotationAtDistance(Distance).Yaw;
		}
		else
		{
			Location = Character.GetActorLocation() + SpawnAhead * Character.GetRootComponent()->GetForwardVector();
			Yaw = Character.GetActorRotation().Yaw;
		}
		FActorSpawnParameters Parameters;
		Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
		return Character.GetWorld()->SpawnActor<AKestraneExampleCar>(Class, Location, FRotator(0.0f, Yaw, 0.0f), Parameters);
	}
}

AKestraneExampleCar* AKestraneExampleCharacter::DriveNearestCar()
{
	UWorld* const World = GetWorld();
	AController* const Player = GetController();
	if (!World || !Player)
	{
		return nullptr;
	}
	if (GetNetMode() == NM_Client)
	{
		if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
		{
			HUD->ShowMessage(NSLOCTEXT("KestraneExamples", "HostCarTitle", "The example car is for the host"),
				NSLOCTEXT("KestraneExamples", "HostCarText", "It is a single-player example and does not replicate its driving."));
		}
		return nullptr;
	}

	AKestraneExampleCar* Car = FindFreeCar(World, GetActorLocation());
	const bool bNewCar = Car == nullptr;
	if (bNewCar)
	{
		Car = SpawnCar(*this);
		if (!Car)
		{
			return nullptr;
		}
	}

	Car->Driver = this;
	SetActorHiddenInGame(true);
	SetActorEnableCollision(false);
	GetCharacterMovement()->SetMovementMode(MOVE_None);
	UpdateSpeed();
	Player->Possess(Car);
	if (bNewCar)
	{
		Car->PlaceOnRoad(false, 0.0f);
	}
	TutorialFlags |= TutorialCar;
	return Car;
}
