#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "ProcMeshSection.h"
#include "ProcMeshTangent.h"
#include "ProcMeshVertex.h"
#include "ProceduralMeshComponent.generated.h"

/**
 * A mesh built at run time from sections of triangles, in the component's space. Sections are
 * kept as given and read back by rendering and collision; collision of a section is there as soon
 * as the section is made, whatever bUseAsyncCooking says. Material slot k belongs to section k.
 */
UCLASS()
class PROCEDURALMESHCOMPONENT_API UProceduralMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	/** Asks for collision to be cooked off the game thread; collision is immediate here either way. */
	UPROPERTY(EditAnywhere, Category = "ProceduralMesh")
	bool bUseAsyncCooking = false;

	/**
	 * Makes (or replaces) section SectionIndex, adding empty sections below it. Per-vertex arrays
	 * shorter than Vertices leave their default for the rest (normal +Z, tangent +X, colour
	 * white, texture coordinates 0); colours are stored as 8-bit linear values. Only whole
	 * triangles are kept, with indices clamped into the vertex range (none without vertices). A
	 * negative section index does nothing.
	 */
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision);

	/** As above, without the extra texture coordinate sets. */
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision);

	/** Empties one section (it keeps its index); does nothing for an index outside the sections. */
	void ClearMeshSection(int32 SectionIndex);

	/** Removes every section. */
	void ClearAllMeshSections();

	int32 GetNumSections() const { return ProcMeshSections.Num(); }

	/** The section, null for an index outside the sections. */
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
	const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;

	/** One slot per section. */
	virtual int32 GetNumMaterials() const override { return ProcMeshSections.Num(); }

	/** One render section per mesh section; a hidden section is drawn as an empty one, so slot numbers still match. */
	virtual void GetRenderSections(TArray<FRendererMeshSection>& OutSections) const override;

	/** Drops the sections' data at once rather than when the collector frees the component: a rebuild that replaces many meshes reuses their memory. */
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
	/** The triangles of every section made with collision, visible or not. */
	virtual bool GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const override;

private:
	TArray<FProcMeshSection> ProcMeshSections;
};
