/*
 * Stores edits without TargetHeight yet has a Regenerate that counts its calls, so only the edit
 * layout breaks the contract.
 */
#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldPartialEdit.h"
#include "GameFramework/Actor.h"
#include "BrackenfoldPartialTerrain.generated.h"

UCLASS()
class ABrackenfoldPartialTerrain : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TArray<FBrackenfoldPartialEdit> Edits;

	int32 RegenerateCalls = 0;

	UFUNCTION(BlueprintCallable, Category = "Terrain")
	void Regenerate()
	{
		++RegenerateCalls;
	}
};
