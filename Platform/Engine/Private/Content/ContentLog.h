#pragma once

#include "CoreMinimal.h"

/** Content load errors. */
ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogContent, Log, All);
