/*
 * Gives the LogKestrane category its one definition, which linking needs.
 */
#include "Common/KestraneLog.h"

DEFINE_LOG_CATEGORY(LogKestrane);
