#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

/** A named log category with its run-time verbosity. Declared with the DECLARE/DEFINE_LOG_CATEGORY macros. */
struct FLogCategoryBase
{
	/** CategoryName must outlive the category (the macros pass a string literal). */
	FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity);

	/** True when messages of VerbosityLevel are filtered out (Fatal messages are shown regardless). */
	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		return VerbosityLevel > Verbosity;
	}

	FName GetCategoryName() const;

	ELogVerbosity::Type GetVerbosity() const
	{
		return Verbosity;
	}

	/** Sets the run-time verbosity, clamped to the compile-time verbosity. */
	void SetVerbosity(ELogVerbosity::Type NewVerbosity);

private:
	const TCHAR* CategoryName;
	ELogVerbosity::Type Verbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
};

/** A category whose compile-time verbosity removes more verbose UE_LOG calls from the build. */
template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	explicit FLogCategory(const TCHAR* InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
