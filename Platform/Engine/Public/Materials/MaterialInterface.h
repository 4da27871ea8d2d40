#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

/** What a surface looks like; an asset known by its name and path (content comes later). */
UCLASS(abstract)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()
};
