/*
 * Keeps timers in one array against a clock that advances only in Tick. Setting a timer stores its
 * due time and a fresh handle number; Tick then runs due callbacks one by one, earliest first.
 * Queries and clearing find a timer by a linear search for its handle.
 */
#include "TimerManager.h"

int32 FTimerManager::FindTimerIndex(FTimerHandle InHandle) const
{
	if (!InHandle.IsValid())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Timers.Num(); ++Index)
	{
		if (Timers[Index].Handle == InHandle.Handle)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

const FTimerManager::FTimerData* FTimerManager::FindActiveTimer(FTimerHandle InHandle) const
{
	const int32 Index = FindTimerIndex(InHandle);
	// A timer whose delegate is no longer bound counts as inactive, even while its entry remains.
	if (Index == INDEX_NONE || !Timers[Index].Delegate.IsBound())
	{
		return nullptr;
	}
	return &Timers[Index];
}

FTimerHandle FTimerManager::AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, double InDelay)
{
	FTimerData& Timer = Timers[Timers.AddDefaulted()];
	Timer.Delegate = InDelegate;
	Timer.Handle = ++LastHandle;
	Timer.ExpireTime = InternalTime + InDelay;
	Timer.Rate = InRate;
	Timer.bLoop = bInLoop;
	// Tick skips timers stamped with its own serial, so one set inside a callback waits for the
	// next tick, even with zero delay.
	Timer.SetDuringTick = TickSerial;
	FTimerHandle Handle;
	Handle.Handle = Timer.Handle;
	return Handle;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay)
{
	// The old timer goes first, so a rate of zero or less just clears the handle.
	ClearTimer(InOutHandle);
	if (InRate <= 0.0f)
	{
		return;
	}
	// A negative first delay means one full rate; zero means due at the next tick.
	InOutHandle = AddTimer(InDelegate, InRate, bInLoop, InFirstDelay >= 0.0f ? InFirstDelay : InRate);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	return AddTimer(InDelegate, 0.0f, false, 0.0);
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	if (Index != INDEX_NONE)
	{
		Timers.RemoveAt(Index);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (Object)
	{
		Timers.RemoveAll([Object](const FTimerData& Timer) { return Timer.Delegate.IsBoundToObject(Object); });
	}
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	return FindActiveTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindActiveTimer(InHandle);
	return Timer ? static_cast<float>(Timer->ExpireTime - InternalTime) : -1.0f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindActiveTimer(InHandle);
	return Timer ? static_cast<float>(Timer->Rate - (Timer->ExpireTime - InternalTime)) : -1.0f;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindActiveTimer(InHandle);
	return Timer ? Timer->Rate : -1.0f;
}

void FTimerManager::Tick(float DeltaTime)
{
	++TickSerial;
	// Negative deltas count as zero, so the clock never runs backwards.
	InternalTime += DeltaTime > 0.0f ? DeltaTime : 0.0f;

	// Callbacks may set and clear timers, so the next due timer is looked up afresh each time.
	for (;;)
	{
		int32 DueIndex = INDEX_NONE;
		for (int32 Index = 0; Index < Timers.Num(); ++Index)
		{
			const FTimerData& Timer = Timers[Index];
			if (Timer.SetDuringTick >= TickSerial || Timer.ExpireTime > InternalTime)
			{
				continue;
			}
			// Timers are kept in the order they were set, so the first of equal due times wins.
			if (DueIndex == INDEX_NONE || Timer.ExpireTime < Timers[DueIndex].ExpireTime)
			{
				DueIndex = Index;
			}
		}
		if (DueIndex == INDEX_NONE)
		{
			return;
		}

		FTimerData& Due = Timers[DueIndex];
		if (!Due.Delegate.IsBound())
		{
			Timers.RemoveAt(DueIndex);
			continue;
		}
		// Copied because the callback may add or remove timers, which can invalidate Due.
		const FTimerDelegate Callback = Due.Delegate;
		if (Due.bLoop)
		{
			// Steps from the old due time, not from now, so loops don't drift and missed rounds
			// are caught up: rate 0.5 set at time 0, with a first tick of 1.6, fires three times.
			Due.ExpireTime += Due.Rate;
		}
		else
		{
			// Removed before the call, so its handle is already inactive inside the callback.
			Timers.RemoveAt(DueIndex);
		}
		Callback.Execute();
	}
}
