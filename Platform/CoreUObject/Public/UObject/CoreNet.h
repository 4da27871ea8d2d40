#pragma once

// FLifetimeProperty: one entry of the list an actor's GetLifetimeReplicatedProps fills (DOREPLIFETIME).

#include "CoreMinimal.h"

/**
 * A property the net driver replicates for as long as the object lives, named by its RepIndex:
 * its place among the class's replicated (CPF_Net) properties, super classes' first, each class's
 * in declaration order. Every entry replicates without conditions.
 */
struct FLifetimeProperty
{
	uint16 RepIndex = 0;

	FLifetimeProperty() = default;
	explicit FLifetimeProperty(uint16 InRepIndex)
		: RepIndex(InRepIndex)
	{
	}

	bool operator==(const FLifetimeProperty& Other) const { return RepIndex == Other.RepIndex; }
};
