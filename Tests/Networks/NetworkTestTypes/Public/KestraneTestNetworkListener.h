/*
 * Adds one to Calls on each HandleGenerated call, a UFUNCTION so that a dynamic delegate can bind
 * it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Networks/KestraneNetwork.h"
#include "KestraneTestNetworkListener.generated.h"

/** Counts a network's OnGenerated broadcasts. */
UCLASS()
class UKestraneTestNetworkListener : public UObject
{
	GENERATED_BODY()

public:
	int32 Calls = 0;

	UFUNCTION()
	void HandleGenerated(AKestraneNetwork* Network) { ++Calls; }
};
