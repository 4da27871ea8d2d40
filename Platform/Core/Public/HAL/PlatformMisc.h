#pragma once

#include "CoreTypes.h"

/** The process's exit request and status. Game thread only. */
struct CORE_API FPlatformMisc
{
	/**
	 * Asks the application to end, keeping the status already asked for (0 by default). Not
	 * forced: the engine loop finishes the frame that is running and ends. Forced: the process
	 * ends at once, without cleaning up.
	 */
	static void RequestExit(bool bForce);
	/** RequestExit with the status the program returns; a later request replaces the status. */
	static void RequestExitWithStatus(bool bForce, uint8 ReturnCode);
	/** True from the first request until ResetExitRequest. */
	static bool IsRequestingExit();
	/** The status of the last request (0 before any). */
	static uint8 GetRequestedExitStatus();
	/** Forgets the request and its status (a new engine loop starts). */
	static void ResetExitRequest();
};
