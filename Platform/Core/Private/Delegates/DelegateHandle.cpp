/*
 * Numbers generated handles from one atomic counter, starting at 1.
 */
#include "Delegates/DelegateHandle.h"

#include <atomic>

FDelegateHandle::FDelegateHandle(EGenerateNewHandleType)
{
	static std::atomic<uint64> LastID{0};
	ID = ++LastID;
}
