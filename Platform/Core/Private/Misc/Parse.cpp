/*
 * Looks up switches and key-value pairs directly in a command-line style string, without splitting
 * it into tokens first. FindMatch does the scanning and its visitor decides whether a hit counts:
 * Param demands a whole dashed word, while the Value overloads accept the first hit and read what
 * follows it. Text reads and switches ignore matches inside double quotes; numeric reads search
 * there too.
 */
#include "Misc/Parse.h"

#include "Misc/CString.h"
#include "Misc/Char.h"

namespace
{
	bool IsBlank(TCHAR Char)
	{
		return Char == ' ' || Char == '\t' || Char == '\r' || Char == '\n';
	}

	/**
	 * Calls Visit(Position) for every place where Match starts (any case) and the character before
	 * is not a letter or digit, in order, until Visit returns true; with bSkipQuoted, places inside
	 * double quotes are passed over. Returns the place Visit accepted, or null.
	 */
	template <typename VisitorType>
	const TCHAR* FindMatch(const TCHAR* Stream, const TCHAR* Match, bool bSkipQuoted, VisitorType&& Visit)
	{
		// An empty Match would compare equal at every position, so it is refused here along with
		// null arguments.
		if (!Stream || !Match || !*Match)
		{
			return nullptr;
		}
		const int32 MatchLength = FCString::Strlen(Match);
		bool bInQuotes = false;
		for (const TCHAR* Position = Stream; *Position; ++Position)
		{
			// The letter-or-digit test keeps a key from matching the tail of a longer one: "Res="
			// in "HighRes=4 Res=2" skips the first, preceded by 'h', and finds the second.
			if (!(bSkipQuoted && bInQuotes)
				&& (Position == Stream || !FChar::IsAlnum(Position[-1]))
				&& FCString::Strnicmp(Position, Match, MatchLength) == 0
				&& Visit(Position))
			{
				return Position;
			}
			// Toggled after the test, so a quote affects only the characters behind it. An
			// unclosed quote hides the rest of the stream.
			if (*Position == '"')
			{
				bInQuotes = !bInQuotes;
			}
		}
		return nullptr;
	}

	const TCHAR* FindFirstMatch(const TCHAR* Stream, const TCHAR* Match, bool bSkipQuoted)
	{
		return FindMatch(Stream, Match, bSkipQuoted, [](const TCHAR*) { return true; });
	}

	/** The text right after Match for the numeric reads, or null when Match is not in Stream. */
	const TCHAR* FindNumber(const TCHAR* Stream, const TCHAR* Match)
	{
		const TCHAR* Found = FindFirstMatch(Stream, Match, false);
		return Found ? Found + FCString::Strlen(Match) : nullptr;
	}
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	const int32 ParamLength = Param ? FCString::Strlen(Param) : 0;
	return FindMatch(Stream, Param, true, [Stream, ParamLength](const TCHAR* Position)
	{
		// Testing for the start of the stream first keeps Position[-1] inside the buffer.
		if (Position == Stream || (Position[-1] != '-' && Position[-1] != '/'))
		{
			return false;
		}
		const TCHAR* Dash = Position - 1;
		const TCHAR End = Position[ParamLength];
		// Blanks or the stream's ends must surround the switch. In "-logfile -log", a search for
		// "log" rejects the first hit and the scan goes on to the second.
		return (Dash == Stream || IsBlank(Dash[-1])) && (End == 0 || IsBlank(End));
	}) != nullptr;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Found = FindFirstMatch(Stream, Match, true);
	if (!Found)
	{
		return false;
	}
	const TCHAR* Start = Found + FCString::Strlen(Match);
	while (*Start == ' ' || *Start == '\t')
	{
		++Start;
	}
	const TCHAR* End;
	if (*Start == '"')
	{
		++Start;
		for (End = Start; *End && *End != '"'; ++End)
		{
		}
	}
	else
	{
		// With bShouldStopOnSeparator, "X=" in "(X=12,Y=3)" yields "12"; without it the value runs
		// on to the next blank. Quoted values, handled above, keep both blanks and separators.
		for (End = Start; *End && !IsBlank(*End) && !(bShouldStopOnSeparator && (*End == ',' || *End == ')')); ++End)
		{
		}
	}
	// A key with nothing after it still succeeds and gives an empty string.
	Value = FString(static_cast<int32>(End - Start), Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	const TCHAR* Number = FindNumber(Stream, Match);
	if (!Number)
	{
		return false;
	}
	// Success means only that Match was found; the text after it is not checked to be a number.
	Value = FCString::Atoi(Number);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	const TCHAR* Number = FindNumber(Stream, Match);
	if (!Number)
	{
		return false;
	}
	// Reading through 64 bits keeps values above the int32 range, such as 4000000000. The cast
	// wraps modulo 2^32, so -1 becomes 4294967295.
	Value = static_cast<uint32>(FCString::Atoi64(Number));
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	const TCHAR* Number = FindNumber(Stream, Match);
	if (!Number)
	{
		return false;
	}
	Value = FCString::Atof(Number);
	return true;
}
