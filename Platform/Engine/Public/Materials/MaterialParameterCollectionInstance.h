#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialParameterCollectionInstance.generated.h"

class UMaterialParameterCollection;

/** One world's values of a parameter collection; parameters never set read as the collection's defaults. */
UCLASS()
class ENGINE_API UMaterialParameterCollectionInstance : public UObject
{
	GENERATED_BODY()

public:
	void SetCollection(UMaterialParameterCollection* InCollection) { Collection = InCollection; }
	UMaterialParameterCollection* GetCollection() const { return Collection; }

	/** False (and nothing changes) when the collection has no scalar parameter of that name. */
	bool SetScalarParameterValue(FName ParameterName, float Value);
	bool SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	/** False (OutValue untouched) when the collection has no such parameter. */
	bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
	bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;

private:
	UPROPERTY(Transient)
	UMaterialParameterCollection* Collection = nullptr;

	/** Values set in this world, by the collection's parameter name. */
	UPROPERTY(Transient)
	TMap<FName, float> ScalarParameterValues;

	UPROPERTY(Transient)
	TMap<FName, FLinearColor> VectorParameterValues;
};
