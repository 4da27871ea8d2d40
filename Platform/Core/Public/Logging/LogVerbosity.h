#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
	/** How important a log message is; a category shows the messages at or above its verbosity (a lower value). */
	enum Type : uint8
	{
		NoLogging = 0,
		/** Always shown, whatever the category's verbosity, and stops the process. */
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose
	};
}

/** The verbosity's name as the log line shows it ("Warning", ...). */
const TCHAR* ToString(ELogVerbosity::Type Verbosity);
