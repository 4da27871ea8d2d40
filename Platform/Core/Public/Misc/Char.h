#pragma once

// Character classification and case mapping. ASCII only: every other code unit is neither a
// letter, digit, blank nor punctuation and maps to itself (the case-insensitive string hash and
// comparisons fold a-z only, too).

#include "CoreTypes.h"

template <typename CharType>
struct TChar
{
	static constexpr CharType ToUpper(CharType Char) { return IsLower(Char) ? CharType(Char - 'a' + 'A') : Char; }
	static constexpr CharType ToLower(CharType Char) { return IsUpper(Char) ? CharType(Char - 'A' + 'a') : Char; }
	static constexpr bool IsUpper(CharType Char) { return Char >= 'A' && Char <= 'Z'; }
	static constexpr bool IsLower(CharType Char) { return Char >= 'a' && Char <= 'z'; }
	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char); }
	static constexpr bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	/** Space, tab, line feed, vertical tab, form feed and carriage return. */
	static constexpr bool IsWhitespace(CharType Char) { return Char == ' ' || (Char >= '\t' && Char <= '\r'); }
	/** Printable ASCII that is neither a letter, a digit nor a space. */
	static constexpr bool IsPunct(CharType Char) { return Char > ' ' && Char < 127 && !IsAlnum(Char); }
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;
