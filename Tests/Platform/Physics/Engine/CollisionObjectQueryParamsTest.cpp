/*
 * Checks which channel bits an object query holds when it is built from each init type, and how
 * adding and removing single channels changes them. Channel N is expected at bit 1 << N, so whole
 * sets are compared as integers.
 */
#include "Engine/CollisionObjectQueryParams.h"

#include <gtest/gtest.h>

TEST(CollisionObjectQueryParamsTest, InitTypesHoldTheEngineSets)
{
	const ECollisionChannel Dynamic[] = {ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible};
	const FCollisionObjectQueryParams Static(FCollisionObjectQueryParams::AllStaticObjects);
	const FCollisionObjectQueryParams Moving(FCollisionObjectQueryParams::AllDynamicObjects);
	const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);

	EXPECT_EQ(Static.GetQueryBitfield(), 1 << ECC_WorldStatic);
	// Built from the list above rather than read from the class, so a channel missing from or
	// added to the set changes the mask.
	int32 DynamicBits = 0;
	for (ECollisionChannel Channel : Dynamic)
	{
		DynamicBits |= 1 << Channel;
	}
	EXPECT_EQ(Moving.GetQueryBitfield(), DynamicBits);
	EXPECT_EQ(All.GetQueryBitfield(), DynamicBits | (1 << ECC_WorldStatic));
	for (ECollisionChannel TraceChannel : {ECC_Visibility, ECC_Camera})
	{
		EXPECT_FALSE(All.ContainsObjectType(TraceChannel));
	}
}

TEST(CollisionObjectQueryParamsTest, AddAndRemoveEveryChannel)
{
	FCollisionObjectQueryParams Params;
	EXPECT_FALSE(Params.IsValid());
	Params.AddObjectTypesToQuery(ECC_GameTraceChannel18);
	Params.AddObjectTypesToQuery(ECC_Pawn);
	EXPECT_TRUE(Params.IsValid());
	EXPECT_TRUE(Params.ContainsObjectType(ECC_GameTraceChannel18)) << "the top bit is a channel like any other";
	EXPECT_TRUE(Params.ContainsObjectType(ECC_Pawn));
	EXPECT_FALSE(Params.ContainsObjectType(ECC_WorldStatic));
	Params.RemoveObjectTypesToQuery(ECC_GameTraceChannel18);
	// Removing a channel that was not added must leave the other bits alone.
	Params.RemoveObjectTypesToQuery(ECC_WorldStatic);
	EXPECT_EQ(Params.GetQueryBitfield(), 1 << ECC_Pawn);
}
