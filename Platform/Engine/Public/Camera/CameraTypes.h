#pragma once

#include "CoreMinimal.h"

/** Where a view is seen from: world location, rotation (looking along its X axis) and horizontal field of view in degrees. */
struct FMinimalViewInfo
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 90.0f;
};
