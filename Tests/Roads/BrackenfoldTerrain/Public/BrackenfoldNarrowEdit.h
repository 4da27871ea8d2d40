#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldNarrowPoint.h"
#include "BrackenfoldNarrowEdit.generated.h"

/** An edit whose Center is a structure of one float, followed by a member that a two-float write would overwrite. */
USTRUCT()
struct FBrackenfoldNarrowEdit
{
	GENERATED_BODY()

	UPROPERTY()
	FBrackenfoldNarrowPoint Center;

	UPROPERTY()
	float Radius = 0.0f;

	UPROPERTY()
	float Strength = 0.0f;

	UPROPERTY()
	uint8 Mode = 0;

	UPROPERTY()
	float TargetHeight = 0.0f;
};
