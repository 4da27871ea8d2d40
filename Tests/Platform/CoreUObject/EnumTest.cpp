/*
 * Reads two reflected enums back through UEnum: one scoped enum, ETestMode, and one plain enum,
 * ETestLegacy. The first test turns names into numbers; the second goes from numbers and indices
 * back to names, display names and the generated maximum entry.
 */
#include "TestEnums.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

TEST(EnumTest, ValuesByNameIgnoreCaseInShortOrFullForm)
{
	UEnum* Enum = StaticEnum<ETestMode>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetPathName(), FString(TEXT("/Script/CoreUObjectTestTypes.ETestMode")));
	struct FCase
	{
		const TCHAR* Name;
		int64 Value;
	};
	// A name may be short or prefixed with its own enum, in either case; a prefix of another enum
	// fails like an unknown name, giving INDEX_NONE.
	const FCase Cases[] = {
		{TEXT("Flatten"), 0},
		{TEXT("channel"), 1},
		{TEXT("ETestMode::None"), 5},
		{TEXT("etestmode::CHANNEL"), 1},
		{TEXT("OtherEnum::Channel"), INDEX_NONE},
		{TEXT("Missing"), INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Enum->GetValueByName(FName(Case.Name)), Case.Value) << ToUtf8(FString(Case.Name));
		EXPECT_EQ(Enum->GetValueByNameString(FString(Case.Name)), Case.Value) << ToUtf8(FString(Case.Name));
	}
	UEnum* Legacy = StaticEnum<ETestLegacy>();
	EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Regular);
	EXPECT_EQ(Legacy->GetValueByName(TEXT("legacy_two")), 2);
	EXPECT_EQ(Legacy->GetValueByName(TEXT("ETestLegacy::Legacy_One")), 1);
}

TEST(EnumTest, NamesDisplayNamesAndTheMaxEntry)
{
	UEnum* Enum = StaticEnum<ETestMode>();
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	// Three declared entries plus the maximum: indices 0 to 3 hold the values 0, 1, 5 and 6, so
	// index and value differ after the gap.
	ASSERT_EQ(Enum->NumEnums(), 4);
	EXPECT_EQ(Enum->GetNameByIndex(1), FName(TEXT("ETestMode::Channel")));
	EXPECT_EQ(Enum->GetNameStringByValue(5), FString(TEXT("None")));
	EXPECT_EQ(Enum->GetNameStringByValue(3), FString());
	EXPECT_EQ(Enum->GetNameStringByIndex(3), FString(TEXT("ETestMode_MAX")));
	EXPECT_EQ(Enum->GetValueByIndex(3), 6);
	EXPECT_EQ(Enum->GetMaxEnumValue(), 6);
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(1).ToString(), FString(TEXT("Cut Channel")));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(0).ToString(), FString(TEXT("Flatten")));
	EXPECT_TRUE(Enum->IsValidEnumValue(5));
	EXPECT_FALSE(Enum->IsValidEnumValue(2));
	EXPECT_EQ(Enum->GetMetaData(TEXT("BlueprintType")), FString(TEXT("true")));
}
