#pragma once

// Conversions between TCHAR (UTF-16) text and narrow text: UTF-8, and "ANSI", which here is
// Latin-1 with '?' for every character beyond it. Malformed input (a lone surrogate, a bad
// UTF-8 sequence) becomes U+FFFD rather than failing.
// The macros give pointers into a temporary that lives to the end of the full expression.

#include "CoreTypes.h"

#include <string>
#include <string_view>

namespace Kestrane::Private
{
	std::string Utf16ToUtf8(std::u16string_view Source);
	std::u16string Utf8ToUtf16(std::string_view Source);
	std::string Utf16ToAnsi(std::u16string_view Source);
	std::u16string AnsiToUtf16(std::string_view Source);

	template <typename ToCharType, typename FromCharType, auto Convert>
	class TStringConversion
	{
	public:
		/** A null Source converts as the empty string. */
		explicit TStringConversion(const FromCharType* Source)
			: Converted(Source ? Convert(std::basic_string_view<FromCharType>(Source)) : std::basic_string<ToCharType>())
		{
		}

		TStringConversion(const FromCharType* Source, int32 SourceLength)
			: Converted(Convert(std::basic_string_view<FromCharType>(Source, SourceLength > 0 ? SIZE_T(SourceLength) : 0)))
		{
		}

		/** NUL-terminated. */
		const ToCharType* Get() const { return Converted.c_str(); }
		/** In code units of the converted text, without the terminator. */
		int32 Length() const { return static_cast<int32>(Converted.size()); }

	private:
		std::basic_string<ToCharType> Converted;
	};
}

using FTCHARToUTF8 = Kestrane::Private::TStringConversion<ANSICHAR, TCHAR, &Kestrane::Private::Utf16ToUtf8>;
using FUTF8ToTCHAR = Kestrane::Private::TStringConversion<TCHAR, ANSICHAR, &Kestrane::Private::Utf8ToUtf16>;
using FTCHARToANSI = Kestrane::Private::TStringConversion<ANSICHAR, TCHAR, &Kestrane::Private::Utf16ToAnsi>;
using FANSIToTCHAR = Kestrane::Private::TStringConversion<TCHAR, ANSICHAR, &Kestrane::Private::AnsiToUtf16>;

#define TCHAR_TO_UTF8(Str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)(Str)).Get()
#define UTF8_TO_TCHAR(Str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get()
#define TCHAR_TO_ANSI(Str) (ANSICHAR*)FTCHARToANSI((const TCHAR*)(Str)).Get()
#define ANSI_TO_TCHAR(Str) (TCHAR*)FANSIToTCHAR((const ANSICHAR*)(Str)).Get()
