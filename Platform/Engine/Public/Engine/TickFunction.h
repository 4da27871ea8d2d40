#pragma once

#include "CoreTypes.h"

/** Whether and how something ticks each frame. */
struct FTickFunction
{
	/** Set in constructors: only tick functions that can ever tick are ever called. */
	bool bCanEverTick = false;
	/** Whether ticking is on until SetTickFunctionEnable says otherwise. */
	bool bStartWithTickEnabled = true;

	/** Switches ticking on or off, from the next tick the world runs. */
	void SetTickFunctionEnable(bool bInEnabled) { EnabledState = bInEnabled ? 1 : 0; }

	/** The last SetTickFunctionEnable, or bStartWithTickEnabled before the first. */
	bool IsTickFunctionEnabled() const { return EnabledState < 0 ? bStartWithTickEnabled : EnabledState == 1; }

private:
	int8 EnabledState = -1;
};
