#include "Containers/Ticker.h"

#include "Containers/UnrealString.h"
#include "Misc/TestWeakObject.h"

#include <gtest/gtest.h>

#include <memory>

using KestraneTest::FTestWeakObject;

TEST(TickerTest, CallbacksRunEveryTickUntilTheyReturnFalse)
{
	FTicker Ticker;
	float LastDelta = 0.0f;
	int32 Calls = 0;
	const FDelegateHandle Handle = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float DeltaTime)
	{
		LastDelta = DeltaTime;
		return ++Calls < 3;
	}));
	EXPECT_TRUE(Handle.IsValid());
	EXPECT_EQ(Calls, 0); // adding does not run it

	Ticker.Tick(0.5f);
	EXPECT_EQ(Calls, 1);
	EXPECT_NEAR(LastDelta, 0.5f, 0.0f);
	Ticker.Tick(0.25f);
	Ticker.Tick(0.25f);
	Ticker.Tick(0.25f);
	EXPECT_EQ(Calls, 3); // removed by its third call's false
}

TEST(TickerTest, DelayedCallbacksRunAtMostOncePerDelay)
{
	FTicker Ticker;
	FString Runs;
	int32 TickIndex = 0;
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float DeltaTime)
	{
		Runs += FString::Printf(TEXT("%d(%.2f) "), TickIndex, DeltaTime);
		return true;
	}), 1.0f);
	for (TickIndex = 1; TickIndex <= 9; ++TickIndex)
	{
		Ticker.Tick(0.25f);
	}
	// Runs once the delay has passed, each time with the frame's delta.
	EXPECT_EQ(ToUtf8(Runs), "4(0.25) 8(0.25) ");

	FTicker LongFrames;
	int32 Calls = 0;
	LongFrames.AddTicker(FTickerDelegate::CreateLambda([&Calls](float) { ++Calls; return true; }), 1.0f);
	LongFrames.Tick(5.0f); // one long frame covering several delays still runs it once
	EXPECT_EQ(Calls, 1);
}

TEST(TickerTest, RemovalAndHandles)
{
	FTicker Ticker;
	int32 Calls = 0;
	FTickerDelegate Delegate = FTickerDelegate::CreateLambda([&Calls](float) { ++Calls; return true; });
	const FDelegateHandle Handle = Ticker.AddTicker(Delegate);
	EXPECT_EQ(Handle, Delegate.GetHandle());
	Ticker.AddTicker(Delegate); // a second registration of the same delegate shares the handle
	Ticker.Tick(0.1f);
	EXPECT_EQ(Calls, 2);

	Ticker.RemoveTicker(FDelegateHandle()); // does nothing
	Ticker.RemoveTicker(Handle);
	Ticker.Tick(0.1f);
	EXPECT_EQ(Calls, 2);

	EXPECT_FALSE(Ticker.AddTicker(FTickerDelegate()).IsValid());
	EXPECT_FALSE(Ticker.AddTicker(TEXT("Empty"), 0.0f, TFunction<bool(float)>()).IsValid());

	const FDelegateHandle Named = Ticker.AddTicker(TEXT("Named"), 0.0f, [&Calls](float) { Calls += 10; return true; });
	Ticker.Tick(0.1f);
	EXPECT_EQ(Calls, 12);
	Ticker.RemoveTicker(Named);
	Ticker.Tick(0.1f);
	EXPECT_EQ(Calls, 12);
}

TEST(TickerTest, WeakTargetGoneIsRemovedWithoutACall)
{
	FTicker Ticker;
	auto Object = std::make_unique<FTestWeakObject>();
	int32 LambdaCalls = 0;
	Ticker.AddTicker(FTickerDelegate::CreateUObject(Object.get(), &FTestWeakObject::TickCount));
	Ticker.AddTicker(FTickerDelegate::CreateWeakLambda(Object.get(), [&LambdaCalls](float) { ++LambdaCalls; return true; }));
	Ticker.Tick(0.1f);
	EXPECT_EQ(Object->Calls, 1);
	EXPECT_EQ(LambdaCalls, 1);

	Object.reset();
	Object = std::make_unique<FTestWeakObject>();
	Ticker.Tick(0.1f);
	Ticker.Tick(0.1f);
	EXPECT_EQ(Object->Calls, 0);
	EXPECT_EQ(LambdaCalls, 1);
}

TEST(TickerTest, ChangesDuringATick)
{
	FTicker Ticker;
	FString Log;
	FDelegateHandle VictimHandle;
	FDelegateHandle SelfHandle;

	// In order of adding: Adder, Self, Victim.
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float)
	{
		Log += TEXT("A");
		if (Log.Len() == 1)
		{
			Ticker.AddTicker(FTickerDelegate::CreateLambda([&Log](float) { Log += TEXT("n"); return true; }));
			Ticker.RemoveTicker(VictimHandle);
		}
		return true;
	}));
	SelfHandle = Ticker.AddTicker(FTickerDelegate::CreateLambda([&, Text = FString(TEXT("S"))](float)
	{
		Ticker.RemoveTicker(SelfHandle);
		Log += Text; // its callable must stay alive after removing itself
		return true;
	}));
	VictimHandle = Ticker.AddTicker(FTickerDelegate::CreateLambda([&Log](float) { Log += TEXT("V"); return true; }));

	Ticker.Tick(0.1f);
	EXPECT_EQ(ToUtf8(Log), "AS"); // the victim was removed before its turn, the new one waits
	Ticker.Tick(0.1f);
	EXPECT_EQ(ToUtf8(Log), "ASAn"); // survivors first, then the one added during the last tick

	EXPECT_DEATH(
		{
			FTicker Nested;
			Nested.AddTicker(FTickerDelegate::CreateLambda([&Nested](float) { Nested.Tick(0.0f); return true; }));
			Nested.Tick(0.1f);
		},
		"ticker callback");
}

TEST(TickerTest, CoreTickerIsOneObject)
{
	EXPECT_EQ(&FTicker::GetCoreTicker(), &FTicker::GetCoreTicker());
}
