/*
 * Gives the log category its one definition, shared by both programs' sources.
 */
#include "KestraneDemo.h"

DEFINE_LOG_CATEGORY(LogKestraneDemo);
