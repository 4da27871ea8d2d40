#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "Templates/Function.h"
#include "KestraneTestFieldGround.generated.h"

/**
 * A ground target whose ground is a height field a test writes: Field answers a world X and Y
 * with the height there, or false where there is no ground. Without a field it is flat at 0.
 */
UCLASS()
class AKestraneTestFieldGround : public AActor, public IKestraneGroundTarget
{
	GENERATED_BODY()

public:
	AKestraneTestFieldGround()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	}

	TFunction<bool(float X, float Y, float& OutHeight)> Field;
	int32 HeightCalls = 0;

	virtual bool GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight) override
	{
		++HeightCalls;
		if (!Field)
		{
			OutHeight = 0.0f;
			return true;
		}
		return Field(WorldLocation.X, WorldLocation.Y, OutHeight);
	}
};
