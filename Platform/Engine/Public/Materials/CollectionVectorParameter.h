#pragma once

#include "CoreMinimal.h"
#include "CollectionVectorParameter.generated.h"

/** A named colour or vector of a parameter collection. */
USTRUCT()
struct ENGINE_API FCollectionVectorParameter
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Parameter")
	FName ParameterName;

	/** The value each world starts with. */
	UPROPERTY(EditAnywhere, Category = "Parameter")
	FLinearColor DefaultValue = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};
