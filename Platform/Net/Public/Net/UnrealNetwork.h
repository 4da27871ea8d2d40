#pragma once

// Registering replicated properties: DOREPLIFETIME in an actor's GetLifetimeReplicatedProps.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/CoreNet.h"

#include <utility>

class FProperty;

/** The class's replicated (CPF_Net) properties in RepIndex order: super classes' first, each class's in declaration order. */
NET_API void GetReplicatedProperties(const UClass* Class, TArray<FProperty*>& OutProperties);

/**
 * Adds the replicated property PropertyName of Class (or of a super class) to the list, once. A
 * property that does not exist or is not marked Replicated or ReplicatedUsing is left out with an
 * error in the log.
 */
NET_API void RegisterReplicatedLifetimeProperty(const UClass* Class, FName PropertyName, TArray<FLifetimeProperty>& OutLifetimeProps);

/** Registers member v of class c, replicated without conditions; the member must exist (checked by the compiler). */
#define DOREPLIFETIME(c, v) \
	do \
	{ \
		static_cast<void>(sizeof(decltype(std::declval<const c&>().v))); \
		RegisterReplicatedLifetimeProperty(c::StaticClass(), FName(TEXT(#v)), OutLifetimeProps); \
	} while (false)
