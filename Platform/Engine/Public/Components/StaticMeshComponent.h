#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

/** Shows one static mesh asset. */
UCLASS()
class ENGINE_API UStaticMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	/** Sets the mesh; false (and nothing changes) when it is the mesh already set. */
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);

	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	/** One slot per mesh section (or per set material, when there are more of those). */
	virtual int32 GetNumMaterials() const override;
	/** The set material of the slot, else the mesh section's own, else null. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

	/** The mesh's sections; a section with an index outside its vertices is drawn empty. */
	virtual void GetRenderSections(TArray<FRendererMeshSection>& OutSections) const override;

protected:
	/** Every section of the mesh, as triangles (its complex collision); none without a mesh. */
	virtual bool GetCollisionTriangles(TArray<FVector>& OutVertices, TArray<int32>& OutIndices) const override;

private:
	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	UStaticMesh* StaticMesh = nullptr;
};
