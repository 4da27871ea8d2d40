#pragma once

// The demo project's game module.

#include "CoreMinimal.h"

KESTRANEDEMO_API DECLARE_LOG_CATEGORY_EXTERN(LogKestraneDemo, Log, All);
