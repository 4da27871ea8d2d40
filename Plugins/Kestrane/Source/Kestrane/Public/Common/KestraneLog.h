#pragma once

#include "CoreMinimal.h"

/** The plug-in's log: roads that refuse to build, or stop at their budget, say why here. */
KESTRANE_API DECLARE_LOG_CATEGORY_EXTERN(LogKestrane, Log, All);
