/*
 * Exercises names as identifiers that ignore case: equality, hashing, lookup without creation,
 * ordering and use as map keys. The first spelling of a name is remembered and handed back for
 * later ones, so names leave state behind in the process. Tests that depend on a spelling, on
 * absence or on creation order therefore need texts that nothing else creates earlier.
 */
#include "UObject/NameTypes.h"
#include "Containers/Map.h"

#include <gtest/gtest.h>

TEST(NameTest, IdentityIgnoresCaseAndKeepsTheFirstSpelling)
{
	// Must be built before Second, since its spelling is the one both names return.
	const FName First(TEXT("KestraneRoad_Lane"));
	const FName Second(TEXT("kestraneroad_LANE"));
	EXPECT_EQ(First, Second);
	EXPECT_TRUE(Second.ToString().Equals(TEXT("KestraneRoad_Lane"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Second.GetPlainNameString().Equals(TEXT("KestraneRoad_Lane"), ESearchCase::CaseSensitive));
	EXPECT_NE(First, FName(TEXT("KestraneRoad_Lanes")));
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));

	EXPECT_TRUE(First == TEXT("KESTRANEROAD_LANE"));
	EXPECT_TRUE(First != TEXT("Other"));
	EXPECT_EQ(FName("KestraneRoad_Lane"), First);
	EXPECT_EQ(FName(FString(TEXT("kestraneroad_lane"))), First);

	FString Out;
	First.ToString(Out);
	EXPECT_TRUE(Out.Equals(TEXT("KestraneRoad_Lane"), ESearchCase::CaseSensitive));

	// No number suffix handling: the text is the name.
	EXPECT_TRUE(FName(TEXT("Box_3")).ToString().Equals(TEXT("Box_3"), ESearchCase::CaseSensitive));
	EXPECT_NE(FName(TEXT("Box_3")), FName(TEXT("Box")));
}

TEST(NameTest, NoneForms)
{
	// Default, constant, empty, null and "none" in mixed case all collapse to the same name.
	const FName Forms[] = {FName(), FName(NAME_None), FName(TEXT("")), FName(static_cast<const TCHAR*>(nullptr)), FName(TEXT("None")), FName(TEXT("nOnE"))};
	for (const FName& Name : Forms)
	{
		EXPECT_TRUE(Name.IsNone());
		EXPECT_EQ(Name, NAME_None);
		EXPECT_TRUE(Name.ToString().Equals(TEXT("None"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Name == TEXT(""));
	}
	EXPECT_FALSE(FName(TEXT("Road")).IsNone());
	EXPECT_FALSE(FName(TEXT("Road")) == TEXT(""));
}

TEST(NameTest, FindDoesNotAdd)
{
	// This text must not be created anywhere else in the process, or the lookup would find it.
	EXPECT_TRUE(FName(TEXT("NameTest_NeverMadeBefore"), FNAME_Find).IsNone());
	const FName Made(TEXT("NameTest_MadeNow"));
	EXPECT_EQ(FName(TEXT("NAMETEST_MADENOW"), FNAME_Find), Made);
}

TEST(NameTest, OrderingAndMaps)
{
	// Made in reverse order, so index order and alphabetical order disagree.
	const FName Zebra(TEXT("NameTest_Zebra"));
	// The differing case matters: by character code 'N' sorts before 'n', which would put Zebra
	// first.
	const FName Apple(TEXT("nametest_apple"));
	EXPECT_TRUE(Apple.LexicalLess(Zebra));
	EXPECT_TRUE(Apple < Zebra);
	EXPECT_FALSE(Zebra < Apple);
	// FastLess follows creation order, and Zebra was made first.
	EXPECT_TRUE(Zebra.FastLess(Apple));
	EXPECT_EQ(Apple.Compare(FName(TEXT("NAMETEST_APPLE"))), 0);

	TMap<FName, int32> Map;
	Map.Add(Zebra, 1);
	// The same key in another case replaces the value, so one entry remains.
	Map.Add(FName(TEXT("NAMETEST_ZEBRA")), 2);
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map.FindRef(Zebra), 2);
}
