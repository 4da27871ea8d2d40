#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/StaticMeshPrimitive.h"
#include "Engine/StaticMeshSection.h"
#include "StaticMesh.generated.h"

/**
 * A static mesh asset: triangle sections in the mesh's own space. Content gives the sections
 * directly, or primitives that loading turns into sections (appended after the given ones).
 */
UCLASS()
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Mesh")
	TArray<FStaticMeshSection> Sections;

	/** Shapes to build; kept as loaded, so BuildFromPrimitives can run again. */
	UPROPERTY(EditAnywhere, Category = "Mesh")
	TArray<FStaticMeshPrimitive> Primitives;

	/**
	 * Refuses the loaded sections whose indices are not whole triangles of their own vertices
	 * (their geometry is emptied, their slot and material stay), then builds the primitives into
	 * sections. Each refusal is logged as a content error naming the file and field. See UObject::PostLoad.
	 */
	virtual void PostLoad() override;

	/**
	 * Appends one section per primitive: flat-shaded faces with their own vertices, UVs 0..1 per
	 * face. A primitive with more than FStaticMeshPrimitive::MaxSegments is refused with a logged
	 * error naming the mesh and field, and gets an empty section in its slot.
	 */
	void BuildFromPrimitives();

	int32 GetNumSections() const { return Sections.Num(); }

	/** The section's material, or nullptr when it has none or there is no such section. */
	UMaterialInterface* GetMaterial(int32 SectionIndex) const;

	/** The box around every vertex of every section; invalid when there is none. */
	FBox GetBoundingBox() const;

	/** The section of one primitive, in the mesh's space, with the primitive's material. */
	static FStaticMeshSection MakePrimitiveSection(const FStaticMeshPrimitive& Primitive);
};
