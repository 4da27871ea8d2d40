#pragma once

#include "CoreTypes.h"

class AActor;
class UFunction;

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

	/** Where a remote function (FUNC_Net) called on Actor runs: a FunctionCallspace value (see AActor::GetFunctionCallspace). */
	virtual int32 GetFunctionCallspace(AActor* Actor, UFunction* Function) = 0;
	/** Sends the call of Function on Actor with its parameter block Parms to the machine where it runs; false when it cannot go. */
	virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms) = 0;

protected:
	virtual ~IWorldNetDriver() = default;
};
