#pragma once

#include "Engine/TickFunction.h"

/** A component's per-frame tick (UActorComponent::PrimaryComponentTick). */
struct FActorComponentTickFunction : public FTickFunction
{
};
