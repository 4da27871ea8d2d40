#pragma once

// FText: display text. There is no localisation here: NSLOCTEXT and LOCTEXT give their source
// text unchanged, and numbers are formatted the English way ("," groups, "." decimal point).
// FText is a plain value type. Not thread-safe.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <type_traits>

/** How AsNumber writes a number. Defaults: grouping on, 0 to 3 fractional digits. */
struct FNumberFormattingOptions
{
	/** "," between groups of three integral digits. */
	bool UseGrouping = true;
	int32 MinimumFractionalDigits = 0;
	/** The value is rounded to this many digits (half to even on the exact binary value, as the C library's "%.*f"). */
	int32 MaximumFractionalDigits = 3;

	FNumberFormattingOptions& SetUseGrouping(bool bInValue)
	{
		UseGrouping = bInValue;
		return *this;
	}

	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 InValue)
	{
		MinimumFractionalDigits = InValue;
		return *this;
	}

	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 InValue)
	{
		MaximumFractionalDigits = InValue;
		return *this;
	}

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

class FFormatArgumentValue;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;
/** Argument names match ignoring case (FString keys). */
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;

class FText
{
public:
	/** The empty text. */
	FText() = default;

	static const FText& GetEmpty();
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	/** NAME_None gives "None". */
	static FText FromName(FName Name);
	/** Text that is never localised (the same as FromString here). */
	static FText AsCultureInvariant(const FString& String);

	/** The display string. */
	const FString& ToString() const { return Text; }
	bool IsEmpty() const { return Text.IsEmpty(); }
	/** Same display string, case-sensitively. */
	bool EqualTo(const FText& Other) const { return Text.Equals(Other.Text, ESearchCase::CaseSensitive); }

	/**
	 * The number with the options (null: DefaultWithGrouping): "1,234,567", "0.125", "-2.5".
	 * A result that rounds to zero has no "-"; NaN gives "NaN" and infinities "∞" / "-∞".
	 */
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);

	/**
	 * Fills "{0}", "{1}" (ordered) or "{Name}" (named) from the arguments: texts and strings as they are, numbers
	 * as AsNumber with the default options. A placeholder without an argument stays as written; a backtick
	 * makes the next character literal ("`{" gives "{").
	 */
	static FText Format(const FText& Pattern, const FFormatOrderedArguments& Arguments);
	static FText Format(const FText& Pattern, const FFormatNamedArguments& Arguments);

	template <typename... ArgTypes>
		requires(sizeof...(ArgTypes) > 0 && (std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...))
	static FText Format(const FText& Pattern, ArgTypes&&... Args);

private:
	FString Text;
};

/** One argument of FText::Format: a number, a text or a string. */
class FFormatArgumentValue
{
public:
	FFormatArgumentValue() = default;
	FFormatArgumentValue(int32 Value) : Kind(EKind::Signed), Signed(Value) {}
	FFormatArgumentValue(int64 Value) : Kind(EKind::Signed), Signed(Value) {}
	FFormatArgumentValue(uint32 Value) : Kind(EKind::Unsigned), Unsigned(Value) {}
	FFormatArgumentValue(uint64 Value) : Kind(EKind::Unsigned), Unsigned(Value) {}
	FFormatArgumentValue(float Value) : Kind(EKind::Float), Float(Value) {}
	FFormatArgumentValue(double Value) : Kind(EKind::Double), Double(Value) {}
	FFormatArgumentValue(const FText& Value) : Kind(EKind::Text), Text(Value) {}
	FFormatArgumentValue(const FString& Value) : Kind(EKind::Text), Text(FText::FromString(Value)) {}
	FFormatArgumentValue(const TCHAR* Value) : Kind(EKind::Text), Text(FText::FromString(FString(Value))) {}

	/** The text this argument puts into a pattern. */
	FString ToFormattedString() const;

private:
	enum class EKind : uint8
	{
		Signed,
		Unsigned,
		Float,
		Double,
		Text,
	};

	EKind Kind = EKind::Text;
	int64 Signed = 0;
	uint64 Unsigned = 0;
	float Float = 0.0f;
	double Double = 0.0;
	FText Text;
};

template <typename... ArgTypes>
	requires(sizeof...(ArgTypes) > 0 && (std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...))
FText FText::Format(const FText& Pattern, ArgTypes&&... Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve(sizeof...(ArgTypes));
	(Arguments.Emplace(Forward<ArgTypes>(Args)), ...);
	return Format(Pattern, Arguments);
}

/** Source text (there is no localisation: the namespace and key are not used). */
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
/** As NSLOCTEXT in LOCTEXT_NAMESPACE, which must be defined where it is used. */
#define LOCTEXT(InKey, InTextLiteral) ((void)sizeof(TEXT(LOCTEXT_NAMESPACE)), NSLOCTEXT(LOCTEXT_NAMESPACE, InKey, InTextLiteral))
/** Culture-invariant text from a literal. */
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
