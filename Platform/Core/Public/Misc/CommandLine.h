#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** The process command line, kept as one string for FParse. Game thread only. */
struct FCommandLine
{
	/** Replaces the command line (null sets it empty). Always succeeds. */
	static bool Set(const TCHAR* NewCommandLine);

	/** The command line; the pointer stays valid until the next Set or Append. */
	static const TCHAR* Get();

	/** Appends the text as it is: put a leading blank in it to start a new argument. */
	static void Append(const TCHAR* AppendString);

	/**
	 * Joins a program's arguments (UTF-8, ArgV[0] being the program and left out) with one blank
	 * between them. An argument holding a space or tab is quoted so that it reads back whole: as
	 * "-Name=\"a b\"" when an '=' comes before its first space or tab (only the value is quoted,
	 * which is how FParse::Value reads it), else as a whole, "\"a b\"".
	 */
	static FString BuildFromArgV(int32 ArgC, const ANSICHAR* const* ArgV);
};
