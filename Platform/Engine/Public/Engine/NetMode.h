#pragma once

#include "CoreTypes.h"

/** A world's part in a networked game. */
enum ENetMode : uint8
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};
