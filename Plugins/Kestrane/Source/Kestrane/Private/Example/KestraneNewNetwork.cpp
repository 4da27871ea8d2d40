#include "Example/KestraneNewNetwork.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleTerrain.h"
#include "GameFramework/PlayerController.h"
#include "Library/KestraneLibrary.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"

namespace
{
	/** Game seconds after an accepted request during which further requests for that world are dropped. */
	constexpr float NewNetworkDebounce = 0.75f;
	/** A road spot stays this far inside the built part of its road, cm. */
	constexpr float SpotEndMargin = 300.0f;
	/** Step of the search for a spot off the bridges, cm. */
	constexpr float BridgeSearchStep = 400.0f;
	/** Cars put back after a new network stand this far apart along their roads, cm. */
	constexpr float CarSpacing = 700.0f;

	/** The last accepted request, for the whole process: a map change keeps it, but a new world never matches it. */
	TWeakObjectPtr<UWorld> LastRegenerateWorld;
	float LastRegenerateTime = 0.0f;

	/** The new network's ground on the example terrains, then every car and every player's character on it. */
	void RefreshAfterNewNetwork(UWorld* World)
	{
		for (TActorIterator<AKestraneExampleTerrain> It(World); It; ++It)
		{
			It->FlushShape();
		}
		// Off the bridges, 700 cm apart along a road the cars share.
		int32 CarNumber = 0;
		for (TActorIterator<AKestraneExampleCar> It(World); It; ++It)
		{
			It->PlaceOnRoad(true, CarSpacing * static_cast<float>(CarNumber++));
		}
		for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
		{
			const APlayerController* const Player = It->Get();
			if (AKestraneExampleCharacter* const Character = Player ? Player->GetPawn<AKestraneExampleCharacter>() : nullptr)
			{
				Character->PlaceOnNetwork();
			}
		}
	}
}

void RegenerateNetwork(UWorld* World, bool bPreviousSeed)
{
	AKestraneNetwork* const Network = FindNetwork(World);
	if (Network == nullptr || Network->GetLocalRole() != ROLE_Authority)
	{
		return;
	}
	const float Now = World->GetTimeSeconds();
	if (LastRegenerateWorld.Get() == World && Now - LastRegenerateTime < NewNetworkDebounce)
	{
		return;
	}
	LastRegenerateWorld = World;
	LastRegenerateTime = Now;
	if (bPreviousSeed && Network->PreviousSeed != 0)
	{
		Swap(Network->Seed, Network->PreviousSeed);
		Network->Generate();
	}
	else
	{
		// Without a previous seed, Shift+R makes a new random network too.
		Network->RandomizeSeed();
	}
	RefreshAfterNewNetwork(World);
}

bool FindRoadSpot(UObject* WorldContextObject, const FVector& Location, float OffsetAlong, bool bAvoidBridges, float& OutYaw, AKestraneRoad*& OutRoad, float& OutDistance)
{
	float Nearest = 0.0f;
	float Lateral = 0.0f;
	FVector Surface = FVector::ZeroVector;
	AKestraneRoad* const Road = UKestraneLibrary::FindNearestRoad(WorldContextObject, Location, 0.0f, Nearest, Lateral, Surface);
	if (Road == nullptr)
	{
		return false;
	}
	const float Lo = static_cast<float>(Road->StartDistance) + SpotEndMargin;
	const float Hi = FMath::Max(static_cast<float>(Road->EndDistance) - SpotEndMargin, Lo);
	float Distance = FMath::Clamp(Nearest + OffsetAlong, Lo, Hi);
	if (bAvoidBridges)
	{
		// The search starts from the kept distance, not the wanted one: a spot wanted far past an
		// end would otherwise try that end over and over and never reach the road before it.
		const float Centre = Distance;
		for (float Step = 0.0f; Step < Hi - Lo + BridgeSearchStep && Road->IsBridgeAt(Distance); Step += BridgeSearchStep)
		{
			const float Ahead = FMath::Clamp(Centre + Step, Lo, Hi);
			Distance = Road->IsBridgeAt(Ahead) ? FMath::Clamp(Centre - Step, Lo, Hi) : Ahead;
		}
	}
	OutRoad = Road;
	OutDistance = Distance;
	OutYaw = Road->GetRotationAtDistance(Distance).Yaw;
	return true;
}
