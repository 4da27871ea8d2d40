/*
 * Checks that weak references notice both stages of an object's death: being marked pending kill,
 * and being freed by the collector. The second test shows core delegates and tickers relying on
 * the same weak tracking.
 */
#include "TestObject.h"
#include "UObject/GarbageCollection.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"

#include <gtest/gtest.h>

TEST(WeakObjectPtrTest, GoesInvalidWhenPendingKillAndWhenFreed)
{
	// Clears earlier garbage first. Otherwise the later collection could free other objects too,
	// and the index handed out next might be one of theirs.
	CollectGarbage();
	UTestObject* Object = NewObject<UTestObject>();
	const int32 Index = Object->GetUniqueID();
	TWeakObjectPtr<UTestObject> Weak(Object);
	TWeakObjectPtr<UTestObject> Same = Object;
	EXPECT_EQ(Weak.Get(), Object);
	EXPECT_TRUE(Weak == Same);
	EXPECT_FALSE(Weak.IsStale());

	Object->MarkPendingKill();
	EXPECT_EQ(Weak.Get(), nullptr);
	// Passing true accepts pending-kill objects, so the pointer still resolves until memory is
	// reclaimed.
	EXPECT_EQ(Weak.Get(true), Object);
	EXPECT_TRUE(Weak.IsStale());
	// With false, pending kill does not count as stale; only the collection below changes this
	// answer.
	EXPECT_FALSE(Weak.IsStale(false));

	CollectGarbage();
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_FALSE(Weak.IsValid(true));
	EXPECT_TRUE(Weak.IsStale(false));
	// The freed index is handed out again, but a new serial number keeps the old pointer invalid.
	UTestObject* Reused = NewObject<UTestObject>();
	EXPECT_EQ(Reused->GetUniqueID(), Index);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_NE(Weak.GetWeakPtr(), FWeakObjectPtr(Reused));
	EXPECT_TRUE(TWeakObjectPtr<UTestObject>().IsExplicitlyNull());
}

namespace
{
	struct FCounter
	{
		int32 Calls = 0;
	};
}

TEST(WeakObjectPtrTest, CoreDelegatesBindObjectsWeakly)
{
	UTestObject* Object = NewObject<UTestObject>();
	FWeakObjectPtr Ref = MakeDelegateWeakRef(Object);
	EXPECT_EQ(Ref.Get(), Object);

	FCounter Counter;
	// Counter is captured by reference and must outlive the delegate copy held by the ticker.
	FTickerDelegate Delegate = FTickerDelegate::CreateWeakLambda(Object, [&Counter](float) { ++Counter.Calls; return true; });
	FTicker Ticker;
	Ticker.AddTicker(Delegate);
	Ticker.AddTicker(FTickerDelegate::CreateUObject(Object, &UTestObject::CountTick));
	Ticker.Tick(0.1f);
	EXPECT_EQ(Counter.Calls, 1);
	EXPECT_EQ(Object->Ticks, 1);
	EXPECT_TRUE(Delegate.IsBound());

	// Pending kill already counts as gone; the collector then frees the object.
	Object->MarkPendingKill();
	EXPECT_FALSE(Delegate.IsBound());
	CollectGarbage();
	// Both callbacks target the freed object, so neither may run. Only Counter can be checked now,
	// because Object is dangling.
	Ticker.Tick(0.1f);
	EXPECT_EQ(Counter.Calls, 1);
	EXPECT_FALSE(Delegate.IsBound());
}
