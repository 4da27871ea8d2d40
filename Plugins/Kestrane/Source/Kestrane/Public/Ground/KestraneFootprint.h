#pragma once

#include "CoreMinimal.h"
#include "KestraneFootprint.generated.h"

/** The landscape tiles of one landscape that the editor module changed for a shaper. */
USTRUCT()
struct KESTRANE_API FKestraneFootprint
{
	GENERATED_BODY()

	/** Which landscape. */
	UPROPERTY()
	FGuid LandscapeGuid;

	/** The tiles of that landscape that were changed. */
	UPROPERTY()
	TArray<FIntPoint> Tiles;
};
