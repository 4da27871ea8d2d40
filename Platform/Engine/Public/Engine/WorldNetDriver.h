#pragma once

#include "CoreTypes.h"

/**
 * The net driver serving or joining a world (the Net module's FNetDriver), as the world's frame
 * sees it: UWorld::Tick calls TickDispatch first and TickFlush last, paused or not.
 */
class IWorldNetDriver
{
public:
	/** Start of the frame, before actor ticks: takes in what arrived and runs its replication notifies. */
	virtual void TickDispatch(float DeltaSeconds) = 0;
	/** End of the frame, after actor ticks and timers: sends what the frame changed. */
	virtual void TickFlush(float DeltaSeconds) = 0;

protected:
	virtual ~IWorldNetDriver() = default;
};
