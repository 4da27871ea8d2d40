#pragma once

// Net modes and tick functions, as one include.

#include "Engine/ActorTickFunction.h"
#include "Engine/NetMode.h"
#include "Engine/TickFunction.h"
