/*
 * Handles failed checks: one path prints to stderr and aborts, the other logs a warning when told
 * it is the site's first failure, then returns.
 */
#include "CoreTypes.h"

#include "Logging/LogMacros.h"

#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY_STATIC(LogOutputDevice, Log, All);

namespace Kestrane::Private
{
	void AssertFailed(const char* Expression, const char* File, int Line, const char* Message)
	{
		std::fprintf(stderr, "Assertion failed: %s%s%s [%s:%d]\n", Expression, Message ? ": " : "", Message ? Message : "", File, Line);
		// abort() need not flush streams, so the message goes out first.
		std::fflush(stderr);
		std::abort();
	}

	bool EnsureFailed(const char* Expression, const char* File, int Line, bool bFirstAtSite)
	{
		if (bFirstAtSite)
		{
			UE_LOG(LogOutputDevice, Warning, TEXT("Ensure condition failed: %hs [File:%hs] [Line: %d]"), Expression, File, Line);
		}
		return false;
	}
}
