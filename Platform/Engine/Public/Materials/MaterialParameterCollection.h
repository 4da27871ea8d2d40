#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Materials/CollectionScalarParameter.h"
#include "Materials/CollectionVectorParameter.h"
#include "MaterialParameterCollection.generated.h"

/** Named scalar and vector parameters shared by materials; each world holds its own values (UWorld::GetParameterCollectionInstance). */
UCLASS()
class ENGINE_API UMaterialParameterCollection : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Parameters")
	TArray<FCollectionScalarParameter> ScalarParameters;

	UPROPERTY(EditAnywhere, Category = "Parameters")
	TArray<FCollectionVectorParameter> VectorParameters;

	/** The parameter of that name (ignoring case, as names do), or nullptr. */
	const FCollectionScalarParameter* GetScalarParameterByName(FName ParameterName) const;
	const FCollectionVectorParameter* GetVectorParameterByName(FName ParameterName) const;
};
