#pragma once

#include "CoreMinimal.h"
#include "CollectionScalarParameter.generated.h"

/** A named number of a parameter collection. */
USTRUCT()
struct ENGINE_API FCollectionScalarParameter
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Parameter")
	FName ParameterName;

	/** The value each world starts with. */
	UPROPERTY(EditAnywhere, Category = "Parameter")
	float DefaultValue = 0.0f;
};
