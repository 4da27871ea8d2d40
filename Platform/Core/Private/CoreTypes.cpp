/*
 * Reports a failed assertion on stderr and aborts the process, so control does not return to the
 * caller.
 */
#include "CoreTypes.h"

#include <cstdio>
#include <cstdlib>

namespace Kestrane::Private
{
	void AssertFailed(const char* Expression, const char* File, int Line, const char* Message)
	{
		std::fprintf(stderr, "Assertion failed: %s%s%s [%s:%d]\n", Expression, Message ? ": " : "", Message ? Message : "", File, Line);
		std::fflush(stderr);
		std::abort();
	}
}
