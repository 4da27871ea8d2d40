/*
 * Reads and writes scalar parameters of a material parameter collection for the world a context
 * object belongs to. Both go through that world's instance, so a write leaves the collection's
 * defaults and other worlds alone. A failed lookup logs a warning and play goes on.
 */
#include "Kismet/KismetMaterialLibrary.h"

#include "Engine/World.h"
#include "Materials/MaterialParameterCollection.h"
#include "Materials/MaterialParameterCollectionInstance.h"

DEFINE_LOG_CATEGORY_STATIC(LogMaterialParameters, Log, All);

namespace
{
	// A null context, an object without a world and a null collection all give null. The world
	// makes the instance on first request, so even a read can create one.
	UMaterialParameterCollectionInstance* FindInstance(UObject* WorldContextObject, UMaterialParameterCollection* Collection)
	{
		UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
		return World ? World->GetParameterCollectionInstance(Collection) : nullptr;
	}

	void WarnInvalid(UMaterialParameterCollection* Collection, FName ParameterName)
	{
		UE_LOG(LogMaterialParameters, Warning, TEXT("Invalid parameter %s of collection %s (or no world)"), *ParameterName.ToString(),
			Collection ? *Collection->GetPathName() : TEXT("None"));
	}
}

float UKismetMaterialLibrary::GetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName)
{
	float Value = 0.0f;
	UMaterialParameterCollectionInstance* Instance = FindInstance(WorldContextObject, Collection);
	if (Instance == nullptr || !Instance->GetScalarParameterValue(ParameterName, Value))
	{
		WarnInvalid(Collection, ParameterName);
		// Only the logged warning tells this 0 from a stored 0.
		return 0.0f;
	}
	return Value;
}

void UKismetMaterialLibrary::SetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName, float ParameterValue)
{
	UMaterialParameterCollectionInstance* Instance = FindInstance(WorldContextObject, Collection);
	if (Instance == nullptr || !Instance->SetScalarParameterValue(ParameterName, ParameterValue))
	{
		WarnInvalid(Collection, ParameterName);
	}
}
