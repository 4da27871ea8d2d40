#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Engine/TimerHandle.h"

DECLARE_DELEGATE(FTimerDelegate);

/**
 * A world's timers, on the world's game time: they advance only through Tick, which the world
 * calls after the actor ticks of every unpaused frame (a paused world's timers stand still).
 * A timer set between ticks is first considered by the next Tick; one set from a timer callback
 * by the Tick after the running one. Due timers fire in the order of their due time, then in the
 * order they were set. A timer whose bound object is gone is dropped without firing.
 */
class ENGINE_API FTimerManager
{
public:
	/**
	 * Starts (or restarts, replacing the timer InOutHandle names) a timer calling InDelegate after
	 * InFirstDelay seconds (InRate when negative), then every InRate seconds when looping. A
	 * looping timer that fell behind fires once for each period that passed. InRate <= 0 only
	 * clears the timer and invalidates the handle.
	 */
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float InFirstDelay = -1.0f);

	/** SetTimer on a method of a UObject, held weakly. */
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObject, void (UserClass::*InMethod)(), float InRate, bool bInLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObject, InMethod), InRate, bInLoop, InFirstDelay);
	}

	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObject, void (UserClass::*InMethod)() const, float InRate, bool bInLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObject, InMethod), InRate, bInLoop, InFirstDelay);
	}

	/** A one-shot timer that fires in the first Tick that considers it, whatever its delta. */
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);

	/** SetTimerForNextTick on a method of a UObject, held weakly. */
	template <typename UserClass>
	FTimerHandle SetTimerForNextTick(UserClass* InObject, void (UserClass::*InMethod)())
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObject, InMethod));
	}

	template <typename UserClass>
	FTimerHandle SetTimerForNextTick(UserClass* InObject, void (UserClass::*InMethod)() const)
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObject, InMethod));
	}

	/** Stops the timer (also from its own callback) and invalidates the handle. */
	void ClearTimer(FTimerHandle& InHandle);

	/** Stops every timer bound to a method or weak lambda of Object. */
	void ClearAllTimersForObject(const void* Object);

	/** True while the timer waits to fire and its bound object lives. False inside a one-shot's own callback. */
	bool IsTimerActive(FTimerHandle InHandle) const;

	/** Seconds of game time until the timer fires next; -1 when it is not active. */
	float GetTimerRemaining(FTimerHandle InHandle) const;

	/** Seconds of game time since the timer was set or last fired; -1 when it is not active. */
	float GetTimerElapsed(FTimerHandle InHandle) const;

	/** The timer's rate; -1 when it is not active. */
	float GetTimerRate(FTimerHandle InHandle) const;

	/** Advances the timers' time by DeltaTime seconds and fires what became due. */
	void Tick(float DeltaTime);

private:
	struct FTimerData
	{
		FTimerDelegate Delegate;
		uint64 Handle = 0;
		/** Time of the manager at which the timer fires next. */
		double ExpireTime = 0.0;
		float Rate = 0.0f;
		bool bLoop = false;
		/** The timer takes part only in ticks with a higher serial than this. */
		uint64 SetDuringTick = 0;
	};

	int32 FindTimerIndex(FTimerHandle InHandle) const;
	const FTimerData* FindActiveTimer(FTimerHandle InHandle) const;
	FTimerHandle AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, double InDelay);

	TArray<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 TickSerial = 0;
	uint64 LastHandle = 0;
};
