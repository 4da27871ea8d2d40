#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldEdit.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "BrackenfoldTerrain.generated.h"

/**
 * The outside terrain for tests: "/Script/BrackenfoldTerrain.BrackenfoldTerrain" with the whole
 * contract. Its ground is a plane through the actor's origin, raised by GroundHeight and rising
 * SlopeX per cm of world X; it counts the calls it gets.
 */
UCLASS()
class ABrackenfoldTerrain : public AActor
{
	GENERATED_BODY()

public:
	ABrackenfoldTerrain()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	}

	UPROPERTY()
	TArray<FBrackenfoldEdit> Edits;

	/** Ground above the origin, cm. */
	UPROPERTY()
	float GroundHeight = 0.0f;

	/** Rise of the ground per cm of world X. */
	UPROPERTY()
	float SlopeX = 0.0f;

	/** World water level, cm. */
	UPROPERTY()
	float SeaLevel = -250.0f;

	int32 AddEditCalls = 0;
	int32 RegenerateCalls = 0;

	UFUNCTION(BlueprintCallable, Category = "Terrain")
	void AddEdit(const FBrackenfoldEdit& Edit)
	{
		++AddEditCalls;
		Edits.Add(Edit);
	}

	UFUNCTION(BlueprintCallable, Category = "Terrain")
	void Regenerate()
	{
		++RegenerateCalls;
	}

	UFUNCTION(BlueprintCallable, Category = "Terrain")
	float GetHeightAt(FVector Location) const
	{
		return GetActorLocation().Z + GroundHeight + SlopeX * Location.X;
	}

	UFUNCTION(BlueprintCallable, Category = "Terrain")
	float GetSeaLevel() const
	{
		return SeaLevel;
	}
};
