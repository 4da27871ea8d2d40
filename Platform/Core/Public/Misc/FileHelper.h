#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** Whole-file reads and writes. Failures come back as false, never as a crash. */
struct FFileHelper
{
	enum class EEncodingOptions
	{
		/** ForceAnsi when every character is below 128, else ForceUnicode. */
		AutoDetect,
		/** One byte per character; characters from 128 up are written as '?'. */
		ForceAnsi,
		/** UTF-16 little endian after the byte-order mark FF FE. */
		ForceUnicode,
		/** UTF-8 after the byte-order mark EF BB BF. */
		ForceUTF8,
		ForceUTF8WithoutBOM
	};

	/** Replaces Result with the file's bytes; false (Result untouched) when the file cannot be read. */
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);

	/**
	 * Replaces Result with the file's text: UTF-16 LE or BE after their byte-order mark (an odd last
	 * byte is dropped), UTF-8 after its byte-order mark, and UTF-8 otherwise; the text ends at the
	 * first NUL character. False (Result untouched) when the file cannot be read.
	 */
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);

	/** Writes the bytes over the file, creating missing directories first. */
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename);

	/** Writes the text over the file in the given encoding, creating missing directories first. */
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect);
};
