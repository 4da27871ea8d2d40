#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldIntegerEdit.generated.h"

/** An edit with integer sizes, a plain byte for Mode and no bClearScatter. */
USTRUCT()
struct FBrackenfoldIntegerEdit
{
	GENERATED_BODY()

	UPROPERTY()
	FVector2D Center = FVector2D(0.0f, 0.0f);

	UPROPERTY()
	int32 Radius = 0;

	UPROPERTY()
	int32 Strength = 0;

	UPROPERTY()
	uint8 Mode = 0;

	UPROPERTY()
	int32 TargetHeight = 0;
};
