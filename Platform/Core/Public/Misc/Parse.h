#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/**
 * Reads switches and values out of a command line. Names match in any letter case (ASCII).
 * "Blank" below means space, tab, carriage return or line feed.
 */
struct FParse
{
	/**
	 * True when "-Param" or "/Param" stands in Stream as a switch of its own: the "-" or "/" at the
	 * start of Stream or after a blank, the name followed by the end of Stream or a blank, and the
	 * name outside double quotes. Every occurrence is tried, not only the first.
	 */
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	/**
	 * Reads the value of a switch such as "Name=". Match is found at its first occurrence outside
	 * double quotes that does not directly follow an ASCII letter or digit (so "-Name=" is found, "XName="
	 * is not). The value starts after Match and any spaces and tabs behind it. A value that starts
	 * with a double quote runs to the next double quote (quotes dropped; without a closing quote,
	 * to the end of Stream); otherwise it ends at the first blank and, with bShouldStopOnSeparator,
	 * also at the first ',' or ')'. Returns whether Match was found, so an empty value counts as
	 * found; Value is left as it was when it was not.
	 */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);

	/**
	 * The numeric reads find Match the same way but do NOT skip quoted text, and read the text right
	 * after it as FCString::Atoi / Atoi64 / Atof do (leading blanks, sign, digits; 0 when there are
	 * none, which still counts as found). Value is left as it was when Match is not found.
	 */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);

	/** As the int32 read, through Atoi64 with the result wrapped to 32 bits (so "-1" gives 0xFFFFFFFF, as strtoul). */
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);

	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
};
