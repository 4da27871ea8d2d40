#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "KestraneTestGroundTarget.generated.h"

/**
 * A native ground target for tests: keeps one stamp list per shaper, counts its calls, and has
 * flat ground at GroundHeight within HalfExtent (cm, in X and Y) of its location.
 */
UCLASS()
class AKestraneTestGroundTarget : public AActor, public IKestraneGroundTarget
{
	GENERATED_BODY()

public:
	AKestraneTestGroundTarget()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	}

	TMap<UObject*, TArray<FKestraneGroundStamp>> StampsByShaper;
	int32 ApplyCalls = 0;
	int32 RemoveCalls = 0;
	int32 HeightCalls = 0;
	bool bShapeOnClients = false;
	float GroundHeight = 0.0f;
	float HalfExtent = 1.0e9f;

	virtual bool ShouldShapeKestraneGroundOnClients_Implementation() override
	{
		return bShapeOnClients;
	}

	virtual void RemoveKestraneStamps_Implementation(UObject* Shaper) override
	{
		++RemoveCalls;
		StampsByShaper.Remove(Shaper);
	}

	virtual void ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps) override
	{
		++ApplyCalls;
		StampsByShaper.Add(Shaper, Stamps);
	}

	virtual bool GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight) override
	{
		++HeightCalls;
		const FVector Offset = WorldLocation - GetActorLocation();
		if (FMath::Abs(Offset.X) > HalfExtent || FMath::Abs(Offset.Y) > HalfExtent)
		{
			return false;
		}
		OutHeight = GroundHeight;
		return true;
	}

	/** The stamps kept for Shaper; empty when none. */
	TArray<FKestraneGroundStamp> GetStamps(UObject* Shaper) const
	{
		const TArray<FKestraneGroundStamp>* Stamps = StampsByShaper.Find(Shaper);
		return Stamps ? *Stamps : TArray<FKestraneGroundStamp>();
	}
};
