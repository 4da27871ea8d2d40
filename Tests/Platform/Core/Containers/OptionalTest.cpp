/*
 * Checks that TOptional reports whether it holds a value, falls back to a default, and aborts when
 * an absent value is demanded.
 */
#include "Misc/Optional.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

TEST(OptionalTest, SetGetResetAndCompare)
{
	TOptional<int32> Value;
	EXPECT_FALSE(Value.IsSet());
	EXPECT_EQ(Value.Get(7), 7);
	EXPECT_EQ(Value.GetPtrOrNull(), nullptr);
	EXPECT_DEATH(Value.GetValue(), "no value");

	Value = 3;
	EXPECT_TRUE(Value.IsSet());
	EXPECT_EQ(Value.GetValue(), 3);
	EXPECT_EQ(Value.Get(7), 3);
	Value.Reset();
	EXPECT_FALSE(static_cast<bool>(Value));

	TOptional<FString> Text;
	// The arguments go to the FString constructor, which takes the first 2 characters of the text.
	EXPECT_TRUE(Text.Emplace(2, TEXT("abc")).Equals(TEXT("ab")));
	EXPECT_EQ(Text->Len(), 2);

	// Equal when both are unset or both hold equal values.
	EXPECT_TRUE(TOptional<int32>() == TOptional<int32>());
	EXPECT_TRUE(TOptional<int32>(1) == TOptional<int32>(1));
	EXPECT_TRUE(TOptional<int32>(1) != TOptional<int32>(2));
	EXPECT_TRUE(TOptional<int32>(1) != TOptional<int32>());
}
