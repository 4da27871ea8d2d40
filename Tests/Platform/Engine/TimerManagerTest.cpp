#include "TimerManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct FCounter
	{
		int32 Calls = 0;
		void Bump() { ++Calls; }
	};

	FTimerDelegate Count(int32& Calls)
	{
		return FTimerDelegate::CreateLambda([&Calls]() { ++Calls; });
	}
}

TEST(TimerManagerTest, OneShotAndLoopingRunOnTickedTime)
{
	FTimerManager Timers;
	int32 OneShotCalls = 0, LoopCalls = 0;
	FTimerHandle OneShot, Loop;
	Timers.SetTimer(OneShot, Count(OneShotCalls), 1.0f, false);
	Timers.SetTimer(Loop, Count(LoopCalls), 0.3f, true);
	EXPECT_TRUE(Timers.IsTimerActive(OneShot));
	EXPECT_NEAR(Timers.GetTimerRemaining(OneShot), 1.0f, 1e-6f);

	for (int32 Tick = 1; Tick <= 3; ++Tick)
	{
		Timers.Tick(0.25f);
	}
	EXPECT_EQ(OneShotCalls, 0);
	EXPECT_NEAR(Timers.GetTimerRemaining(OneShot), 0.25f, 1e-6f);
	EXPECT_NEAR(Timers.GetTimerElapsed(OneShot), 0.75f, 1e-6f);
	Timers.Tick(0.25f);
	EXPECT_EQ(OneShotCalls, 1);
	EXPECT_FALSE(Timers.IsTimerActive(OneShot));
	EXPECT_EQ(Timers.GetTimerRemaining(OneShot), -1.0f);

	// 1.0 s have passed: the 0.3 s loop fired at 0.3, 0.6 and 0.9; a long tick catches up.
	EXPECT_EQ(LoopCalls, 3);
	Timers.Tick(1.0f);
	EXPECT_EQ(LoopCalls, 6);
	EXPECT_NEAR(Timers.GetTimerRemaining(Loop), 0.1f, 1e-5f);
	EXPECT_NEAR(Timers.GetTimerRate(Loop), 0.3f, 1e-6f);
	Timers.Tick(0.0f);
	EXPECT_EQ(LoopCalls, 6);
}

TEST(TimerManagerTest, SettingAndClearing)
{
	FTimerManager Timers;
	int32 Calls = 0;
	FTimerHandle Handle;
	Timers.SetTimer(Handle, Count(Calls), 0.5f, false, 2.0f);
	Timers.Tick(1.0f);
	EXPECT_EQ(Calls, 0);
	Timers.Tick(1.0f);
	EXPECT_EQ(Calls, 1);

	// Setting through a valid handle replaces the timer; a rate of 0 only clears it.
	Timers.SetTimer(Handle, Count(Calls), 1.0f, true);
	const FTimerHandle First = Handle;
	Timers.SetTimer(Handle, Count(Calls), 2.0f, true);
	EXPECT_NE(Handle, First);
	EXPECT_FALSE(Timers.IsTimerActive(First));
	Timers.SetTimer(Handle, Count(Calls), 0.0f, true);
	EXPECT_FALSE(Handle.IsValid());
	Timers.Tick(5.0f);
	EXPECT_EQ(Calls, 1);

	// A looping timer that clears itself from its callback stops at once, without catching up.
	FTimerHandle Self;
	int32 SelfCalls = 0;
	Timers.SetTimer(Self, FTimerDelegate::CreateLambda([&]() { ++SelfCalls; Timers.ClearTimer(Self); }), 0.1f, true);
	Timers.Tick(1.0f);
	EXPECT_EQ(SelfCalls, 1);
	EXPECT_FALSE(Self.IsValid());

	FCounter A, B;
	FTimerHandle HandleA, HandleB;
	Timers.SetTimer(HandleA, FTimerDelegate::CreateRaw(&A, &FCounter::Bump), 1.0f, true);
	Timers.SetTimer(HandleB, FTimerDelegate::CreateRaw(&B, &FCounter::Bump), 1.0f, true);
	Timers.ClearAllTimersForObject(&A);
	Timers.Tick(1.0f);
	EXPECT_EQ(A.Calls, 0);
	EXPECT_EQ(B.Calls, 1);
}

TEST(TimerManagerTest, NextTickTimers)
{
	FTimerManager Timers;
	std::string Order;
	// Set between ticks: fires in the very next tick, even one of zero length.
	Timers.SetTimerForNextTick(FTimerDelegate::CreateLambda([&]() {
		Order += "a";
		// Set from a callback: waits for the tick after this one.
		Timers.SetTimerForNextTick(FTimerDelegate::CreateLambda([&]() { Order += "c"; }));
	}));
	Timers.SetTimerForNextTick(FTimerDelegate::CreateLambda([&]() { Order += "b"; }));
	Timers.Tick(0.0f);
	EXPECT_EQ(Order, "ab");
	Timers.Tick(0.0f);
	EXPECT_EQ(Order, "abc");
}

TEST(TimerManagerTest, DueTimersFireInTimeOrder)
{
	FTimerManager Timers;
	std::string Order;
	FTimerHandle Late, Early, EarlyToo, Loop;
	Timers.SetTimer(Late, FTimerDelegate::CreateLambda([&]() { Order += "L"; }), 0.9f, false);
	Timers.SetTimer(Early, FTimerDelegate::CreateLambda([&]() { Order += "E"; }), 0.5f, false);
	Timers.SetTimer(EarlyToo, FTimerDelegate::CreateLambda([&]() { Order += "e"; }), 0.5f, false);
	Timers.SetTimer(Loop, FTimerDelegate::CreateLambda([&]() { Order += "o"; }), 0.4f, true);
	Timers.Tick(1.0f);
	// Loop at 0.4 and 0.8 interleaves with the one-shots; equal due times keep the set order.
	EXPECT_EQ(Order, "oEeoL");
}
