/*
 * Counts each Rebuild call before running the inherited one, so tests can compare counts around an
 * action.
 */
#pragma once

#include "CoreMinimal.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneTestJunction.generated.h"

/** A junction that counts its rebuilds. */
UCLASS()
class AKestraneTestJunction : public AKestraneJunction
{
	GENERATED_BODY()

public:
	int32 RebuildCount = 0;

	virtual void Rebuild() override
	{
		++RebuildCount;
		Super::Rebuild();
	}
};
