#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneShaper.h"
#include "KestraneJunction.generated.h"

class AKestraneRoad;

/**
 * Joins road ends into a junction or a roundabout. It keeps no list of its roads: a road joins by
 * naming it as its StartJunction or EndJunction. Does not tick.
 */
UCLASS()
class KESTRANE_API AKestraneJunction : public AKestraneShaper
{
	GENERATED_BODY()

public:
	/** How far back from the given end the road must be cut for this junction, cm; 0 for a road that is not an arm. */
	float GetTrimDistance(AKestraneRoad* Road, bool bAtStart);

	/** See AActor::OnConstruction. Rebuilds. */
	virtual void OnConstruction(const FTransform& Transform) override;

	/** See AKestraneShaper::Rebuild. */
	virtual void Rebuild() override;

	/** Editor button: rebuilds. */
	UFUNCTION(CallInEditor, Category = "Junction")
	void RebuildJunction();
};
