/*
 * Converts text between UTF-16 and UTF-8, and between UTF-16 and a form with one byte per unit.
 * The two Unicode directions take one code point at a time from the source and hand it to an
 * append helper that encodes it for the other side. Malformed input does not stop a conversion:
 * U+FFFD takes its place and reading goes on. The one-byte pair copies values below 0x100 straight
 * across, without any decoding.
 */
#include "Containers/StringConv.h"

namespace Kestrane::Private
{
	namespace
	{
		constexpr char32_t ReplacementCharacter = 0xFFFD;

		// Does not test for surrogates or values above 0x10FFFF, so callers filter them first.
		// U+20AC takes the three-byte branch and gives E2 82 AC.
		void AppendUtf8(std::string& Out, char32_t CodePoint)
		{
			if (CodePoint < 0x80)
			{
				Out.push_back(static_cast<char>(CodePoint));
			}
			else if (CodePoint < 0x800)
			{
				Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
				Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
			else if (CodePoint < 0x10000)
			{
				Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
				Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
			else
			{
				Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
				Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
		}

		void AppendUtf16(std::u16string& Out, char32_t CodePoint)
		{
			if (CodePoint < 0x10000)
			{
				Out.push_back(static_cast<char16_t>(CodePoint));
			}
			else
			{
				// The 20 bits left after this subtraction split into two halves of ten: U+1F600
				// leaves 0xF600, which gives D83D DE00.
				CodePoint -= 0x10000;
				Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
				Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
			}
		}

		bool IsHighSurrogate(char32_t Unit) { return Unit >= 0xD800 && Unit < 0xDC00; }
		bool IsLowSurrogate(char32_t Unit) { return Unit >= 0xDC00 && Unit < 0xE000; }
	}

	std::string Utf16ToUtf8(std::u16string_view Source)
	{
		std::string Out;
		Out.reserve(Source.size());
		for (SIZE_T Index = 0; Index < Source.size(); ++Index)
		{
			const char32_t Unit = Source[Index];
			// The bounds test comes before the look at the next unit, so a high surrogate at the
			// very end counts as unpaired.
			if (IsHighSurrogate(Unit) && Index + 1 < Source.size() && IsLowSurrogate(Source[Index + 1]))
			{
				AppendUtf8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (char32_t(Source[Index + 1]) - 0xDC00));
				++Index;
			}
			else
			{
				AppendUtf8(Out, IsHighSurrogate(Unit) || IsLowSurrogate(Unit) ? ReplacementCharacter : Unit);
			}
		}
		return Out;
	}

	std::u16string Utf8ToUtf16(std::string_view Source)
	{
		std::u16string Out;
		Out.reserve(Source.size());
		SIZE_T Index = 0;
		while (Index < Source.size())
		{
			const unsigned char Lead = static_cast<unsigned char>(Source[Index]);
			int32 NumTrail = 0;
			char32_t CodePoint = 0;
			// Smallest code point that needs this many bytes. It rejects overlong forms: C0 80
			// decodes to 0, below 0x80.
			char32_t Minimum = 0;
			if (Lead < 0x80)
			{
				CodePoint = Lead;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				NumTrail = 1;
				CodePoint = Lead & 0x1F;
				Minimum = 0x80;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				NumTrail = 2;
				CodePoint = Lead & 0x0F;
				Minimum = 0x800;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				NumTrail = 3;
				CodePoint = Lead & 0x07;
				Minimum = 0x10000;
			}
			else
			{
				// A stray continuation byte or an invalid lead byte.
				Out.push_back(static_cast<char16_t>(ReplacementCharacter));
				++Index;
				continue;
			}
			SIZE_T Next = Index + 1;
			bool bValid = true;
			for (int32 Trail = 0; Trail < NumTrail; ++Trail, ++Next)
			{
				if (Next >= Source.size() || (static_cast<unsigned char>(Source[Next]) & 0xC0) != 0x80)
				{
					bValid = false;
					break;
				}
				CodePoint = (CodePoint << 6) | (static_cast<unsigned char>(Source[Next]) & 0x3F);
			}
			if (!bValid || CodePoint < Minimum || CodePoint > 0x10FFFF || IsHighSurrogate(CodePoint) || IsLowSurrogate(CodePoint))
			{
				Out.push_back(static_cast<char16_t>(ReplacementCharacter));
				// A broken sequence skips only its lead byte, so E2 41 gives U+FFFD and then 'A'.
				// A complete sequence with a forbidden value is skipped whole, so ED A0 80 gives a
				// single U+FFFD.
				Index = bValid ? Next : Index + 1;
				continue;
			}
			AppendUtf16(Out, CodePoint);
			Index = Next;
		}
		return Out;
	}

	std::string Utf16ToAnsi(std::u16string_view Source)
	{
		std::string Out;
		Out.reserve(Source.size());
		for (const char16_t Unit : Source)
		{
			Out.push_back(Unit < 0x100 ? static_cast<char>(Unit) : '?');
		}
		return Out;
	}

	std::u16string AnsiToUtf16(std::string_view Source)
	{
		std::u16string Out;
		Out.reserve(Source.size());
		for (const char Byte : Source)
		{
			// Through unsigned char, because a signed char would extend its sign and turn 0xE9
			// into 0xFFE9.
			Out.push_back(static_cast<char16_t>(static_cast<unsigned char>(Byte)));
		}
		return Out;
	}
}
