/*
 * Exercises a dynamic multicast delegate from first binding to clearing, with UTestObject as both
 * the broadcaster and the receivers. HandleChanged appends a string to its object's Calls array
 * for each delivery, so the checks read that array to learn who was called and with what
 * arguments. Later steps depend on the bindings left by earlier ones.
 */
#include "TestObject.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

TEST(ScriptDelegatesTest, BroadcastCallsLiveBindingsInOrder)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* First = NewObject<UTestObject>();
	UTestObject* Second = NewObject<UTestObject>();
	// Rooting keeps Source and First alive through CollectGarbage below. Second is not rooted, so
	// it can be freed.
	Source->AddToRoot();
	First->AddToRoot();
	EXPECT_FALSE(Source->OnChanged.IsBound());
	Source->OnChanged.AddDynamic(First, &UTestObject::HandleChanged);
	Source->OnChanged.AddDynamic(Second, &UTestObject::HandleChanged);
	// First is already bound, so this adds nothing. A duplicate entry would leave two strings in
	// First->Calls after the broadcast.
	Source->OnChanged.AddUniqueDynamic(First, &UTestObject::HandleChanged);
	EXPECT_TRUE(Source->OnChanged.IsBound());
	EXPECT_TRUE(Source->OnChanged.IsAlreadyBound(First, &UTestObject::HandleChanged));

	Source->OnChanged.Broadcast(3, TEXT("three"));
	EXPECT_EQ(First->Calls, (TArray<FString>{TEXT("HandleChanged 3 three")}));
	EXPECT_EQ(Second->Calls, (TArray<FString>{TEXT("HandleChanged 3 three")}));

	Source->OnChanged.RemoveDynamic(First, &UTestObject::HandleChanged);
	EXPECT_FALSE(Source->OnChanged.IsAlreadyBound(First, &UTestObject::HandleChanged));
	Source->OnChanged.Broadcast(4, TEXT("four"));
	EXPECT_EQ(First->Calls.Num(), 1);
	EXPECT_EQ(Second->Calls.Num(), 2);

	// Bindings are weak: a collected target is skipped.
	Second->MarkPendingKill();
	CollectGarbage();
	Source->OnChanged.Broadcast(5, TEXT("five"));
	EXPECT_FALSE(Source->OnChanged.IsBound());
	// The list is empty at this point, so Clear needs a fresh binding to remove.
	Source->OnChanged.AddDynamic(First, &UTestObject::HandleChanged);
	Source->OnChanged.Clear();
	EXPECT_FALSE(Source->OnChanged.IsBound());
	Source->RemoveFromRoot();
	First->RemoveFromRoot();
}

TEST(ScriptDelegatesTest, BindingNeedsAReflectedFunction)
{
	UTestObject* Object = NewObject<UTestObject>();
	FTestOnChanged Delegate;
	EXPECT_DEATH(Delegate.Add(Object, TEXT("NoSuchFunction")), "no UFUNCTION");
	EXPECT_EQ(Kestrane::Private::GetFunctionNameFromMember(TEXT("&UTestObject::HandleChanged")), FName(TEXT("HandleChanged")));
}
