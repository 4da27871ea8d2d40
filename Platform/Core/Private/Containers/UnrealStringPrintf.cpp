/*
 * Turns a printf format and an array of tagged arguments into an FString. FormatPrintf copies
 * literal runs, parses each directive into an FConversionSpec and takes arguments in order through
 * one FArgReader, which a '*' count also advances. Numbers and pointers are brought to the type
 * the conversion needs and go through AppendFormatted; text and characters go through
 * AppendPadded, which applies width and precision itself. Because arguments carry their kind, a
 * conversion that does not match its argument converts the value or falls back to zero instead of
 * misreading memory.
 */
#include "Containers/UnrealString.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// FString::Printf: the format is walked here; each number is formatted by the C library's
// snprintf with the same flags, width and precision, so rounding and padding are the C library's.

namespace Kestrane::Private
{
	namespace
	{
		using EKind = FPrintfArg::EKind;

		// One parsed directive. A Width or Precision of -1 means not given, which differs from an
		// explicit 0: "%.0f" drops the decimals, while "%f" prints six. bLeftAlign repeats the '-'
		// in Flags for AppendPadded, which does not read Flags.
		struct FConversionSpec
		{
			std::string Flags;
			int32 Width = -1;
			int32 Precision = -1;
			bool bLeftAlign = false;
			int32 LengthBits = 32; // integer size the conversion reads: 8, 16, 32 or 64
		};

		class FArgReader
		{
		public:
			FArgReader(const FPrintfArg* InArgs, int32 InNumArgs)
				: Args(InArgs)
				, NumArgs(InNumArgs)
			{
			}

			/** The next argument; a missing one reads as integer 0. */
			FPrintfArg Next()
			{
				// Index stays put once the arguments run out, so Args is not read past NumArgs and
				// each further call also reports a missing argument.
				bLastMissing = Index >= NumArgs;
				return bLastMissing ? FPrintfArg() : Args[Index++];
			}

			bool LastWasMissing() const { return bLastMissing; }

		private:
			const FPrintfArg* Args;
			int32 NumArgs;
			int32 Index = 0;
			bool bLastMissing = false;
		};

		uint64 AsInteger(const FPrintfArg& Arg)
		{
			switch (Arg.Kind)
			{
			case EKind::Signed:
				return static_cast<uint64>(Arg.Signed);
			case EKind::Unsigned:
				return Arg.Unsigned;
			case EKind::Float:
			{
				// Truncated toward zero; NaN reads as 0 and out-of-range values saturate (a plain cast would be undefined).
				const double Value = Arg.Float;
				if (std::isnan(Value))
				{
					return 0;
				}
				// The literal rounds to 2^63 as a double, the first value too large for int64, so
				// >= is needed; > would let 2^63 reach the cast.
				if (Value >= 9223372036854775807.0)
				{
					return static_cast<uint64>(std::numeric_limits<int64>::max());
				}
				if (Value <= -9223372036854775808.0)
				{
					return static_cast<uint64>(std::numeric_limits<int64>::min());
				}
				return static_cast<uint64>(static_cast<int64>(Value));
			}
			case EKind::WideString:
				return reinterpret_cast<UPTRINT>(Arg.WideString);
			case EKind::NarrowString:
				return reinterpret_cast<UPTRINT>(Arg.NarrowString);
			case EKind::Pointer:
				return reinterpret_cast<UPTRINT>(Arg.Pointer);
			}
			return 0;
		}

		double AsFloat(const FPrintfArg& Arg)
		{
			switch (Arg.Kind)
			{
			case EKind::Signed:
				return static_cast<double>(Arg.Signed);
			case EKind::Unsigned:
				return static_cast<double>(Arg.Unsigned);
			case EKind::Float:
				return Arg.Float;
			default:
				return 0.0;
			}
		}

		/** Cuts the integer to the width the conversion reads, as the C library would see it. */
		long long AsSigned(uint64 Bits, int32 LengthBits)
		{
			// Narrowing goes through the unsigned type of the same size: 300 read as 8 bits gives
			// 44, and 65535 read as 16 bits gives -1.
			switch (LengthBits)
			{
			case 8:
				return static_cast<int8>(static_cast<uint8>(Bits));
			case 16:
				return static_cast<int16>(static_cast<uint16>(Bits));
			case 32:
				return static_cast<int32>(static_cast<uint32>(Bits));
			default:
				return static_cast<int64>(Bits);
			}
		}

		unsigned long long AsUnsigned(uint64 Bits, int32 LengthBits)
		{
			// A shift by 64 would be undefined, so full width skips the mask. For 8 bits the mask
			// is 255, which turns -1 into 255.
			return LengthBits >= 64 ? Bits : Bits & ((uint64(1) << LengthBits) - 1);
		}

		// Conversion carries the length modifier too, as in "lld", and must match ValueType,
		// because snprintf reads Value by it.
		template <typename ValueType>
		void AppendFormatted(FString& Out, const FConversionSpec& Directive, const char* Conversion, ValueType Value)
		{
			// "%" flags width "." precision conversion: flags are at most a few characters, counts are capped.
			char Format[64];
			int32 Used = 0;
			Format[Used++] = '%';
			for (const char Flag : Directive.Flags)
			{
				if (Used < 16)
				{
					Format[Used++] = Flag;
				}
			}
			if (Directive.Width >= 0)
			{
				Used += std::snprintf(Format + Used, sizeof(Format) - Used, "%d", Directive.Width);
			}
			if (Directive.Precision >= 0)
			{
				Used += std::snprintf(Format + Used, sizeof(Format) - Used, ".%d", Directive.Precision);
			}
			std::snprintf(Format + Used, sizeof(Format) - Used, "%s", Conversion);
			char Buffer[128];
			// snprintf returns the full length without the terminator even when it cuts the
			// output. Up to 127 characters fit Buffer; 128 or more need the second pass, with one
			// extra byte for the terminator that resize then drops.
			const int Needed = std::snprintf(Buffer, sizeof(Buffer), Format, Value);
			if (Needed < 0)
			{
				return;
			}
			if (SIZE_T(Needed) < sizeof(Buffer))
			{
				Out.Append(FString(Buffer));
				return;
			}
			std::string Large(SIZE_T(Needed) + 1, '\0');
			std::snprintf(Large.data(), Large.size(), Format, Value);
			Large.resize(SIZE_T(Needed));
			Out.Append(FString(Large));
		}

		/** Pads Text to the width (spaces; left-aligned with '-'), after cutting it to the precision. */
		void AppendPadded(FString& Out, const FConversionSpec& Directive, const TCHAR* Text, int32 TextLen)
		{
			// With width 5 and precision 3, "abcdef" is cut to "abc" and gets two spaces. Cutting
			// comes first because the padding depends on the length left.
			if (Directive.Precision >= 0 && TextLen > Directive.Precision)
			{
				TextLen = Directive.Precision;
			}
			const int32 Padding = Directive.Width > TextLen ? Directive.Width - TextLen : 0;
			if (!Directive.bLeftAlign)
			{
				for (int32 Index = 0; Index < Padding; ++Index)
				{
					Out.AppendChar(' ');
				}
			}
			Out.AppendChars(Text, TextLen);
			if (Directive.bLeftAlign)
			{
				for (int32 Index = 0; Index < Padding; ++Index)
				{
					Out.AppendChar(' ');
				}
			}
		}

		// Accepts numbers and pointers as well as text. They are first formatted with a default
		// FConversionSpec and then padded as text, so precision cuts characters: "%.2s" of 12345
		// gives "12".
		void AppendString(FString& Out, const FConversionSpec& Directive, const FPrintfArg& Arg)
		{
			switch (Arg.Kind)
			{
			case EKind::WideString:
			{
				const TCHAR* Text = Arg.WideString ? Arg.WideString : TEXT("(null)");
				AppendPadded(Out, Directive, Text, FCString::Strlen(Text));
				return;
			}
			case EKind::NarrowString:
			{
				const FString Text(Arg.NarrowString ? Arg.NarrowString : "(null)");
				AppendPadded(Out, Directive, *Text, Text.Len());
				return;
			}
			case EKind::Float:
			{
				FString Text;
				AppendFormatted(Text, FConversionSpec(), "g", Arg.Float);
				AppendPadded(Out, Directive, *Text, Text.Len());
				return;
			}
			case EKind::Signed:
			case EKind::Unsigned:
			{
				FString Text;
				if (Arg.Kind == EKind::Signed)
				{
					AppendFormatted(Text, FConversionSpec(), "lld", static_cast<long long>(Arg.Signed));
				}
				else
				{
					AppendFormatted(Text, FConversionSpec(), "llu", static_cast<unsigned long long>(Arg.Unsigned));
				}
				AppendPadded(Out, Directive, *Text, Text.Len());
				return;
			}
			case EKind::Pointer:
			{
				FString Text;
				AppendFormatted(Text, FConversionSpec(), "p", Arg.Pointer);
				AppendPadded(Out, Directive, *Text, Text.Len());
				return;
			}
			}
		}

		/** Reads a width or precision: digits, or '*' taking the next argument. */
		int32 ReadCount(const TCHAR*& Cursor, FArgReader& Reader, bool& bFromArgument)
		{
			bFromArgument = false;
			if (*Cursor == '*')
			{
				++Cursor;
				bFromArgument = true;
				return static_cast<int32>(AsSigned(AsInteger(Reader.Next()), 32));
			}
			int32 Value = 0;
			while (FChar::IsDigit(*Cursor))
			{
				// The cap of 1048576 is applied at each digit, so Value * 10 cannot overflow
				// however many digits follow; the rest are still consumed.
				Value = std::min(Value * 10 + int32(*Cursor - '0'), 1 << 20);
				++Cursor;
			}
			return Value;
		}
	}

	FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
	{
		FString Out;
		if (!Format)
		{
			return Out;
		}
		FArgReader Reader(Args, NumArgs);
		const TCHAR* Cursor = Format;
		while (*Cursor)
		{
			if (*Cursor != '%')
			{
				const TCHAR* Run = Cursor;
				while (*Cursor && *Cursor != '%')
				{
					++Cursor;
				}
				Out.AppendChars(Run, static_cast<int32>(Cursor - Run));
				continue;
			}
			const TCHAR* SpecStart = Cursor++;
			if (*Cursor == '%')
			{
				Out.AppendChar('%');
				++Cursor;
				continue;
			}

			FConversionSpec Directive;
			for (; *Cursor == '-' || *Cursor == '+' || *Cursor == ' ' || *Cursor == '#' || *Cursor == '0'; ++Cursor)
			{
				Directive.Flags.push_back(static_cast<char>(*Cursor));
				Directive.bLeftAlign |= *Cursor == '-';
			}
			if (FChar::IsDigit(*Cursor) || *Cursor == '*')
			{
				bool bFromArgument = false;
				Directive.Width = ReadCount(Cursor, Reader, bFromArgument);
				if (Directive.Width < 0)
				{
					// A negative '*' width means left alignment, as in C.
					Directive.bLeftAlign = true;
					// Flags needs the '-' for snprintf, and bLeftAlign serves AppendPadded. A
					// width of -5 becomes 5; the smallest int32 has no positive counterpart and
					// becomes 0.
					Directive.Flags.push_back('-');
					Directive.Width = Directive.Width == std::numeric_limits<int32>::min() ? 0 : -Directive.Width;
				}
			}
			if (*Cursor == '.')
			{
				++Cursor;
				bool bFromArgument = false;
				Directive.Precision = ReadCount(Cursor, Reader, bFromArgument);
				// As in C, a negative '*' precision counts as not given.
				if (Directive.Precision < 0)
				{
					Directive.Precision = -1;
				}
			}
			if (*Cursor == 'h')
			{
				++Cursor;
				Directive.LengthBits = 16;
				if (*Cursor == 'h')
				{
					++Cursor;
					Directive.LengthBits = 8;
				}
			}
			else if (*Cursor == 'l' || *Cursor == 'z' || *Cursor == 'j' || *Cursor == 't' || *Cursor == 'L' || *Cursor == 'q')
			{
				// One 'l' already means 64 bits, so "%ld" and "%lld" read alike. Without a
				// modifier 4294967297 is cut to 32 bits and "%d" prints 1.
				Directive.LengthBits = 64;
				++Cursor;
				if (*Cursor == 'l')
				{
					++Cursor;
				}
			}

			const TCHAR Conversion = *Cursor;
			if (Conversion == 0)
			{
				Out.AppendChars(SpecStart, static_cast<int32>(Cursor - SpecStart));
				break;
			}
			++Cursor;
			switch (Conversion)
			{
			case 'd':
			case 'i':
				AppendFormatted(Out, Directive, "lld", AsSigned(AsInteger(Reader.Next()), Directive.LengthBits));
				break;
			case 'u':
			case 'x':
			case 'X':
			case 'o':
			{
				// AsUnsigned has already cut the value, so "ll" fits each size: "%x" of -1 is
				// masked to 32 bits and prints ffffffff.
				const char Narrow[] = {'l', 'l', static_cast<char>(Conversion), 0};
				AppendFormatted(Out, Directive, Narrow, AsUnsigned(AsInteger(Reader.Next()), Directive.LengthBits));
				break;
			}
			case 'f':
			case 'F':
			case 'e':
			case 'E':
			case 'g':
			case 'G':
			case 'a':
			case 'A':
			{
				const char Narrow[] = {static_cast<char>(Conversion), 0};
				AppendFormatted(Out, Directive, Narrow, AsFloat(Reader.Next()));
				break;
			}
			case 'c':
			{
				const TCHAR Char = static_cast<TCHAR>(AsInteger(Reader.Next()));
				AppendPadded(Out, Directive, &Char, Char ? 1 : 0);
				break;
			}
			case 's':
			case 'S':
			{
				const FPrintfArg Arg = Reader.Next();
				// A missing argument is an integer 0, which AppendString would print as "0"; this
				// test gives empty text instead.
				if (Reader.LastWasMissing())
				{
					AppendPadded(Out, Directive, TEXT(""), 0);
				}
				else
				{
					AppendString(Out, Directive, Arg);
				}
				break;
			}
			case 'p':
			{
				const FPrintfArg Arg = Reader.Next();
				AppendFormatted(Out, Directive, "p", reinterpret_cast<const void*>(static_cast<UPTRINT>(AsInteger(Arg))));
				break;
			}
			case 'n':
				// Writes nothing, but takes its argument so that later conversions keep theirs.
				Reader.Next();
				break;
			default:
				// Unknown conversion: copied through.
				Out.AppendChars(SpecStart, static_cast<int32>(Cursor - SpecStart));
				break;
			}
		}
		return Out;
	}
}
