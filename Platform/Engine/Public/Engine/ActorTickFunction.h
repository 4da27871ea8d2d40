#pragma once

#include "Engine/TickFunction.h"

/** An actor's per-frame tick (AActor::PrimaryActorTick). */
struct FActorTickFunction : public FTickFunction
{
};
