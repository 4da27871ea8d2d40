#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneGroundStamp.h"
#include "UObject/WeakObjectPtrTemplates.h"

/** The stamps one shaper handed to a ground target. */
struct KESTRANE_API FKestraneShaperStamps
{
	/** Weak: a destroyed shaper's entry stays until a removal prunes it. */
	TWeakObjectPtr<UObject> Shaper;
	TArray<FKestraneGroundStamp> Stamps;
};
