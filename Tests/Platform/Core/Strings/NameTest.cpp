/*
 * Checks how FName treats text: case is ignored in comparing and hashing, the first spelling is
 * kept for printing, and a trailing number is split off and stored apart from the base. Names live
 * in a table shared by the whole process, so the tests depend on which spelling is made first and
 * on some names not having been made before.
 */
#include "UObject/NameTypes.h"
#include "Containers/Map.h"

#include <gtest/gtest.h>

TEST(NameTest, IdentityIgnoresCaseAndKeepsTheFirstSpelling)
{
	// Has to be made before Second, since the first spelling is the one that ToString returns for
	// both.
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
}

TEST(NameTest, NumberSuffixSplitsOffAndToStringGivesTheTextBack)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Plain;
		int32 Number;
	};
	// The stored number is the suffix plus one, which leaves 0 for no suffix: _12 gives 13 and _0
	// gives 1. The largest suffix is therefore 2147483646, as one more would not fit in int32
	// after the addition.
	const FCase Cases[] = {
		{TEXT("NameTest_Box_12"), TEXT("NameTest_Box"), 13},
		{TEXT("NameTest_Box_0"), TEXT("NameTest_Box"), 1},
		{TEXT("NameTest_Box_2147483646"), TEXT("NameTest_Box"), 2147483647},
		// Not a suffix: a leading zero, no digits, no base, no underscore, too large a number.
		{TEXT("NameTest_Box_01"), TEXT("NameTest_Box_01"), 0},
		{TEXT("NameTest_Box_"), TEXT("NameTest_Box_"), 0},
		{TEXT("_12"), TEXT("_12"), 0},
		{TEXT("NameTestBox12"), TEXT("NameTestBox12"), 0},
		{TEXT("NameTest_Box_2147483647"), TEXT("NameTest_Box_2147483647"), 0},
		{TEXT("NameTest_Box_99999999999"), TEXT("NameTest_Box_99999999999"), 0},
		{TEXT("NameTest_Box_1x"), TEXT("NameTest_Box_1x"), 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Text)));
		const FName Name(Case.Text);
		EXPECT_TRUE(Name.ToString().Equals(Case.Text, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Name.GetPlainNameString().Equals(Case.Plain, ESearchCase::CaseSensitive));
		EXPECT_EQ(Name.GetNumber(), Case.Number);
		EXPECT_EQ(FName(*Name.ToString()), Name) << "the text makes the same name again";
	}

	// Numbers take part in identity, order and hashing; case still does not.
	const FName Twelve(TEXT("NameTest_Box_12"));
	EXPECT_EQ(Twelve, FName(TEXT("nametest_BOX_12")));
	// The comparison index belongs to the base alone, so only the number tells these two apart.
	EXPECT_EQ(Twelve.GetComparisonIndex(), FName(TEXT("NameTest_Box")).GetComparisonIndex());
	// The macro turns the visible 12 into the stored 13.
	EXPECT_EQ(Twelve, FName(FName(TEXT("NameTest_Box")), NAME_EXTERNAL_TO_INTERNAL(12)));
	EXPECT_NE(Twelve, FName(TEXT("NameTest_Box_1")));
	EXPECT_NE(Twelve, FName(TEXT("NameTest_Box")));
	EXPECT_NE(FName(TEXT("NameTest_Box_1")), FName(TEXT("NameTest_Box_01")));
	EXPECT_NE(GetTypeHash(Twelve), GetTypeHash(FName(TEXT("NameTest_Box_13"))));
	EXPECT_TRUE(Twelve == TEXT("NAMETEST_box_12"));
	EXPECT_TRUE(Twelve != TEXT("NameTest_Box"));
	// Order is by text, as before numbers were split off.
	EXPECT_TRUE(FName(TEXT("NameTest_Box_10")) < FName(TEXT("NameTest_Box_2")));
	EXPECT_TRUE(FName(TEXT("NameTest_Box")) < FName(TEXT("NameTest_Box_0")));
	// The base is None but a number is attached, and that makes it a name of its own.
	EXPECT_FALSE(FName(TEXT("None_3")).IsNone());
	EXPECT_TRUE(FName(TEXT("NameTest_Unseen_4"), FNAME_Find).IsNone());

	// The base is already in the table, so a thousand numbered names must add no memory; a new
	// base must.
	const int64 Before = FName::GetNameEntryMemorySize();
	for (int32 Number = 0; Number < 1000; ++Number)
	{
		EXPECT_EQ(FName(*FString::Printf(TEXT("NameTest_Box_%d"), Number)).GetComparisonIndex(), Twelve.GetComparisonIndex());
	}
	EXPECT_EQ(FName::GetNameEntryMemorySize(), Before) << "numbers of one base share its entry";
	FName(TEXT("NameTest_NewBase"));
	EXPECT_GT(FName::GetNameEntryMemorySize(), Before);
}

TEST(NameTest, NoneForms)
{
	// The cast selects the TCHAR form, since names can be made from char text too.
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
	// This spelling must not be made anywhere else in the process, or the lookup would find it.
	EXPECT_TRUE(FName(TEXT("NameTest_NeverMadeBefore"), FNAME_Find).IsNone());
	const FName Made(TEXT("NameTest_MadeNow"));
	EXPECT_EQ(FName(TEXT("NAMETEST_MADENOW"), FNAME_Find), Made);
}

TEST(NameTest, OrderingAndMaps)
{
	// Made in reverse order, so index order and alphabetical order disagree.
	const FName Zebra(TEXT("NameTest_Zebra"));
	const FName Apple(TEXT("nametest_apple"));
	EXPECT_TRUE(Apple.LexicalLess(Zebra));
	// Case has to be ignored here: by character code, N comes before n, which would put Zebra
	// first.
	EXPECT_TRUE(Apple < Zebra);
	EXPECT_FALSE(Zebra < Apple);
	// FastLess follows the order of creation, and Zebra was made first.
	EXPECT_TRUE(Zebra.FastLess(Apple));
	EXPECT_EQ(Apple.Compare(FName(TEXT("NAMETEST_APPLE"))), 0);

	TMap<FName, int32> Map;
	Map.Add(Zebra, 1);
	// The same key in another case, so the value is replaced and no second entry appears.
	Map.Add(FName(TEXT("NAMETEST_ZEBRA")), 2);
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map.FindRef(Zebra), 2);
}
