/*
 * Holds log categories with their verbosity limits and writes finished lines to stderr as UTF-8.
 * WriteLogLine does not compare the message's level with the category's, so that choice rests with
 * its callers.
 */
#include "Logging/LogMacros.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity)
	{
	case ELogVerbosity::NoLogging:
		return TEXT("NoLogging");
	case ELogVerbosity::Fatal:
		return TEXT("Fatal");
	case ELogVerbosity::Error:
		return TEXT("Error");
	case ELogVerbosity::Warning:
		return TEXT("Warning");
	case ELogVerbosity::Display:
		return TEXT("Display");
	case ELogVerbosity::Log:
		return TEXT("Log");
	case ELogVerbosity::Verbose:
		return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose:
		return TEXT("VeryVerbose");
	}
	return TEXT("Unknown");
}

// The starting verbosity is capped by the compile-time one, a limit SetVerbosity also keeps.
FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: CategoryName(InCategoryName)
	, Verbosity(std::min(InDefaultVerbosity, InCompileTimeVerbosity))
	, CompileTimeVerbosity(InCompileTimeVerbosity)
{
}

FName FLogCategoryBase::GetCategoryName() const
{
	return FName(CategoryName);
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	Verbosity = std::min(NewVerbosity, CompileTimeVerbosity);
}

namespace Kestrane::Private
{
	void WriteLogLine(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
	{
		FString Line = Category.GetCategoryName().ToString();
		Line += TEXT(": ");
		// The plain Log level is left unnamed: "LogTemp: text", against "LogTemp: Warning: text".
		if (Verbosity != ELogVerbosity::Log)
		{
			Line += ToString(Verbosity);
			Line += TEXT(": ");
		}
		Line += Message;
		Line += TEXT("\n");
		// Writing the line, newline included, in one call keeps it whole when several threads log.
		std::fputs(TCHAR_TO_UTF8(*Line), stderr);
		std::fflush(stderr);
	}

	void WriteFatalLogLine(const FLogCategoryBase& Category, const FString& Message)
	{
		// Must come before abort, which ends the process without returning.
		WriteLogLine(Category, ELogVerbosity::Fatal, Message);
		std::abort();
	}
}
