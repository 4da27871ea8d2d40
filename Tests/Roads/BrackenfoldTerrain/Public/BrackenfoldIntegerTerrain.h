#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldIntegerEdit.h"
#include "GameFramework/Actor.h"
#include "BrackenfoldIntegerTerrain.generated.h"

/** A terrain whose edits keep integers; it has no functions, so nothing is asked to regenerate. */
UCLASS()
class ABrackenfoldIntegerTerrain : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<FBrackenfoldIntegerEdit> Edits;
};
