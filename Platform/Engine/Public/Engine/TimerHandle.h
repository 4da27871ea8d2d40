#pragma once

#include "CoreTypes.h"

/** Names one timer of a timer manager: invalid until SetTimer fills it, and again after ClearTimer. */
struct FTimerHandle
{
	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }

	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }

private:
	friend class FTimerManager;

	/** Serial of the timer within its manager; never reused, 0 = none. */
	uint64 Handle = 0;
};
