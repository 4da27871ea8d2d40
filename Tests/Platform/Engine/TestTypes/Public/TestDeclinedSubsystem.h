/*
 * Supplies a subsystem class that refuses to be created, so tests can check that looking it up
 * gives null.
 */
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"

#include "TestDeclinedSubsystem.generated.h"

/** Never made: declines every outer. */
UCLASS()
class UTestDeclinedSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
};
