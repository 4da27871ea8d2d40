#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldNarrowPoint.generated.h"

/** A one-float structure: too small to take an edit's centre. */
USTRUCT()
struct FBrackenfoldNarrowPoint
{
	GENERATED_BODY()

	UPROPERTY()
	float X = 0.0f;
};
