#pragma once

#include "CoreMinimal.h"
#include "StaticMeshSection.generated.h"

class UMaterialInterface;

/** One material's triangles of a static mesh, in the mesh's own space (cm). */
USTRUCT()
struct ENGINE_API FStaticMeshSection
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Section")
	TArray<FVector> Vertices;

	/** One per vertex, unit length; a section without them is lit as if every normal were +Z. */
	UPROPERTY(EditAnywhere, Category = "Section")
	TArray<FVector> Normals;

	/** One per vertex, or none. */
	UPROPERTY(EditAnywhere, Category = "Section")
	TArray<FVector2D> UVs;

	/** Three vertex indices per triangle (P0, P1, P2), facing the side (P2 - P0) ^ (P1 - P0) points to, as road geometry does. */
	UPROPERTY(EditAnywhere, Category = "Section")
	TArray<int32> Indices;

	/** Null: the default material. */
	UPROPERTY(EditAnywhere, Category = "Section")
	UMaterialInterface* Material = nullptr;

	/**
	 * Whether the indices make whole triangles of this section's own vertices. Rendering and
	 * collision leave out a section that does not; loading refuses it. OutProblem, when given,
	 * gets the field and what is wrong ("Indices[4]: 2147483647 is outside the section's 3 vertices").
	 */
	bool HasValidIndices(FString* OutProblem = nullptr) const;
};
