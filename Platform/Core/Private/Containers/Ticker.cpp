/*
 * Runs delayed callbacks from a clock that advances only in Tick. Waiting callbacks sit in
 * Elements; a tick moves them to TickingElements, runs those that are due, then puts the survivors
 * back. A callback that returns true is scheduled again, and one that returns false is dropped.
 */
#include "Containers/Ticker.h"

FTicker& FTicker::GetCoreTicker()
{
	static FTicker CoreTicker;
	return CoreTicker;
}

FDelegateHandle FTicker::AddTicker(const FTickerDelegate& Delegate, float InDelay)
{
	if (!Delegate.IsBound())
	{
		return FDelegateHandle();
	}
	FElement Element;
	Element.FireTime = CurrentTime + InDelay;
	Element.DelayTime = InDelay;
	Element.Delegate = Delegate;
	Elements.Add(MoveTemp(Element));
	// Removal compares this handle with the one in the stored copy of the delegate.
	return Delegate.GetHandle();
}

FDelegateHandle FTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	if (!Function)
	{
		return FDelegateHandle();
	}
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

void FTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (!Handle.IsValid())
	{
		return;
	}
	Elements.RemoveAll([&Handle](const FElement& Element) { return Element.Delegate.GetHandle() == Handle; });
	// A callback may remove itself or another one during a tick. These are only flagged, since
	// erasing would shift the array Tick is walking.
	for (FElement& Element : TickingElements)
	{
		if (Element.Delegate.GetHandle() == Handle)
		{
			Element.bRemoved = true;
		}
	}
}

void FTicker::Tick(float DeltaTime)
{
	checkf(!bInTick, "FTicker::Tick called from a ticker callback");
	bInTick = true;
	CurrentTime += DeltaTime;

	// Callbacks add to Elements while this runs; TickingElements itself never grows, so references stay valid.
	TickingElements = MoveTemp(Elements);
	Elements.Reset();
	for (int32 Index = 0; Index < TickingElements.Num(); ++Index)
	{
		FElement& Element = TickingElements[Index];
		if (Element.bRemoved)
		{
			continue;
		}
		if (!Element.Delegate.IsBound())
		{
			Element.bRemoved = true;
			continue;
		}
		if (Element.FireTime > CurrentTime)
		{
			continue;
		}
		if (Element.Delegate.Execute(DeltaTime))
		{
			// Counted from now, not from the missed due time, so a late callback runs once and
			// does not catch up: delay 1.0 fired at 1.3 is next due at 2.3. If the callback
			// removed itself, bRemoved stays set and it is still dropped.
			Element.FireTime = CurrentTime + Element.DelayTime;
		}
		else
		{
			Element.bRemoved = true;
		}
	}

	// Survivors keep their order, ahead of the callbacks added during this tick.
	TArray<FElement> Added = MoveTemp(Elements);
	Elements.Reset();
	for (FElement& Element : TickingElements)
	{
		if (!Element.bRemoved)
		{
			Elements.Add(MoveTemp(Element));
		}
	}
	for (FElement& Element : Added)
	{
		Elements.Add(MoveTemp(Element));
	}
	TickingElements.Reset();
	bInTick = false;
}
