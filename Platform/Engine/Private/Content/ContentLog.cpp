/*
 * Holds the single definition of the log category for content.
 */
#include "ContentLog.h"

DEFINE_LOG_CATEGORY(LogContent);
