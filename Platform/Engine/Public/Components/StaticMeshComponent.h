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

private:
	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	UStaticMesh* StaticMesh = nullptr;
};
