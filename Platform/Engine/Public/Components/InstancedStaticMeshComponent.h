#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "InstancedStaticMeshComponent.generated.h"

/**
 * Many copies of one static mesh, each at its own transform in the component's space. Instance
 * indices are dense: removing an instance moves the later ones down by one.
 */
UCLASS()
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	GENERATED_BODY()

public:
	/** Instances nearer than this are drawn fully, cm; 0 = no fading. */
	int32 InstanceStartCullDistance = 0;
	/** Instances beyond this are not drawn, cm; 0 = no limit. */
	int32 InstanceEndCullDistance = 0;

	/** Adds one instance (given in world space when bWorldSpace); returns its index. */
	virtual int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);

	/** Adds instances in one batch; returns their indices only when bShouldReturnIndices. */
	virtual TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace = false);

	/** Removes one instance; false for an index outside the instances. */
	virtual bool RemoveInstance(int32 InstanceIndex);

	/** The instance's transform, in world space when bWorldSpace; false for an index outside the instances. */
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;

	int32 GetInstanceCount() const { return InstanceTransforms.Num(); }

	virtual void ClearInstances();

	void SetCullDistances(int32 StartCullDistance, int32 EndCullDistance);

	/** Every instance, even with none (then nothing is drawn). */
	virtual bool GetRenderInstances(TArray<FTransform>& OutInstances) const override;

protected:
	/** One body per instance: every instance collides, whatever the cull distances. */
	virtual void GetCollisionInstances(TArray<FTransform>& OutInstanceTransforms) const override { OutInstanceTransforms.Append(InstanceTransforms); }

private:
	/** Component-space transforms in index order. */
	TArray<FTransform> InstanceTransforms;
};
