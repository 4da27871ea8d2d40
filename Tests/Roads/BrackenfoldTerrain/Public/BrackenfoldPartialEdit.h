/*
 * Gives the partial terrain its edit layout; lacking TargetHeight, it makes the binding refuse the
 * class.
 */
#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldPartialEdit.generated.h"

/** An edit without TargetHeight. */
USTRUCT()
struct FBrackenfoldPartialEdit
{
	GENERATED_BODY()

	UPROPERTY()
	FVector Center = FVector::ZeroVector;

	UPROPERTY()
	float Radius = 0.0f;

	UPROPERTY()
	float Strength = 0.0f;

	UPROPERTY()
	uint8 Mode = 0;
};
