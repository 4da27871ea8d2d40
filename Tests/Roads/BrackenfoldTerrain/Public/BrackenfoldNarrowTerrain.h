/*
 * Holds an Edits array whose elements have a Center too small for two floats.
 */
#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldNarrowEdit.h"
#include "GameFramework/Actor.h"
#include "BrackenfoldNarrowTerrain.generated.h"

UCLASS()
class ABrackenfoldNarrowTerrain : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<FBrackenfoldNarrowEdit> Edits;
};
