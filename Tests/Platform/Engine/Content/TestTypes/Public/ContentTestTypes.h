#pragma once

#include "CoreMinimal.h"
#include "ContentTestTypes.generated.h"

/** An enumeration set by name from content. */
UENUM()
enum class EContentTestShape : uint8
{
	Round,
	Square,
	Pointed,
};
