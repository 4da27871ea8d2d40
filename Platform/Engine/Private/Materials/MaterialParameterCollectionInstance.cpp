/*
 * Keeps a world's own values for a parameter collection, laid over the collection's defaults, and
 * finds or makes the instance for a world. The collection decides which names exist: reads and
 * writes ask it first, and fail on an unknown name or a missing collection.
 */
#include "Materials/MaterialParameterCollectionInstance.h"

#include "Engine/World.h"
#include "Materials/MaterialParameterCollection.h"

bool UMaterialParameterCollectionInstance::SetScalarParameterValue(FName ParameterName, float Value)
{
	const FCollectionScalarParameter* Parameter = Collection ? Collection->GetScalarParameterByName(ParameterName) : nullptr;
	if (Parameter == nullptr)
	{
		return false;
	}
	// Add replaces the value already stored under this name, so the last write wins.
	ScalarParameterValues.Add(Parameter->ParameterName, Value);
	return true;
}

bool UMaterialParameterCollectionInstance::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	const FCollectionVectorParameter* Parameter = Collection ? Collection->GetVectorParameterByName(ParameterName) : nullptr;
	if (Parameter == nullptr)
	{
		return false;
	}
	VectorParameterValues.Add(Parameter->ParameterName, Value);
	return true;
}

bool UMaterialParameterCollectionInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	const FCollectionScalarParameter* Parameter = Collection ? Collection->GetScalarParameterByName(ParameterName) : nullptr;
	if (Parameter == nullptr)
	{
		// OutValue is left untouched on failure, so callers must check the result.
		return false;
	}
	const float* Value = ScalarParameterValues.Find(Parameter->ParameterName);
	// With a default of 1.0, reads give 1.0 until a write of 0.25, then 0.25. The default is not
	// copied, so a later change to it shows wherever nothing was written.
	OutValue = Value ? *Value : Parameter->DefaultValue;
	return true;
}

bool UMaterialParameterCollectionInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	const FCollectionVectorParameter* Parameter = Collection ? Collection->GetVectorParameterByName(ParameterName) : nullptr;
	if (Parameter == nullptr)
	{
		return false;
	}
	const FLinearColor* Value = VectorParameterValues.Find(Parameter->ParameterName);
	OutValue = Value ? *Value : Parameter->DefaultValue;
	return true;
}

UMaterialParameterCollectionInstance* UWorld::GetParameterCollectionInstance(const UMaterialParameterCollection* Collection)
{
	if (Collection == nullptr)
	{
		return nullptr;
	}
	// Searching first keeps one instance per collection, so all users in this world share the same
	// values.
	for (UMaterialParameterCollectionInstance* Instance : ParameterCollectionInstances)
	{
		if (Instance != nullptr && Instance->GetCollection() == Collection)
		{
			return Instance;
		}
	}
	UMaterialParameterCollectionInstance* Instance = NewObject<UMaterialParameterCollectionInstance>(this);
	// The cast only satisfies the setter's parameter type; nothing here changes the collection.
	Instance->SetCollection(const_cast<UMaterialParameterCollection*>(Collection));
	ParameterCollectionInstances.Add(Instance);
	return Instance;
}
