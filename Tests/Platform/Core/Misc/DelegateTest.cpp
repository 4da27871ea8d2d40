/*
 * Checks single and multicast delegates: binding, calling, copying, handles, and what happens when
 * a target dies. Small counters and strings record which targets ran and in what order. Single
 * delegates hold one binding, and rebinding replaces it; multicast delegates hold a list that is
 * broadcast newest first. Weak and shared-pointer bindings do not own their target and report
 * unbound once it is gone, while raw bindings need the target to outlive them. The last test
 * changes the list from inside a broadcast, where order and lifetime matter most.
 */
#include "Delegates/Delegate.h"

#include "Containers/UnrealString.h"
#include "Misc/TestWeakObject.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using KestraneTest::FTestWeakObject;

namespace
{
	DECLARE_DELEGATE(FVoidDelegate);
	DECLARE_DELEGATE_OneParam(FOneDelegate, int32);
	DECLARE_DELEGATE_TwoParams(FTwoDelegate, int32, float);
	DECLARE_DELEGATE_ThreeParams(FThreeDelegate, int32, float, const FString&);
	DECLARE_DELEGATE_RetVal(int32, FRetDelegate);
	DECLARE_DELEGATE_RetVal_OneParam(int32, FAddDelegate, int32);
	DECLARE_DELEGATE_RetVal_TwoParams(int32, FRetTwoDelegate, int32, float);
	DECLARE_DELEGATE_RetVal_ThreeParams(int32, FRetThreeDelegate, int32, float, bool);
	DECLARE_MULTICAST_DELEGATE(FVoidEvent);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOneEvent, int32);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FTwoEvent, int32, FString);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FThreeEvent, int32, float, bool);

	// The macros must yield aliases, not new types, so two declarations with the same signature
	// are interchangeable.
	static_assert(std::is_same_v<FVoidDelegate, TDelegate<void()>>);
	static_assert(std::is_same_v<FThreeDelegate, TDelegate<void(int32, float, const FString&)>>);
	static_assert(std::is_same_v<FRetThreeDelegate, TDelegate<int32(int32, float, bool)>>);
	static_assert(std::is_same_v<FThreeEvent, TMulticastDelegate<void(int32, float, bool)>>);

	/** A plain class for raw and shared-pointer bindings. */
	struct FAdder
	{
		int32 Total = 0;

		// Returns the running total, so a result shows both that the call arrived and which object
		// it reached.
		int32 Add(int32 Amount)
		{
			Total += Amount;
			return Total;
		}

		// Const, so that it can be bound through a pointer to a const object.
		int32 Peek(int32 Amount) const
		{
			return Total + Amount;
		}
	};

	int32 Double(int32 Value)
	{
		return 2 * Value;
	}
}

TEST(DelegateTest, EachBindingKindCallsItsTarget)
{
	FAdder Raw;
	const FAdder ConstRaw{10};
	TSharedPtr<FAdder> Shared = MakeShared<FAdder>();
	TSharedRef<FAdder> SharedRef = MakeShared<FAdder>();
	FTestWeakObject Object;
	int32 Captured = 100;

	EXPECT_EQ(FAddDelegate::CreateStatic(&Double).Execute(4), 8);
	EXPECT_EQ(FAddDelegate::CreateLambda([Captured](int32 Value) { return Captured + Value; }).Execute(1), 101);
	EXPECT_EQ(FAddDelegate::CreateRaw(&Raw, &FAdder::Add).Execute(3), 3);
	// Peek runs on ConstRaw, giving 10 + 1 = 11, and leaves Raw.Total at 3.
	EXPECT_EQ(FAddDelegate::CreateRaw(&ConstRaw, &FAdder::Peek).Execute(1), 11);
	EXPECT_EQ(FAddDelegate::CreateSP(Shared, &FAdder::Add).Execute(5), 5);
	EXPECT_EQ(FAddDelegate::CreateSP(SharedRef, &FAdder::Add).Execute(6), 6);
	EXPECT_EQ(FAddDelegate::CreateUObject(&Object, &FTestWeakObject::Add).Execute(7), 7);
	// The object is not passed to the lambda; it just decides how long the binding stays live.
	EXPECT_EQ(FAddDelegate::CreateWeakLambda(&Object, [](int32 Value) { return -Value; }).Execute(2), -2);
	EXPECT_EQ(Raw.Total, 3);
	EXPECT_EQ(Object.Total, 7);

	// One delegate is rebound in turn. Totals carry over from above: Raw goes from 3 to 4, and
	// Object from 7 to 8.
	FAddDelegate Delegate;
	Delegate.BindStatic(&Double);
	EXPECT_EQ(Delegate.Execute(1), 2);
	Delegate.BindLambda([](int32 Value) { return Value + 1; });
	EXPECT_EQ(Delegate.Execute(1), 2);
	Delegate.BindRaw(&Raw, &FAdder::Add);
	EXPECT_EQ(Delegate.Execute(1), 4);
	Delegate.BindUObject(&Object, &FTestWeakObject::Add);
	EXPECT_EQ(Delegate.Execute(1), 8);
	Delegate.BindWeakLambda(&Object, [](int32 Value) { return Value * 3; });
	EXPECT_EQ(Delegate.Execute(2), 6);
}

TEST(DelegateTest, BoundStateAndExecuteIfBound)
{
	int32 Calls = 0;
	FVoidDelegate Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.GetHandle().IsValid());
	// With nothing bound, ExecuteIfBound returns false and does nothing, whereas Execute ends the
	// process, as the death test below shows.
	EXPECT_FALSE(Delegate.ExecuteIfBound());

	Delegate.BindLambda([&Calls] { ++Calls; });
	EXPECT_TRUE(Delegate.IsBound());
	EXPECT_TRUE(Delegate.GetHandle().IsValid());
	EXPECT_TRUE(Delegate.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);

	Delegate.Unbind();
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
	EXPECT_DEATH(Delegate.Execute(), "unbound delegate");
}

TEST(DelegateTest, WeakBindingsStopWhenTheTargetGoes)
{
	// Held by a unique_ptr so that the test decides when the target is destroyed.
	auto Object = std::make_unique<FTestWeakObject>();
	int32 LambdaCalls = 0;
	FVoidDelegate Method = FVoidDelegate::CreateUObject(Object.get(), &FTestWeakObject::Count);
	FVoidDelegate Lambda = FVoidDelegate::CreateWeakLambda(Object.get(), [&LambdaCalls] { ++LambdaCalls; });
	EXPECT_TRUE(Method.ExecuteIfBound());
	EXPECT_TRUE(Lambda.ExecuteIfBound());
	EXPECT_EQ(Object->Calls, 1);

	Object.reset();
	Object = std::make_unique<FTestWeakObject>(); // may reuse the address; the binding must still be dead
	EXPECT_FALSE(Method.IsBound());
	EXPECT_FALSE(Lambda.IsBound());
	EXPECT_FALSE(Method.ExecuteIfBound());
	EXPECT_FALSE(Lambda.ExecuteIfBound());
	EXPECT_EQ(LambdaCalls, 1);
	// Had the old binding matched the new object by address, this count would be 1.
	EXPECT_EQ(Object->Calls, 0);

	// The cast gives the null pointer a type for template deduction. A null target yields an
	// unbound delegate.
	EXPECT_FALSE(FVoidDelegate::CreateUObject(static_cast<FTestWeakObject*>(nullptr), &FTestWeakObject::Count).IsBound());

	// A shared-pointer binding neither keeps its object alive nor calls it once it is gone.
	TSharedPtr<FAdder> Shared = MakeShared<FAdder>();
	TWeakPtr<FAdder> Watch(Shared);
	FAddDelegate SharedBinding = FAddDelegate::CreateSP(Shared, &FAdder::Add);
	// This drops the last strong reference. Watch turning invalid proves that the binding held
	// none.
	Shared.Reset();
	EXPECT_FALSE(Watch.IsValid());
	EXPECT_FALSE(SharedBinding.IsBound());
}

TEST(DelegateTest, CopiesAreDeepAndKeepTheHandle)
{
	// The counter lives inside the lambda, so the returned numbers show which copy of the state
	// ran.
	FRetDelegate Original = FRetDelegate::CreateLambda([Count = 0]() mutable { return ++Count; });
	EXPECT_EQ(Original.Execute(), 1);

	FRetDelegate Copy = Original;
	EXPECT_EQ(Copy.GetHandle(), Original.GetHandle());
	// The copy starts from the original's count of 1 and reaches 3, while the original goes on to
	// 2 by itself.
	EXPECT_EQ(Copy.Execute(), 2);
	EXPECT_EQ(Copy.Execute(), 3);
	EXPECT_EQ(Original.Execute(), 2); // the copy has a lambda state of its own

	FRetDelegate Moved = MoveTemp(Copy);
	EXPECT_FALSE(Copy.IsBound());
	EXPECT_EQ(Moved.GetHandle(), Original.GetHandle());

	Original.Unbind();
	// The move carried over the count of 3, and unbinding Original does not touch it.
	EXPECT_EQ(Moved.Execute(), 4);

	FRetDelegate Rebound = Moved;
	Rebound.BindLambda([] { return 0; });
	// A copy keeps the handle because it is the same binding; binding again makes a new one.
	EXPECT_NE(Rebound.GetHandle(), Moved.GetHandle());
}

TEST(DelegateTest, HandleValidityResetAndIdentity)
{
	FDelegateHandle Invalid;
	// The tag argument asks for a fresh unique handle, while the default constructor gives an
	// invalid one.
	const FDelegateHandle First(FDelegateHandle::GenerateNewHandle);
	const FDelegateHandle Second(FDelegateHandle::GenerateNewHandle);
	EXPECT_FALSE(Invalid.IsValid());
	EXPECT_TRUE(First.IsValid());
	EXPECT_NE(First, Second);
	FDelegateHandle Copy = First;
	EXPECT_EQ(Copy, First);
	Copy.Reset();
	EXPECT_FALSE(Copy.IsValid());
	// A reset handle equals a default one, so invalid handles compare equal.
	EXPECT_EQ(Copy, Invalid);
}

TEST(DelegateTest, MulticastBroadcastsNewestFirstToEveryLiveBinding)
{
	FTwoEvent Event;
	EXPECT_FALSE(Event.IsBound());
	FString Order;
	FString Seen;
	Event.AddLambda([&](int32 Value, FString Text) { Order += TEXT("A"); Seen += Text; });
	Event.AddLambda([&](int32 Value, FString Text) { Order += TEXT("B"); Seen += Text; });
	Event.AddLambda([&](int32 Value, FString Text) { Order += TEXT("C"); Seen += Text; });
	EXPECT_TRUE(Event.IsBound());

	// Each binding gets the by-value argument intact, not one moved from by an earlier binding.
	Event.Broadcast(1, FString(TEXT("x")));
	EXPECT_EQ(ToUtf8(Order), "CBA");
	EXPECT_EQ(ToUtf8(Seen), "xxx");

	FOneEvent Unbound;
	// An unbound delegate is not added: the returned handle is invalid and the event stays empty.
	EXPECT_FALSE(Unbound.Add(FOneEvent::FDelegate()).IsValid());
	EXPECT_FALSE(Unbound.IsBound());

	// Reference parameters reach the bindings as references.
	DECLARE_MULTICAST_DELEGATE_OneParam(FRefEvent, int32&);
	FRefEvent RefEvent;
	RefEvent.AddLambda([](int32& Value) { Value += 1; });
	RefEvent.AddLambda([](int32& Value) { Value *= 10; });
	int32 Value = 1;
	// Newest first: 1 * 10 = 10, then 10 + 1 = 11. Oldest first would give 20.
	RefEvent.Broadcast(Value);
	EXPECT_EQ(Value, 11);
}

TEST(DelegateTest, MulticastRemoveByHandleObjectAndClear)
{
	FTestWeakObject Object;
	FAdder Raw;
	FOneEvent Event;
	int32 LambdaTotal = 0;
	const FDelegateHandle LambdaHandle = Event.AddLambda([&LambdaTotal](int32 Value) { LambdaTotal += Value; });
	Event.AddUObject(&Object, &FTestWeakObject::Add);
	Event.AddWeakLambda(&Object, [&Object](int32 Value) { Object.Calls += 1; });
	Event.AddRaw(&Raw, &FAdder::Add);

	// A delegate added twice shares one handle, and Remove takes both copies.
	FOneEvent::FDelegate Twice = FOneEvent::FDelegate::CreateLambda([&LambdaTotal](int32 Value) { LambdaTotal += 100 * Value; });
	EXPECT_EQ(Event.Add(Twice), Twice.GetHandle());
	Event.Add(Twice);

	Event.Broadcast(1);
	// 1 from the first lambda plus 100 from both copies of Twice.
	EXPECT_EQ(LambdaTotal, 201);
	EXPECT_TRUE(Event.Remove(Twice.GetHandle()));
	EXPECT_FALSE(Event.Remove(Twice.GetHandle()));
	// An invalid handle matches nothing, so Remove returns false.
	EXPECT_FALSE(Event.Remove(FDelegateHandle()));

	// Both the method and the weak lambda are tied to Object and count here; the raw and plain
	// lambda bindings stay.
	EXPECT_EQ(Event.RemoveAll(&Object), 2);
	EXPECT_EQ(Event.RemoveAll(&Object), 0);
	Event.Broadcast(2);
	// The first lambda alone adds 2 to 201. Raw also runs, going from 1 to 3, while Object stays
	// at 1.
	EXPECT_EQ(LambdaTotal, 203);
	EXPECT_EQ(Object.Total, 1);
	EXPECT_EQ(Object.Calls, 1);
	EXPECT_EQ(Raw.Total, 3);

	EXPECT_TRUE(Event.Remove(LambdaHandle));
	// The raw binding is still in the list.
	EXPECT_TRUE(Event.IsBound());
	Event.Clear();
	EXPECT_FALSE(Event.IsBound());
	Event.Broadcast(5);
	EXPECT_EQ(Raw.Total, 3);
}

TEST(DelegateTest, MulticastSkipsBindingsWhoseTargetIsGone)
{
	auto Object = std::make_unique<FTestWeakObject>();
	FVoidEvent Event;
	Event.AddUObject(Object.get(), &FTestWeakObject::Count);
	EXPECT_TRUE(Event.IsBound());
	Object.reset();
	// No Remove was called: a list whose targets have died already counts as unbound.
	EXPECT_FALSE(Event.IsBound());
	Event.Broadcast(); // must not call into the destroyed object
	FVoidEvent Copy = Event;
	EXPECT_FALSE(Copy.IsBound());
}

TEST(DelegateTest, MulticastChangesDuringBroadcast)
{
	FVoidEvent Event;
	FString Calls;
	FDelegateHandle EarlyHandle;
	FDelegateHandle SelfHandle;
	// Broadcast runs newest first: Remover, then Self, then Early.
	EarlyHandle = Event.AddLambda([&Calls] { Calls += TEXT("E"); });
	// SelfHandle is captured by reference because it gets its value after AddLambda has taken the
	// lambda. Text is stored in the callable, so reading it after Remove would touch freed memory
	// if the callable were destroyed at once.
	SelfHandle = Event.AddLambda([&Calls, &Event, &SelfHandle, Text = FString(TEXT("S"))]
	{
		Event.Remove(SelfHandle);
		Calls += Text; // the callable must stay alive after removing itself
	});
	Event.AddLambda([&Calls, &Event, &EarlyHandle]
	{
		Calls += TEXT("R");
		// Early has not run yet in the first round, so removing it here must also cancel its
		// pending call.
		Event.Remove(EarlyHandle);
		Event.AddLambda([&Calls] { Calls += TEXT("N"); });
	});

	Event.Broadcast();
	EXPECT_EQ(ToUtf8(Calls), "RS"); // E removed before its turn, N added during the broadcast
	Calls.Reset();
	Event.Broadcast();
	// Remover and one N remain. N is newer and runs first, and the second N that Remover adds now
	// waits for a later broadcast.
	EXPECT_EQ(ToUtf8(Calls), "NR");

	FVoidEvent Clearing;
	int32 Later = 0;
	Clearing.AddLambda([&Later] { ++Later; });
	// Added last, so it runs first and empties the list before the older binding gets its turn.
	Clearing.AddLambda([&Clearing] { Clearing.Clear(); });
	Clearing.Broadcast();
	EXPECT_EQ(Later, 0);
	EXPECT_FALSE(Clearing.IsBound());
}
