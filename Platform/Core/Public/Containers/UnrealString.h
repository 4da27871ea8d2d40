#pragma once

// FString: a growable UTF-16 string. == and < ignore (ASCII) case, as the engine's do; Equals
// and Compare choose. Not thread-safe: use from one thread at a time.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Templates/UnrealTemplate.h"

#include <limits>
#include <string>
#include <type_traits>

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

class FString;

namespace Kestrane::Private
{
	/** One Printf argument, reduced to the few kinds the C library's conversions read. */
	struct FPrintfArg
	{
		enum class EKind : uint8
		{
			Signed,
			Unsigned,
			Float,
			WideString,
			NarrowString,
			Pointer,
		};

		EKind Kind = EKind::Signed;
		union
		{
			int64 Signed = 0;
			uint64 Unsigned;
			double Float;
			const TCHAR* WideString;
			const ANSICHAR* NarrowString;
			const void* Pointer;
		};
	};

	template <typename T>
	inline constexpr bool TAlwaysFalse = false;

	template <typename T>
	FPrintfArg MakePrintfArg(T Value)
	{
		FPrintfArg Arg;
		if constexpr (std::is_same_v<T, FString>)
		{
			static_assert(TAlwaysFalse<T>, "Printf takes strings as const TCHAR*: pass *MyString");
		}
		else if constexpr (std::is_enum_v<T>)
		{
			return MakePrintfArg(static_cast<std::underlying_type_t<T>>(Value));
		}
		else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
		{
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = static_cast<int64>(Value);
		}
		else if constexpr (std::is_integral_v<T>)
		{
			Arg.Kind = FPrintfArg::EKind::Unsigned;
			Arg.Unsigned = static_cast<uint64>(Value);
		}
		else if constexpr (std::is_floating_point_v<T>)
		{
			Arg.Kind = FPrintfArg::EKind::Float;
			Arg.Float = static_cast<double>(Value);
		}
		else if constexpr (std::is_same_v<T, const TCHAR*> || std::is_same_v<T, TCHAR*>)
		{
			Arg.Kind = FPrintfArg::EKind::WideString;
			Arg.WideString = Value;
		}
		else if constexpr (std::is_same_v<T, const ANSICHAR*> || std::is_same_v<T, ANSICHAR*>)
		{
			Arg.Kind = FPrintfArg::EKind::NarrowString;
			Arg.NarrowString = Value;
		}
		else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
		{
			Arg.Kind = FPrintfArg::EKind::Pointer;
			Arg.Pointer = static_cast<const void*>(Value);
		}
		else
		{
			static_assert(TAlwaysFalse<T>, "Printf takes numbers, enums, characters, pointers and C strings");
		}
		return Arg;
	}

	FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs);
}

class FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	/** A null pointer gives the empty string. */
	FString(const TCHAR* Str);
	/** The first InCount characters of InSrc (fewer if a NUL comes first). */
	FString(int32 InCount, const TCHAR* InSrc);
	/** From UTF-8 text (a null pointer gives the empty string). */
	FString(const ANSICHAR* Utf8);
	explicit FString(const std::string& Utf8);

	FString& operator=(const TCHAR* Str);

	/** The text, NUL-terminated; the empty string gives u"". Valid until the string changes. */
	const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }

	int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	bool IsEmpty() const { return Data.Num() <= 1; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	/** Clears the text and frees the memory unless Slack asks to keep room for that many characters. */
	void Empty(int32 Slack = 0) { Data.Empty(Slack ? Slack + 1 : 0); }
	/** Clears the text and keeps the memory. */
	void Reset(int32 NewReservedSize = 0) { Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0); }
	/** Makes room for CharacterCount characters without changing the text. */
	void Reserve(int32 CharacterCount) { Data.Reserve(CharacterCount + 1); }

	TCHAR& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "string index out of bounds");
		return Data.GetData()[Index];
	}

	const TCHAR& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "string index out of bounds");
		return Data.GetData()[Index];
	}

	// Characters, without the terminator.
	TCHAR* begin() { return Data.GetData(); }
	TCHAR* end() { return Data.GetData() + Len(); }
	const TCHAR* begin() const { return Data.GetData(); }
	const TCHAR* end() const { return Data.GetData() + Len(); }

	// Appending

	void AppendChar(TCHAR InChar);
	void AppendChars(const TCHAR* Str, int32 Count);
	FString& Append(const FString& Text);
	FString& Append(const TCHAR* Text);

	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(TCHAR InChar)
	{
		AppendChar(InChar);
		return *this;
	}

	/** Path join: exactly one '/' between the parts (none added after an empty left side or one ending in '/' or '\'; leading '/' of the right side dropped). An empty right side leaves a trailing '/'. */
	FString& operator/=(const FString& Str) { return PathAppend(*Str, Str.Len()); }
	FString& operator/=(const TCHAR* Str) { return PathAppend(Str, FCString::Strlen(Str)); }

	// Comparing

	/** Case-sensitive unless asked. */
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	/** Negative, zero or positive; case-sensitive unless asked. */
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	// Searching: IgnoreCase unless asked.

	/** Index of the first (FromStart: at or after StartPosition) or last (FromEnd: ending at or before StartPosition) occurrence, or INDEX_NONE. An empty SubStr is found at the start position. */
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}

	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}

	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}

	/** False for an empty prefix, as the engine's. */
	bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*InPrefix, SearchCase); }
	/** False for an empty suffix, as the engine's. */
	bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*InSuffix, SearchCase); }

	/** Splits around the first (or last) occurrence of InS; false, with the outputs untouched, when there is none. Either output may be null. */
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	/** Fills OutArray (emptied first) with the pieces between occurrences of Delimiter (matched case-sensitively); an empty Delimiter gives the whole string. Returns the count. */
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;

	// Editing copies

	/** Every occurrence of From replaced, left to right without overlaps; an empty From changes nothing. */
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	/** As Replace, in place; returns the number of replacements. */
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	// Counts are clamped to the string: Left(-1) and Mid(99) are empty, never an error.
	FString Left(int32 Count) const;
	FString Right(int32 Count) const;
	FString Mid(int32 Start, int32 Count = std::numeric_limits<int32>::max()) const;
	/** All but the last Count characters. */
	FString LeftChop(int32 Count) const;
	/** All but the first Count characters. */
	FString RightChop(int32 Count) const;
	/** Removes the first Count characters in place (clamped like RightChop). */
	void RightChopInline(int32 Count) { *this = RightChop(Count); }

	/** Without leading and trailing blanks (FChar::IsWhitespace). */
	FString TrimStartAndEnd() const;
	FString TrimStart() const;
	FString TrimEnd() const;

	/** ASCII letters only. */
	FString ToUpper() const;
	FString ToLower() const;
	FString Reverse() const;

	/** See FCString::IsNumeric: an optional sign, digits with at most one '.'; false when empty. */
	bool IsNumeric() const;

	// Making strings

	/** The parts with Separator between them. */
	static FString Join(const TArray<FString>& Parts, const TCHAR* Separator);
	static FString FromInt(int32 Num);
	/** "%f" with trailing zeros cut down to MinFractionalDigits (1.0 gives "1.0", 0.25 "0.25", 1e-7 "0.0"); no "-" on a zero result; inf and nan as "%f" gives them. */
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);

	/**
	 * The C library's printf, type-safe: %d %i %u %x %X %o %c %s %p %f %e %g %a (with flags - + space # 0, width,
	 * precision, '*', and h hh l ll z j t lengths) and %%. Numbers are formatted by the C library, so %.0f rounds
	 * as it does (2.5 gives "2", 3.5 gives "4"). %s takes a const TCHAR* (or UTF-8 const char*).
	 * A mismatched argument is converted to what the conversion reads: integers and floats by value (floats
	 * truncated, NaN as 0), pointers by address; %s of a number prints it as %d / %g would; a missing argument
	 * reads as 0 or "", an unknown conversion is copied through.
	 */
	template <typename... ArgTypes>
	static FString Printf(const TCHAR* Format, ArgTypes... Args)
	{
		const Kestrane::Private::FPrintfArg ArgArray[] = {Kestrane::Private::MakePrintfArg(Args)..., Kestrane::Private::FPrintfArg()};
		return Kestrane::Private::FormatPrintf(Format, ArgArray, static_cast<int32>(sizeof...(Args)));
	}

private:
	FString& PathAppend(const TCHAR* Str, int32 StrLength);

	/** The characters followed by a NUL, or nothing at all for the empty string. */
	TArray<TCHAR> Data;
};

// Concatenation
FString operator+(const FString& Lhs, const FString& Rhs);
FString operator+(FString&& Lhs, const FString& Rhs);
FString operator+(const FString& Lhs, const TCHAR* Rhs);
FString operator+(FString&& Lhs, const TCHAR* Rhs);
FString operator+(const TCHAR* Lhs, const FString& Rhs);

/** Path join, see FString::operator/=. */
FString operator/(const FString& Lhs, const FString& Rhs);
FString operator/(const FString& Lhs, const TCHAR* Rhs);

// Case-INSENSITIVE, as the engine's; use Equals for an exact comparison.
bool operator==(const FString& Lhs, const FString& Rhs);
bool operator==(const FString& Lhs, const TCHAR* Rhs);
inline bool operator!=(const FString& Lhs, const FString& Rhs) { return !(Lhs == Rhs); }
inline bool operator!=(const FString& Lhs, const TCHAR* Rhs) { return !(Lhs == Rhs); }
/** Case-insensitive ordering (lower-cased code units), for sorting. */
bool operator<(const FString& Lhs, const FString& Rhs);

/** The engine's case-insensitive string hash (FCrc::Strihash_DEPRECATED), consistent with ==. */
uint32 GetTypeHash(const FString& S);

/** The text as UTF-8. */
std::string ToUtf8(const FString& S);

// Text of values
FString LexToString(bool Value); // "true" / "false"
FString LexToString(int64 Value);
FString LexToString(uint64 Value);
/** As FString::SanitizeFloat. */
FString LexToString(double Value);
inline FString LexToString(float Value) { return LexToString(static_cast<double>(Value)); }
inline FString LexToString(const FString& Value) { return Value; }
inline FString LexToString(const TCHAR* Value) { return FString(Value); }

template <typename T>
	requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
FString LexToString(T Value)
{
	if constexpr (std::is_signed_v<T>)
	{
		return LexToString(static_cast<int64>(Value));
	}
	else
	{
		return LexToString(static_cast<uint64>(Value));
	}
}
