#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "SplineMeshComponent.generated.h"

/** A static mesh bent along a spline segment. Only the class is here: it is drawn and collides as its unbent mesh. */
UCLASS()
class ENGINE_API USplineMeshComponent : public UStaticMeshComponent
{
	GENERATED_BODY()
};
