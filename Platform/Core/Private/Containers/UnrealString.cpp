/*
 * Implements a string kept as a character array that is either empty or ends in a single zero.
 * Text enters through AppendChar and AppendChars, which keep that ending intact. Splitting and
 * replacing are loops or single calls over Find, while the cutting methods clamp their ranges and
 * build new strings. The comparison operators and the hash ignore case, whereas Equals, Compare
 * and the searches let the caller choose.
 */
#include "Containers/UnrealString.h"

#include "Misc/Crc.h"

#include <algorithm>
#include <string>

namespace
{
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Reads Count characters from both sides without looking for a terminator, so callers check
	// the lengths first.
	bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!CharsEqual(A[Index], B[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	}
}

FString::FString(const TCHAR* Str)
{
	if (Str && *Str)
	{
		AppendChars(Str, FCString::Strlen(Str));
	}
}

// Takes at most InCount characters and stops early at a zero, so InSrc needs no terminator when it
// holds InCount characters. Left, Right and Mid rely on this.
FString::FString(int32 InCount, const TCHAR* InSrc)
{
	int32 Count = 0;
	while (Count < InCount && InSrc[Count])
	{
		++Count;
	}
	AppendChars(InSrc, Count);
}

FString::FString(const ANSICHAR* Utf8)
{
	if (Utf8 && *Utf8)
	{
		const FUTF8ToTCHAR Converted(Utf8);
		AppendChars(Converted.Get(), Converted.Length());
	}
}

FString::FString(const std::string& Utf8)
{
	const FUTF8ToTCHAR Converted(Utf8.data(), static_cast<int32>(Utf8.size()));
	AppendChars(Converted.Get(), Converted.Length());
}

FString& FString::operator=(const TCHAR* Str)
{
	// Must come before the Reset below, which would empty the buffer Str points into.
	if (Str >= Data.GetData() && Str < Data.GetData() + Data.Num())
	{
		// Assigning a piece of this string to itself.
		return *this = FString(Str);
	}
	Data.Reset();
	if (Str && *Str)
	{
		AppendChars(Str, FCString::Strlen(Str));
	}
	return *this;
}

void FString::AppendChar(TCHAR InChar)
{
	check(InChar != 0);
	if (Data.Num() == 0)
	{
		Data.Add(InChar);
		Data.Add(0);
	}
	else
	{
		// The new character overwrites the old terminator and a fresh one follows.
		Data.Last() = InChar;
		Data.Add(0);
	}
}

void FString::AppendChars(const TCHAR* Str, int32 Count)
{
	check(Count >= 0);
	if (Count == 0)
	{
		// Leaves an empty string with no array content at all, rather than a lone terminator.
		return;
	}
	if (Data.Num() > 0)
	{
		// Removes the old terminator, so that "ab" plus "cd" does not end up with a zero in the
		// middle. The false keeps the allocation for the append that follows.
		Data.Pop(false);
	}
	Data.Append(Str, Count);
	Data.Add(0);
}

FString& FString::Append(const FString& Text)
{
	AppendChars(*Text, Text.Len());
	return *this;
}

FString& FString::Append(const TCHAR* Text)
{
	if (Text)
	{
		AppendChars(Text, FCString::Strlen(Text));
	}
	return *this;
}

FString& FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	// The first part is taken as it is, so a leading slash survives and an absolute path stays
	// absolute.
	if (IsEmpty())
	{
		AppendChars(Str, StrLength);
		return *this;
	}
	const TCHAR LastChar = Data[Len() - 1];
	if (LastChar != '/' && LastChar != '\\')
	{
		AppendChar('/');
	}
	// Leading slashes of the new part are dropped because the separator is already there: "a/"
	// with "/b" gives "a/b". Backslashes are not skipped here.
	int32 Skip = 0;
	while (Skip < StrLength && Str[Skip] == '/')
	{
		++Skip;
	}
	AppendChars(Str + Skip, StrLength - Skip);
	return *this;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// Equal lengths are required first, which also keeps RangeEquals within both strings.
	return Len() == Other.Len() && RangeEquals(**this, *Other, Len(), SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	const int32 MyLen = Len();
	const TCHAR* Text = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 Start = StartPosition == INDEX_NONE ? 0 : std::max(StartPosition, 0);
		// An empty SubStr matches at once, so the result is Start as long as Start is not past the
		// end.
		for (int32 Index = Start; Index + SubLen <= MyLen; ++Index)
		{
			if (RangeEquals(Text + Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Searching backwards, StartPosition is the end the match may not pass, not where it begins.
	// In "abcabc", looking for "abc" with 5 finds 0, since the match at 3 would end at 6.
	const int32 End = (StartPosition == INDEX_NONE || StartPosition > MyLen) ? MyLen : StartPosition;
	for (int32 Index = End - SubLen; Index >= 0; --Index)
	{
		if (RangeEquals(Text + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = InPrefix ? FCString::Strlen(InPrefix) : 0;
	// A null or empty prefix gives false, unlike Find, where empty text matches.
	return PrefixLen > 0 && PrefixLen <= Len() && RangeEquals(**this, InPrefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = InSuffix ? FCString::Strlen(InSuffix) : 0;
	return SuffixLen > 0 && SuffixLen <= Len() && RangeEquals(**this + Len() - SuffixLen, InSuffix, SuffixLen, SearchCase);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	// The direction picks the delimiter: "a.b.c" splits into "a" and "b.c" from the start, or
	// "a.b" and "c" from the end. Without a match the outputs are left untouched.
	const int32 Position = Find(InS, SearchCase, SearchDir);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	// Both parts first: an output may be this string.
	FString LeftPart = Left(Position);
	FString RightPart = Mid(Position + InS.Len());
	if (LeftS)
	{
		*LeftS = MoveTemp(LeftPart);
	}
	if (RightS)
	{
		*RightS = MoveTemp(RightPart);
	}
	return true;
}

// "a,,b" split at "," gives "a", "" and "b", or just "a" and "b" when culling. A null or empty
// delimiter finds nothing, so the whole string becomes one piece.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	// Pieces first: OutArray may hold this string.
	TArray<FString> Pieces;
	const int32 DelimiterLen = Delimiter ? FCString::Strlen(Delimiter) : 0;
	int32 PieceStart = 0;
	if (DelimiterLen > 0)
	{
		for (int32 Found = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, 0); Found != INDEX_NONE;
			 Found = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, PieceStart))
		{
			if (!bCullEmpty || Found > PieceStart)
			{
				Pieces.Add(Mid(PieceStart, Found - PieceStart));
			}
			PieceStart = Found + DelimiterLen;
		}
	}
	// The text after the last delimiter. Without culling it is added even when empty, so "a,"
	// gives two pieces and an empty string gives one.
	if (!bCullEmpty || PieceStart < Len())
	{
		Pieces.Add(Mid(PieceStart));
	}
	OutArray = MoveTemp(Pieces);
	return OutArray.Num();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = From ? FCString::Strlen(From) : 0;
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	// A null To becomes an empty string, so the matches are simply deleted.
	const FString Replacement(To);
	FString Result;
	int32 NumReplaced = 0;
	int32 CopyStart = 0;
	for (int32 Found = Find(From, SearchCase, ESearchDir::FromStart, 0); Found != INDEX_NONE; Found = Find(From, SearchCase, ESearchDir::FromStart, CopyStart))
	{
		Result.AppendChars(**this + CopyStart, Found - CopyStart);
		Result.Append(Replacement);
		// The search resumes behind the match in the unchanged source, so inserted text is never
		// searched: "aaa" with "aa" replaced by "b" gives "ba", and replacing "a" by "aa" still
		// ends.
		CopyStart = Found + FromLen;
		++NumReplaced;
	}
	if (NumReplaced > 0)
	{
		Result.AppendChars(**this + CopyStart, Len() - CopyStart);
		*this = MoveTemp(Result);
	}
	return NumReplaced;
}

FString FString::Left(int32 Count) const
{
	return FString(std::clamp(Count, 0, Len()), **this);
}

FString FString::Right(int32 Count) const
{
	const int32 Clamped = std::clamp(Count, 0, Len());
	return FString(Clamped, **this + Len() - Clamped);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	// Out-of-range requests shrink instead of failing: Mid(-2, 5) of "abcdef" ends at 3 and gives
	// "abc", and a start past the end gives an empty string.
	const int32 ClampedStart = std::clamp(Start, 0, Len());
	// In 64 bits: Start + Count may overflow, and a negative Start eats into Count as it would for a real range.
	const int64 End = std::clamp<int64>(int64(Start) + std::max(Count, 0), ClampedStart, Len());
	return FString(static_cast<int32>(End - ClampedStart), **this + ClampedStart);
}

FString FString::LeftChop(int32 Count) const
{
	// Clamping first means that a negative Count removes nothing and an oversized one removes
	// everything.
	return Left(Len() - std::clamp(Count, 0, Len()));
}

FString FString::RightChop(int32 Count) const
{
	return Right(Len() - std::clamp(Count, 0, Len()));
}

FString FString::TrimStart() const
{
	int32 Start = 0;
	while (Start < Len() && FChar::IsWhitespace(Data[Start]))
	{
		++Start;
	}
	return Mid(Start);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return Left(End);
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::ToUpper() const
{
	FString Result(*this);
	for (TCHAR& Char : Result)
	{
		Char = FChar::ToUpper(Char);
	}
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	for (TCHAR& Char : Result)
	{
		Char = FChar::ToLower(Char);
	}
	return Result;
}

FString FString::Reverse() const
{
	FString Result(*this);
	std::reverse(Result.begin(), Result.end());
	return Result;
}

bool FString::IsNumeric() const
{
	return FCString::IsNumeric(**this);
}

FString FString::Join(const TArray<FString>& Parts, const TCHAR* Separator)
{
	FString Result;
	for (int32 Index = 0; Index < Parts.Num(); ++Index)
	{
		// Separators go between parts only, and empty parts still get theirs: "a" and "" joined by
		// "," give "a,".
		if (Index > 0)
		{
			Result.Append(Separator);
		}
		Result.Append(Parts[Index]);
	}
	return Result;
}

FString FString::FromInt(int32 Num)
{
	return LexToString(static_cast<int64>(Num));
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), InFloat);
	// Infinities and NaN print as words, which have no zeros to trim.
	if (!Result.IsNumeric())
	{
		return Result;
	}
	const int32 Dot = Result.Find(TEXT("."), ESearchCase::CaseSensitive);
	if (Dot != INDEX_NONE)
	{
		// Trimming stops here, so 2.0 prints as "2.000000" and becomes "2.0" with a minimum of one
		// digit.
		const int32 MinEnd = Dot + 1 + std::max(InMinFractionalDigits, 0);
		int32 End = Result.Len();
		while (End > MinEnd && Result[End - 1] == '0')
		{
			--End;
		}
		if (End == Dot + 1)
		{
			// No decimals are left, so the dot goes too. End now equals Dot, which also keeps the
			// padding loop from running.
			End = Dot;
		}
		Result = Result.Left(End);
		// "%f" gives six digits; more were asked for.
		for (int32 Digits = End - Dot - 1; End > Dot && Digits < InMinFractionalDigits; ++Digits)
		{
			Result.AppendChar('0');
		}
	}
	// Drops the sign of a value that printed as zero, such as "-0.0" or a tiny negative number:
	// once zeros and dot are removed, nothing remains.
	if (Result[0] == '-' && Result.Mid(1).Replace(TEXT("0"), TEXT("")).Replace(TEXT("."), TEXT("")).IsEmpty())
	{
		Result = Result.Mid(1);
	}
	return Result;
}

FString operator+(const FString& Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}

// Appends to the expiring left side and moves it out, so a chain of + can reuse one buffer instead
// of copying at each step.
FString operator+(FString&& Lhs, const FString& Rhs)
{
	Lhs += Rhs;
	return MoveTemp(Lhs);
}

FString operator+(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}

FString operator+(FString&& Lhs, const TCHAR* Rhs)
{
	Lhs += Rhs;
	return MoveTemp(Lhs);
}

FString operator+(const TCHAR* Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result += Rhs;
	return Result;
}

FString operator/(const FString& Lhs, const FString& Rhs)
{
	FString Result(Lhs);
	Result /= Rhs;
	return Result;
}

FString operator/(const FString& Lhs, const TCHAR* Rhs)
{
	FString Result(Lhs);
	Result /= Rhs;
	return Result;
}

bool operator==(const FString& Lhs, const FString& Rhs)
{
	return Lhs.Equals(Rhs, ESearchCase::IgnoreCase);
}

bool operator==(const FString& Lhs, const TCHAR* Rhs)
{
	// A null Rhs compares as an empty string.
	return FCString::Stricmp(*Lhs, Rhs ? Rhs : TEXT("")) == 0;
}

bool operator<(const FString& Lhs, const FString& Rhs)
{
	return FCString::Stricmp(*Lhs, *Rhs) < 0;
}

uint32 GetTypeHash(const FString& S)
{
	// Must ignore case as operator== does; otherwise "Road" and "ROAD" would be equal keys with
	// different hashes.
	return FCrc::Strihash_DEPRECATED(*S);
}

std::string ToUtf8(const FString& S)
{
	return Kestrane::Private::Utf16ToUtf8(std::u16string_view(*S, S.Len()));
}

FString LexToString(bool Value)
{
	return FString(Value ? TEXT("true") : TEXT("false"));
}

FString LexToString(int64 Value)
{
	return FString::Printf(TEXT("%lld"), Value);
}

FString LexToString(uint64 Value)
{
	return FString::Printf(TEXT("%llu"), Value);
}

FString LexToString(double Value)
{
	// Goes through "%f", so at most six decimals carry information and 0.0000001 comes out as
	// zero.
	return FString::SanitizeFloat(Value);
}
