#pragma once

#include "CoreMinimal.h"
#include "TestEnums.generated.h"

/** A scoped enumeration with a display name and explicit values. */
UENUM(BlueprintType)
enum class ETestMode : uint8
{
	Flatten,
	Channel UMETA(DisplayName = "Cut Channel"),
	None = 5
};

/** A plain enumeration, held through TEnumAsByte. */
UENUM()
enum ETestLegacy : uint8
{
	Legacy_Zero,
	Legacy_One,
	Legacy_Two
};
