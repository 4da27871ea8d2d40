#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ContentTestEditorOnlyActor.generated.h"

/** An actor that exists for the editor only: game worlds leave it out of loaded maps. */
UCLASS()
class AContentTestEditorOnlyActor : public AActor
{
	GENERATED_BODY()

public:
	virtual bool IsEditorOnly() const override { return true; }
};
