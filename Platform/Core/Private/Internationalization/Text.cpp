/*
 * Builds display text from numbers and from patterns with {placeholders}. The AsNumber overloads
 * reduce a value to a sign and a magnitude or a double, FormatInteger and FormatDouble turn that
 * into decimal digits, and ComposeNumber applies grouping and the fraction rules. Both Format
 * overloads share FormatPattern and differ only in how a placeholder name finds its argument,
 * whose ToFormattedString leads back to AsNumber for numbers.
 */
#include "Internationalization/Text.h"

#include "Templates/Function.h"

#include <algorithm>
#include <cmath>

namespace
{
	/** Writes a number given as its sign and decimal digits ("1234", "500"), by the options. */
	FString ComposeNumber(bool bNegative, const FString& IntegralDigits, FString FractionalDigits, const FNumberFormattingOptions& Options)
	{
		// Trailing zeros go only down to the minimum, then missing ones are added: "500" becomes
		// "5" with a minimum of 1, and an integer's empty fraction becomes "00" with a minimum of
		// 2.
		const int32 MinFractional = std::max(Options.MinimumFractionalDigits, 0);
		int32 FractionalLen = FractionalDigits.Len();
		while (FractionalLen > MinFractional && FractionalDigits[FractionalLen - 1] == '0')
		{
			--FractionalLen;
		}
		FractionalDigits = FractionalDigits.Left(FractionalLen);
		while (FractionalDigits.Len() < MinFractional)
		{
			FractionalDigits.AppendChar('0');
		}

		// Judged on the digits that will be shown, so -0.001 rounded to two places prints as 0 and
		// not -0.
		const bool bZero = IntegralDigits.Replace(TEXT("0"), TEXT("")).IsEmpty() && FractionalDigits.Replace(TEXT("0"), TEXT("")).IsEmpty();
		FString Result;
		if (bNegative && !bZero)
		{
			Result.AppendChar('-');
		}
		for (int32 Index = 0; Index < IntegralDigits.Len(); ++Index)
		{
			const int32 DigitsLeft = IntegralDigits.Len() - Index;
			// A comma goes before a digit when a multiple of three digits is left: in "1234567"
			// that is at Index 1 and 4, giving 1,234,567. Index > 0 prevents a leading comma in
			// "123".
			if (Options.UseGrouping && Index > 0 && DigitsLeft % 3 == 0)
			{
				Result.AppendChar(',');
			}
			Result.AppendChar(IntegralDigits[Index]);
		}
		if (!FractionalDigits.IsEmpty())
		{
			Result.AppendChar('.');
			Result.Append(FractionalDigits);
		}
		return Result;
	}

	const FNumberFormattingOptions& ResolveOptions(const FNumberFormattingOptions* Options)
	{
		return Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
	}

	FText FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions* Options)
	{
		return FText::FromString(ComposeNumber(bNegative, FString::Printf(TEXT("%llu"), Magnitude), FString(), ResolveOptions(Options)));
	}

	FText FormatDouble(double Value, const FNumberFormattingOptions* Options)
	{
		if (std::isnan(Value))
		{
			return FText::FromString(FString(TEXT("NaN")));
		}
		if (std::isinf(Value))
		{
			return FText::FromString(FString(Value < 0 ? TEXT("-\u221E") : TEXT("\u221E")));
		}
		const FNumberFormattingOptions& Resolved = ResolveOptions(Options);
		// The larger limit wins if the minimum exceeds the maximum. A minimum above 30 is still
		// met, by the zeros ComposeNumber adds.
		const int32 Digits = std::clamp(std::max(Resolved.MaximumFractionalDigits, Resolved.MinimumFractionalDigits), 0, 30);
		// Rounding happens here, before zeros are trimmed: 0.999 at two digits becomes "1.00" and,
		// with a minimum of 0, ends as "1". The sign is left out because ComposeNumber decides on
		// it.
		const FString Fixed = FString::Printf(TEXT("%.*f"), Digits, std::fabs(Value));
		// Preset to the whole string because zero Digits gives no point to split at.
		FString IntegralDigits = Fixed;
		FString FractionalDigits;
		Fixed.Split(TEXT("."), &IntegralDigits, &FractionalDigits);
		return FText::FromString(ComposeNumber(std::signbit(Value), IntegralDigits, FractionalDigits, Resolved));
	}

	/** Fills the placeholders of Pattern; Lookup gives the argument of a name, or null. */
	FText FormatPattern(const FText& Pattern, TFunctionRef<const FFormatArgumentValue*(const FString&)> Lookup)
	{
		const FString& Source = Pattern.ToString();
		FString Result;
		for (int32 Index = 0; Index < Source.Len(); ++Index)
		{
			const TCHAR Char = Source[Index];
			// A backtick makes the next character literal, so "`{0}" prints {0}. A backtick at the
			// very end is printed itself.
			if (Char == '`' && Index + 1 < Source.Len())
			{
				Result.AppendChar(Source[++Index]);
				continue;
			}
			if (Char == '{')
			{
				const int32 Close = Source.Find(TEXT("}"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Index + 1);
				if (Close != INDEX_NONE)
				{
					const FString Name = Source.Mid(Index + 1, Close - Index - 1);
					if (const FFormatArgumentValue* Argument = Lookup(Name))
					{
						Result.Append(Argument->ToFormattedString());
					}
					else
					{
						// An unknown name keeps its placeholder, braces included, so the gap shows
						// in the output.
						Result.Append(Source.Mid(Index, Close - Index + 1));
					}
					// The loop's increment then steps past the '}'. Inserted argument text is not
					// scanned again, so braces in it stay literal.
					Index = Close;
					continue;
				}
			}
			Result.AppendChar(Char);
		}
		return FText::FromString(MoveTemp(Result));
	}
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

FText FText::FromString(const FString& String)
{
	FText Result;
	Result.Text = String;
	return Result;
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.Text = MoveTemp(String);
	return Result;
}

FText FText::FromName(FName Name)
{
	return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	return FromString(String);
}

FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options)
{
	return AsNumber(static_cast<int64>(Value), Options);
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
	// The magnitude in unsigned arithmetic: -INT64_MIN does not fit an int64.
	const uint64 Magnitude = Value < 0 ? uint64(0) - static_cast<uint64>(Value) : static_cast<uint64>(Value);
	return FormatInteger(Value < 0, Magnitude, Options);
}

FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options)
{
	return FormatInteger(false, Value, Options);
}

FText FText::AsNumber(uint64 Value, const FNumberFormattingOptions* Options)
{
	return FormatInteger(false, Value, Options);
}

FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options)
{
	// Widening a float is exact, so the value is rounded just once, in FormatDouble.
	return FormatDouble(static_cast<double>(Value), Options);
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
	return FormatDouble(Value, Options);
}

FText FText::Format(const FText& Pattern, const FFormatOrderedArguments& Arguments)
{
	return FormatPattern(Pattern, [&Arguments](const FString& Name) -> const FFormatArgumentValue* {
		// Only plain digits name an ordered argument; "{-1}" or "{1.0}" stays as written. At most
		// nine digits keeps Atoi within int32, as 999999999 still fits, and "{01}" means argument
		// 1.
		if (Name.IsEmpty() || Name.Len() > 9 || !Name.IsNumeric() || Name.Contains(TEXT(".")) || Name.Contains(TEXT("-")) || Name.Contains(TEXT("+")))
		{
			return nullptr;
		}
		const int32 Index = FCString::Atoi(*Name);
		return Arguments.IsValidIndex(Index) ? &Arguments[Index] : nullptr;
	});
}

FText FText::Format(const FText& Pattern, const FFormatNamedArguments& Arguments)
{
	// The name is looked up exactly as written between the braces, spaces included.
	return FormatPattern(Pattern, [&Arguments](const FString& Name) { return Arguments.Find(Name); });
}

FString FFormatArgumentValue::ToFormattedString() const
{
	switch (Kind)
	{
	case EKind::Signed:
		return FText::AsNumber(Signed).ToString();
	case EKind::Unsigned:
		return FText::AsNumber(Unsigned).ToString();
	case EKind::Float:
		return FText::AsNumber(Float).ToString();
	case EKind::Double:
		return FText::AsNumber(Double).ToString();
	case EKind::Text:
		return Text.ToString();
	}
	return FString();
}
