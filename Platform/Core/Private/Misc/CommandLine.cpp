/*
 * Keeps one process-wide command line that can be replaced, extended and read, and joins an
 * argument array into such a string.
 */
#include "Misc/CommandLine.h"

namespace
{
	// A function-local static is constructed on first use, so other static initialisers can call
	// it.
	FString& StoredCommandLine()
	{
		static FString CommandLine;
		return CommandLine;
	}

	/** Quotes an argument that holds a space or tab, as described at BuildFromArgV. */
	FString QuoteArgument(const FString& Argument)
	{
		int32 FirstBlank = INDEX_NONE;
		for (int32 Index = 0; Index < Argument.Len(); ++Index)
		{
			if (Argument[Index] == ' ' || Argument[Index] == '\t')
			{
				FirstBlank = Index;
				break;
			}
		}
		if (FirstBlank == INDEX_NONE)
		{
			return Argument;
		}
		const int32 Equals = Argument.Find(TEXT("="), ESearchCase::CaseSensitive);
		// Quotes just the value when the equals sign precedes the first blank: -Name=My Game
		// becomes -Name="My Game".
		if (Equals != INDEX_NONE && Equals < FirstBlank)
		{
			return Argument.Left(Equals + 1) + TEXT("\"") + Argument.Mid(Equals + 1) + TEXT("\"");
		}
		return TEXT("\"") + Argument + TEXT("\"");
	}
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	StoredCommandLine() = NewCommandLine ? FString(NewCommandLine) : FString();
	return true;
}

// The pointer refers to the stored string, so do not keep it across Set or Append.
const TCHAR* FCommandLine::Get()
{
	return *StoredCommandLine();
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	if (AppendString)
	{
		// No separator is inserted; the caller supplies any leading space.
		StoredCommandLine() += AppendString;
	}
}

FString FCommandLine::BuildFromArgV(int32 ArgC, const ANSICHAR* const* ArgV)
{
	FString Result;
	// Starts at 1 to skip the program name.
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		if (Index > 1)
		{
			Result += TEXT(" ");
		}
		Result += QuoteArgument(FString(ArgV[Index]));
	}
	return Result;
}
