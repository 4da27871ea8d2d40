/*
 * Tests three callable wrappers that differ in ownership: TFunction copies its target,
 * TUniqueFunction can hold one that only moves, and TFunctionRef merely refers to it. Calling an
 * unset owner must abort with a message.
 */
#include "Templates/Function.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	int32 Twice(int32 Value)
	{
		return Value * 2;
	}

	int32 CallWithSeven(TFunctionRef<int32(int32)> Callback)
	{
		return Callback(7);
	}
}

TEST(FunctionTest, FunctionHoldsCopiesOfCallables)
{
	TFunction<int32(int32)> Function;
	EXPECT_FALSE(Function.IsSet());
	EXPECT_TRUE(Function == nullptr);
	EXPECT_DEATH(Function(1), "unset TFunction");

	int32 Offset = 10;
	Function = [Offset](int32 Value) { return Value + Offset; };
	Offset = 0;
	EXPECT_EQ(Function(5), 15) << "the lambda's capture is a copy";
	TFunction<int32(int32)> Copy = Function;
	EXPECT_EQ(Copy(1), 11);

	Function = &Twice;
	EXPECT_EQ(Function(4), 8);
	Function.Reset();
	EXPECT_FALSE(static_cast<bool>(Function));

	// A void function may wrap a callable that returns something.
	int32 Calls = 0;
	TFunction<void()> Discarding = [&Calls]() { return ++Calls; };
	Discarding();
	EXPECT_EQ(Calls, 1);
}

TEST(FunctionTest, UniqueFunctionHoldsMoveOnlyCallables)
{
	auto Owned = std::make_unique<int32>(42);
	// The captured unique_ptr makes the lambda move-only, so a copyable wrapper could not hold it.
	TUniqueFunction<int32()> Function = [Owned = MoveTemp(Owned)]() { return *Owned; };
	EXPECT_EQ(Function(), 42);

	TUniqueFunction<int32()> Moved = MoveTemp(Function);
	EXPECT_FALSE(Function.IsSet());
	EXPECT_EQ(Moved(), 42);
	EXPECT_DEATH(Function(), "unset TUniqueFunction");

	int32 Counter = 0;
	// The lambda changes its own captured copy, and the outer Counter stays 0.
	TUniqueFunction<void(int32)> Mutating = [Counter](int32 Step) mutable { Counter += Step; };
	Mutating(2);
	TUniqueFunction<int32(int32)> FromPointer = &Twice;
	EXPECT_EQ(FromPointer(3), 6);
	int32 (*Null)(int32) = nullptr;
	// Wrapping a null function pointer gives an unset function rather than one that fails when
	// called.
	EXPECT_FALSE(TUniqueFunction<int32(int32)>(Null).IsSet());
}

TEST(FunctionTest, FunctionRefCallsWithoutOwning)
{
	int32 Seen = 0;
	auto Recorder = [&Seen](int32 Value) {
		Seen = Value;
		return Value + 1;
	};
	EXPECT_EQ(CallWithSeven(Recorder), 8);
	EXPECT_EQ(Seen, 7);
	// The temporary lambda lives until the full expression ends, which is long enough for a
	// reference that does not own it.
	EXPECT_EQ(CallWithSeven([](int32 Value) { return -Value; }), -7);
	EXPECT_EQ(CallWithSeven(&Twice), 14);

	// A mutable functor is called in place, not on a copy.
	struct FCounter
	{
		int32 Count = 0;
		int32 operator()(int32 Value) { return Count += Value; }
	} Counter;
	CallWithSeven(Counter);
	CallWithSeven(Counter);
	// 7 + 7, which shows that both calls reached the same object.
	EXPECT_EQ(Counter.Count, 14);
}
