#pragma once

#include "CoreTypes.h"

/** An actor's network role on this machine. */
enum ENetRole : uint8
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};
