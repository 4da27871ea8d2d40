#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

/** A ticker callback: takes the frame's delta time in seconds, returns true to stay registered. */
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

/**
 * Callbacks run from Tick, the engine loop's first step of every frame. Game thread only.
 *
 * Callbacks run in order of adding. One that returns false is removed; one whose weak target is
 * gone is removed without being called. Adding and removing from inside a callback is safe: a
 * callback added during a tick first runs on the next tick, one removed during a tick before its
 * turn does not run in it, and one may remove itself.
 */
class FTicker
{
public:
	/** The process-wide ticker that the engine loop ticks. */
	static FTicker& GetCoreTicker();

	FTicker() = default;
	FTicker(const FTicker&) = delete;
	FTicker& operator=(const FTicker&) = delete;

	/**
	 * Registers Delegate to run on ticks once InDelay seconds of ticked time have passed since now,
	 * and after that at most once per InDelay (0: every tick). Returns the delegate's own handle;
	 * an unbound delegate is not added and gives an invalid handle.
	 */
	FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float InDelay = 0.0f);

	/** The same for a plain function; the name is only descriptive. An empty function is not added. */
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);

	/** Removes every registration with this handle; an invalid or unknown handle does nothing. */
	void RemoveTicker(FDelegateHandle Handle);

	/**
	 * Advances the ticker's clock by DeltaTime and runs the callbacks that are due, each given
	 * DeltaTime (the frame's delta, also for callbacks with a delay). Must not be called from a callback.
	 */
	void Tick(float DeltaTime);

private:
	struct FElement
	{
		// Ticker clock time at or after which the callback next runs.
		double FireTime = 0.0;
		float DelayTime = 0.0f;
		FTickerDelegate Delegate;
		// Set instead of erasing while a tick runs, so the running callable stays alive.
		bool bRemoved = false;
	};

	// Registered callbacks, in order of adding; during a tick only those added by its callbacks.
	TArray<FElement> Elements;
	// The callbacks a running tick works through.
	TArray<FElement> TickingElements;
	// Sum of all delta times ticked.
	double CurrentTime = 0.0;
	bool bInTick = false;
};
