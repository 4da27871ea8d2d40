#pragma once

#include "CoreMinimal.h"
#include "Editor/KestraneBaselineLayer.h"
#include "KestraneBaselineTile.generated.h"

/** One landscape tile as it was before roads changed it; written only by the editor module. */
USTRUCT()
struct KESTRANE_API FKestraneBaselineTile
{
	GENERATED_BODY()

	UPROPERTY()
	FIntPoint Tile = FIntPoint(0, 0);

	/** The landscape's raw height samples of the tile. */
	UPROPERTY()
	TArray<uint16> Heights;

	UPROPERTY()
	TArray<FKestraneBaselineLayer> Layers;
};
