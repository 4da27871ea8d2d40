/*
 * Defines the log category that the scene's error messages use.
 */
#include "RendererLog.h"

DEFINE_LOG_CATEGORY(LogRenderer);
