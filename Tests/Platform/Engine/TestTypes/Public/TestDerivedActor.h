#pragma once

#include "CoreMinimal.h"
#include "TestLifecycleActor.h"
#include "TestDerivedActor.generated.h"

/** A subclass, for class filters of actor scans. */
UCLASS()
class ATestDerivedActor : public ATestLifecycleActor
{
	GENERATED_BODY()
};
