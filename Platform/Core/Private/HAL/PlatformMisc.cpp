/*
 * Records an exit request and its status for callers to poll; only a forced request ends the
 * process.
 */
#include "HAL/PlatformMisc.h"

#include <cstdlib>

namespace
{
	bool GExitRequested = false;
	uint8 GExitStatus = 0;
}

void FPlatformMisc::RequestExit(bool bForce)
{
	// Keeps the status of an earlier request.
	RequestExitWithStatus(bForce, GExitStatus);
}

void FPlatformMisc::RequestExitWithStatus(bool bForce, uint8 ReturnCode)
{
	GExitRequested = true;
	GExitStatus = ReturnCode;
	if (bForce)
	{
		// Skips atexit handlers and static destructors.
		std::_Exit(ReturnCode);
	}
}

bool FPlatformMisc::IsRequestingExit()
{
	return GExitRequested;
}

uint8 FPlatformMisc::GetRequestedExitStatus()
{
	return GExitStatus;
}

void FPlatformMisc::ResetExitRequest()
{
	GExitRequested = false;
	GExitStatus = 0;
}
