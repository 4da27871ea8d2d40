#pragma once

#include "CoreTypes.h"

/** The kind of frame a tick belongs to; an unpaused world ticks with LEVELTICK_All. */
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};
