#pragma once

#include "CoreMinimal.h"

/** The plug-in's log: builds that stop early or skip a stage say why here, besides their status texts. */
KESTRANE_API DECLARE_LOG_CATEGORY_EXTERN(LogKestrane, Log, All);
