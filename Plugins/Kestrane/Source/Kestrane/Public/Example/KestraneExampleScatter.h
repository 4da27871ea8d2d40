#pragma once

#include "CoreMinimal.h"
#include "KestraneExampleScatter.generated.h"

class UStaticMesh;

/** One scatter layer of the example terrain: instances of one mesh strewn over the square. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneExampleScatter
{
	GENERATED_BODY()

	/** A layer without a mesh keeps its candidates but places nothing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	UStaticMesh* Mesh = nullptr;

	/** Wanted number of instances; a clustered layer can end with fewer. 0 or less places none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	int32 Count = 500;

	/** Smallest uniform scale. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MinScale = 0.8f;

	/** Largest uniform scale; below MinScale it acts as MinScale. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxScale = 1.3f;

	/** Thin the layer out by a clustering noise. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bClustered = false;

	/** Instances collide (query and physics), or not at all. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCollision = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCastShadow = true;

	/** When > 0, instances fade out between 85 % of this and this, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	int32 CullDistance = 0;
};
