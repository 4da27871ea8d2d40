#pragma once

#include "CoreMinimal.h"
#include "KestraneBaselineLayer.generated.h"

/** The weights of one paint layer over one baseline tile, as the editor module captured them. */
USTRUCT()
struct KESTRANE_API FKestraneBaselineLayer
{
	GENERATED_BODY()

	UPROPERTY()
	FName Layer;

	/** The landscape's raw weights of the layer over the tile. */
	UPROPERTY()
	TArray<uint8> Weights;
};
