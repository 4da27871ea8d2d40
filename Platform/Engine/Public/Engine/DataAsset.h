#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DataAsset.generated.h"

/** Base of assets that are only reflected data. */
UCLASS(abstract)
class ENGINE_API UDataAsset : public UObject
{
	GENERATED_BODY()
};
