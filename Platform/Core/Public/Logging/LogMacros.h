#pragma once

// UE_LOG and the log category macros. A message is written as one line to standard error:
// "Category: Verbosity: text", without the verbosity word for Log messages, as the engine does.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

#include <type_traits>

namespace Kestrane::Private
{
	/** Writes one formatted log line to standard error. */
	void WriteLogLine(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);

	/** Writes the line of a Fatal message and stops the process. */
	[[noreturn]] void WriteFatalLogLine(const FLogCategoryBase& Category, const FString& Message);
}

/** Declares a category defined elsewhere with DEFINE_LOG_CATEGORY; verbosities are ELogVerbosity names without the prefix. */
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() \
			: FLogCategory(TEXT(#CategoryName)) \
		{ \
		} \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

/** A category private to one source file. */
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() \
			: FLogCategory(TEXT(#CategoryName)) \
		{ \
		} \
	} CategoryName;

/**
 * Logs a printf-style TEXT() format through FString::Printf. The arguments are evaluated only
 * when the message is shown. Fatal messages are always shown and stop the process.
 */
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do \
	{ \
		if constexpr (ELogVerbosity::Verbosity == ELogVerbosity::Fatal) \
		{ \
			::Kestrane::Private::WriteFatalLogLine(CategoryName, FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__)); \
		} \
		else if constexpr (ELogVerbosity::Verbosity <= std::remove_cvref_t<decltype(CategoryName)>::CompileTimeVerbosity) \
		{ \
			if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity)) \
			{ \
				::Kestrane::Private::WriteLogLine(CategoryName, ELogVerbosity::Verbosity, FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__)); \
			} \
		} \
	} while (false)

/** The general-purpose category. */
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
