#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

/** A static mesh asset, known by its name and path (geometry comes later). */
UCLASS()
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()
};
