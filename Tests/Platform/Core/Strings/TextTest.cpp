/*
 * Checks display text: its value semantics, number formatting with digit grouping, and filling
 * placeholders from ordered or named arguments. Without translation, literal macros return their
 * source text, so results can be compared directly. Numbers passed to a format are rendered with
 * the same grouping as direct number formatting, which ties the last two tests together.
 */
#include "Internationalization/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// LOCTEXT takes its namespace from this macro, so it must be defined before the first use and is
// undefined again at the end.
#define LOCTEXT_NAMESPACE "TextTest"

namespace
{
	std::string Show(const FText& Text)
	{
		return ToUtf8(Text.ToString());
	}
}

TEST(TextTest, ValueBasics)
{
	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	const FText Road = FText::FromString(FString(TEXT("Road")));
	EXPECT_FALSE(Road.IsEmpty());
	EXPECT_TRUE(Road.ToString().Equals(TEXT("Road")));
	EXPECT_TRUE(Road.EqualTo(FText::FromString(FString(TEXT("Road")))));
	// Text equality respects case, unlike operator== on strings.
	EXPECT_FALSE(Road.EqualTo(FText::FromString(FString(TEXT("road")))));
	FText Copy = Road;
	EXPECT_TRUE(Copy.EqualTo(Road));
	EXPECT_TRUE(FText::FromName(FName(TEXT("Lane"))).ToString().Equals(TEXT("Lane")));
	EXPECT_TRUE(FText::FromName(NAME_None).ToString().Equals(TEXT("None")));

	// No localisation: the source text comes back.
	EXPECT_TRUE(NSLOCTEXT("Kestrane", "Title", "New network").ToString().Equals(TEXT("New network")));
	EXPECT_TRUE(LOCTEXT("Hint", "Press R").ToString().Equals(TEXT("Press R")));
	EXPECT_TRUE(INVTEXT("42 m").ToString().Equals(TEXT("42 m")));
}

TEST(TextTest, AsNumber)
{
	FNumberFormattingOptions TwoDigits;
	TwoDigits.SetMinimumFractionalDigits(2).SetMaximumFractionalDigits(2);
	FNumberFormattingOptions WholeNoGrouping = FNumberFormattingOptions::DefaultNoGrouping();
	// WholeNoGrouping is a local copy, so this setter does not alter the shared default that a row
	// below also uses.
	WholeNoGrouping.SetMaximumFractionalDigits(0);

	struct FCase
	{
		FText Actual;
		const TCHAR* Expected;
	};
	// By default digits are grouped in threes and at most three decimals are kept without trailing
	// zeros, so 1234.5678 becomes 1,234.568 and 3.0 becomes 3. A negative value that rounds to
	// zero drops its sign. The int64 minimum is included because its magnitude does not fit in
	// int64.
	const FCase Cases[] = {
		{FText::AsNumber(0), TEXT("0")},
		{FText::AsNumber(999), TEXT("999")},
		{FText::AsNumber(1000), TEXT("1,000")},
		{FText::AsNumber(1234567), TEXT("1,234,567")},
		{FText::AsNumber(-1234567), TEXT("-1,234,567")},
		{FText::AsNumber(std::numeric_limits<int64>::min()), TEXT("-9,223,372,036,854,775,808")},
		{FText::AsNumber(uint64(18446744073709551615ull)), TEXT("18,446,744,073,709,551,615")},
		{FText::AsNumber(1234567, &FNumberFormattingOptions::DefaultNoGrouping()), TEXT("1234567")},
		{FText::AsNumber(5, &TwoDigits), TEXT("5.00")},
		{FText::AsNumber(2.5f), TEXT("2.5")},
		{FText::AsNumber(0.1f), TEXT("0.1")},
		{FText::AsNumber(1234.5678), TEXT("1,234.568")},
		{FText::AsNumber(3.0), TEXT("3")},
		{FText::AsNumber(0.0625), TEXT("0.062")}, // an exact tie rounds to even
		{FText::AsNumber(-0.0001), TEXT("0")},
		{FText::AsNumber(-2.25, &TwoDigits), TEXT("-2.25")},
		{FText::AsNumber(1.0 / 3.0, &TwoDigits), TEXT("0.33")},
		{FText::AsNumber(98765.4, &WholeNoGrouping), TEXT("98765")},
		{FText::AsNumber(std::numeric_limits<double>::quiet_NaN()), TEXT("NaN")},
		{FText::AsNumber(-std::numeric_limits<double>::infinity()), TEXT("-\u221E")},
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		EXPECT_TRUE(Cases[Index].Actual.ToString().Equals(Cases[Index].Expected)) << "case " << Index << ": " << Show(Cases[Index].Actual);
	}
}

TEST(TextTest, FormatFillsOrderedAndNamedArguments)
{
	// A placeholder may be used out of order or more than once: {0} appears at both ends, and 1500
	// is grouped each time.
	const FText Ordered = FText::Format(LOCTEXT("Summary", "{0} roads, {1} km, {2}: {3} {0}"), 1500, 2.5f, FText::FromString(FString(TEXT("Seed"))), FString(TEXT("42")));
	EXPECT_TRUE(Ordered.ToString().Equals(TEXT("1,500 roads, 2.5 km, Seed: 42 1,500"))) << Show(Ordered);

	FFormatOrderedArguments List;
	List.Add(7);
	// The list holds one value, so only {0} can be filled; an index out of range, a name, an empty
	// pair and a negative index stay in the text as written.
	const FText Missing = FText::Format(INVTEXT("{0} {1} {x} {} {-1}"), List);
	EXPECT_TRUE(Missing.ToString().Equals(TEXT("7 {1} {x} {} {-1}"))) << Show(Missing);

	FFormatNamedArguments Named;
	Named.Add(TEXT("Count"), 3);
	Named.Add(TEXT("Name"), FText::FromString(FString(TEXT("Junction"))));
	// Argument names ignore case, so {count} finds "Count", while the unknown {Other} is left in
	// place.
	const FText Filled = FText::Format(INVTEXT("{Name} has {count} arms, {Other}"), Named);
	EXPECT_TRUE(Filled.ToString().Equals(TEXT("Junction has 3 arms, {Other}"))) << Show(Filled);

	// A backtick makes the brace after it literal and is itself removed; a brace that is never
	// closed is copied as plain text.
	const FText Escaped = FText::Format(INVTEXT("`{0`} is {0}, unclosed {0"), 1);
	EXPECT_TRUE(Escaped.ToString().Equals(TEXT("{0} is 1, unclosed {0"))) << Show(Escaped);
}

#undef LOCTEXT_NAMESPACE
