#pragma once

// Net modes, tick functions and level tick kinds, as one include.

#include "Engine/ActorComponentTickFunction.h"
#include "Engine/ActorTickFunction.h"
#include "Engine/LevelTick.h"
#include "Engine/NetMode.h"
#include "Engine/TickFunction.h"
