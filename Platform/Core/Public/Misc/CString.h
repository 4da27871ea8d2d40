#pragma once

// C-string helpers on NUL-terminated character arrays. Case-insensitive variants fold ASCII
// letters only and order by the lower-case code units. Numeric reads follow the C library.

#include "CoreTypes.h"
#include "Misc/Char.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

template <typename CharType>
struct TCString
{
	static int32 Strlen(const CharType* String)
	{
		const CharType* End = String;
		while (*End)
		{
			++End;
		}
		return static_cast<int32>(End - String);
	}

	/** Negative, zero or positive as A orders before, equal to or after B (by code unit). */
	static int32 Strcmp(const CharType* A, const CharType* B)
	{
		return Strncmp(A, B, std::numeric_limits<SIZE_T>::max());
	}

	static int32 Strncmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; ++A, ++B, --Count)
		{
			if (*A != *B || *A == 0)
			{
				return int32(ToUnsigned(*A)) - int32(ToUnsigned(*B));
			}
		}
		return 0;
	}

	/** As Strcmp, comparing lower-cased ASCII letters. */
	static int32 Stricmp(const CharType* A, const CharType* B)
	{
		return Strnicmp(A, B, std::numeric_limits<SIZE_T>::max());
	}

	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; ++A, ++B, --Count)
		{
			const CharType LowerA = TChar<CharType>::ToLower(*A);
			const CharType LowerB = TChar<CharType>::ToLower(*B);
			if (LowerA != LowerB || LowerA == 0)
			{
				return int32(ToUnsigned(LowerA)) - int32(ToUnsigned(LowerB));
			}
		}
		return 0;
	}

	/** The first occurrence of Find in String, or nullptr; an empty Find matches at String. */
	static const CharType* Strstr(const CharType* String, const CharType* Find)
	{
		return Search(String, Find, false);
	}

	/** As Strstr, ignoring ASCII case. */
	static const CharType* Stristr(const CharType* String, const CharType* Find)
	{
		return Search(String, Find, true);
	}

	/** Leading blanks, an optional sign, then decimal digits up to the first non-digit; 0 when there are none. Saturates at the int32 limits. */
	static int32 Atoi(const CharType* String)
	{
		return Strtoi(String, nullptr, 10);
	}

	/** As Atoi, saturating at the int64 limits. */
	static int64 Atoi64(const CharType* String)
	{
		return Strtoi64(String, nullptr, 10);
	}

	/** As the C library's atof (decimal, exponent, inf and nan forms); 0 when nothing parses. */
	static float Atof(const CharType* String)
	{
		return static_cast<float>(Atod(String));
	}

	static double Atod(const CharType* String)
	{
		const std::string Narrow = ToNarrow(String);
		return std::strtod(Narrow.c_str(), nullptr);
	}

	/** As the C library's strtol in Base (0 detects 0x and 0 prefixes), saturating at the int32 limits; End (optional) gets the first unread character. */
	static int32 Strtoi(const CharType* Start, CharType** End, int32 Base)
	{
		const int64 Value = Strtoi64(Start, End, Base);
		if (Value > std::numeric_limits<int32>::max())
		{
			return std::numeric_limits<int32>::max();
		}
		if (Value < std::numeric_limits<int32>::min())
		{
			return std::numeric_limits<int32>::min();
		}
		return static_cast<int32>(Value);
	}

	static int64 Strtoi64(const CharType* Start, CharType** End, int32 Base)
	{
		const std::string Narrow = ToNarrow(Start);
		char* NarrowEnd = nullptr;
		const long long Value = std::strtoll(Narrow.c_str(), &NarrowEnd, Base);
		if (End)
		{
			*End = const_cast<CharType*>(Start) + (NarrowEnd - Narrow.c_str());
		}
		return static_cast<int64>(Value);
	}

	/** An optional sign, then digits with at most one '.', and at least one digit; no blanks or exponent. */
	static bool IsNumeric(const CharType* String)
	{
		if (*String == '-' || *String == '+')
		{
			++String;
		}
		bool bHasDot = false;
		bool bHasDigit = false;
		for (; *String; ++String)
		{
			if (*String == '.')
			{
				if (bHasDot)
				{
					return false;
				}
				bHasDot = true;
			}
			else if (TChar<CharType>::IsDigit(*String))
			{
				bHasDigit = true;
			}
			else
			{
				return false;
			}
		}
		return bHasDigit;
	}

private:
	static constexpr auto ToUnsigned(CharType Char)
	{
		return static_cast<std::make_unsigned_t<CharType>>(Char);
	}

	static const CharType* Search(const CharType* String, const CharType* Find, bool bIgnoreCase)
	{
		const int32 FindLength = Strlen(Find);
		for (; ; ++String)
		{
			if (bIgnoreCase ? Strnicmp(String, Find, FindLength) == 0 : Strncmp(String, Find, FindLength) == 0)
			{
				return String;
			}
			if (*String == 0)
			{
				return nullptr;
			}
		}
	}

	/** The leading ASCII run of String as chars (the C library's readers then stop where they would). */
	static std::string ToNarrow(const CharType* String)
	{
		std::string Narrow;
		for (; *String && ToUnsigned(*String) < 128; ++String)
		{
			Narrow.push_back(static_cast<char>(*String));
		}
		return Narrow;
	}
};

using FCString = TCString<TCHAR>;
using FCStringAnsi = TCString<ANSICHAR>;
