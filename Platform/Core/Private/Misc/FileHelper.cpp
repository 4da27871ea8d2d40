/*
 * Loads and saves whole files as bytes or text. The string functions sit on top of the byte
 * functions and deal with encodings, using a byte order mark to tell UTF-16 and UTF-8 apart.
 * Failures are reported through the return value.
 */
#include "Misc/FileHelper.h"

#include "HAL/FileManager.h"
#include "HAL/FileSystemPath.h"
#include "Misc/Paths.h"

#include <cstdio>

namespace
{
	void AppendUtf8(TArray<uint8>& Bytes, const FString& String)
	{
		// The converter stays in a named local because the pointer read from it must remain valid
		// during Append.
		const FTCHARToUTF8 Converted(*String, String.Len());
		Bytes.Append(reinterpret_cast<const uint8*>(Converted.Get()), Converted.Length());
	}

	bool IsAllAscii(const FString& String)
	{
		for (const TCHAR Char : String)
		{
			if (Char >= 128)
			{
				return false;
			}
		}
		return true;
	}

	/** Decodes UTF-16 code units from Bytes starting at Offset, up to a NUL; an odd last byte is dropped. */
	FString DecodeUtf16(const TArray<uint8>& Bytes, int32 Offset, bool bBigEndian)
	{
		FString Result;
		Result.Reset((Bytes.Num() - Offset) / 2);
		for (int32 Index = Offset; Index + 1 < Bytes.Num(); Index += 2)
		{
			const uint8 First = Bytes[Index];
			const uint8 Second = Bytes[Index + 1];
			const TCHAR Char = bBigEndian ? TCHAR((First << 8) | Second) : TCHAR((Second << 8) | First);
			if (Char == 0)
			{
				break;
			}
			Result.AppendChar(Char);
		}
		return Result;
	}
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	if (!Filename)
	{
		return false;
	}
	const int64 Size = IFileManager::Get().FileSize(Filename);
	// Array counts are int32, so larger files are refused before the narrowing cast below.
	if (Size < 0 || Size > int64(0x7FFFFFFF))
	{
		return false;
	}
	FILE* File = std::fopen(Kestrane::Private::ToFileSystemPath(Filename).c_str(), "rb");
	if (!File)
	{
		return false;
	}
	// Reading into a local array leaves Result untouched on failure.
	TArray<uint8> Bytes;
	Bytes.SetNumZeroed(static_cast<int32>(Size));
	// An empty file skips the read and still succeeds with an empty array, since zero bytes were
	// expected.
	const size_t Read = Size > 0 ? std::fread(Bytes.GetData(), 1, static_cast<size_t>(Size), File) : 0;
	// A short read counts as failure too, for instance when the file shrank after its size was
	// taken.
	const bool bFailed = std::ferror(File) != 0 || Read != static_cast<size_t>(Size);
	std::fclose(File);
	if (bFailed)
	{
		return false;
	}
	Result = MoveTemp(Bytes);
	return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	const int32 Size = Bytes.Num();
	// The mark gives the byte order and is skipped: FF FE 41 00 decodes to "A". A file of one byte
	// cannot hold it.
	if (Size >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
	{
		Result = DecodeUtf16(Bytes, 2, false);
	}
	else if (Size >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
	{
		Result = DecodeUtf16(Bytes, 2, true);
	}
	else
	{
		// Without a UTF-16 mark the text is taken as UTF-8, which also covers plain ASCII. An
		// optional three-byte mark is skipped.
		const int32 Offset = Size >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF ? 3 : 0;
		const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()) + Offset, Size - Offset);
		Result = FString(Converted.Length(), Converted.Get());
	}
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename)
{
	if (!Filename || !*Filename)
	{
		return false;
	}
	const FString Directory = FPaths::GetPath(Filename);
	// Missing parent folders are created first, because opening a file for writing does not create
	// them. A bare file name has no folder to make.
	if (!Directory.IsEmpty() && !IFileManager::Get().MakeDirectory(*Directory, true))
	{
		return false;
	}
	// Opening in this mode empties an existing file, so its old contents are gone even if the
	// write then fails.
	FILE* File = std::fopen(Kestrane::Private::ToFileSystemPath(Filename).c_str(), "wb");
	if (!File)
	{
		return false;
	}
	const size_t Written = Array.Num() > 0 ? std::fwrite(Array.GetData(), 1, static_cast<size_t>(Array.Num()), File) : 0;
	const bool bWriteFailed = Written != static_cast<size_t>(Array.Num());
	// Closing flushes buffered data, so a full disk may show up only here. The close runs before
	// the result is combined, so a failed write still releases the file.
	const bool bCloseFailed = std::fclose(File) != 0;
	return !bWriteFailed && !bCloseFailed;
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions)
{
	if (EncodingOptions == EEncodingOptions::AutoDetect)
	{
		// Pure ASCII is stored one byte per character without a mark; anything else becomes
		// UTF-16, which LoadFileToString recognises by its mark.
		EncodingOptions = IsAllAscii(String) ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
	}
	TArray<uint8> Bytes;
	switch (EncodingOptions)
	{
	case EEncodingOptions::ForceAnsi:
		Bytes.Reserve(String.Len());
		for (const TCHAR Char : String)
		{
			// Replacement is per code unit, so a character stored as a surrogate pair becomes two
			// question marks.
			Bytes.Add(Char < 128 ? static_cast<uint8>(Char) : uint8('?'));
		}
		break;
	case EEncodingOptions::ForceUnicode:
		Bytes.Reserve(2 + 2 * String.Len());
		// Announces low byte first, so the loop below must write the bytes in that order.
		Bytes.Append({0xFF, 0xFE});
		for (const TCHAR Char : String)
		{
			Bytes.Add(static_cast<uint8>(Char & 0xFF));
			Bytes.Add(static_cast<uint8>(Char >> 8));
		}
		break;
	case EEncodingOptions::ForceUTF8:
		Bytes.Append({0xEF, 0xBB, 0xBF});
		AppendUtf8(Bytes, String);
		break;
	case EEncodingOptions::ForceUTF8WithoutBOM:
	// AutoDetect was resolved before the switch, so this label just completes the list of cases.
	case EEncodingOptions::AutoDetect:
		AppendUtf8(Bytes, String);
		break;
	}
	return SaveArrayToFile(Bytes, Filename);
}
