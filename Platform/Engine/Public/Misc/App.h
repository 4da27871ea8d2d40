#pragma once

#include "CoreMinimal.h"

/** Facts about the running application. */
class ENGINE_API FApp
{
public:
	/** False when "-nullrhi" is on the process command line: nothing renders and screenshot requests write nothing. */
	static bool CanEverRender();
};
