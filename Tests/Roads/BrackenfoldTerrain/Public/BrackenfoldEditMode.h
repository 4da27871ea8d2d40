#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldEditMode.generated.h"

/** How an edit changes the terrain. Flatten is deliberately not 0 or 2, so tests see it was looked up by name. */
UENUM()
enum class EBrackenfoldEditMode : uint8
{
	Raise,
	Lower,
	Smooth,
	Flatten
};
