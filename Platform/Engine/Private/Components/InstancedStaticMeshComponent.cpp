/*
 * Keeps a list of instance transforms in component space and notifies collision and rendering when
 * the list changes. World-space input is converted on the way in and back on the way out, so
 * stored instances follow the component when it moves. An instance is identified by its position
 * in the list.
 */
#include "Components/InstancedStaticMeshComponent.h"

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
	// For a component at X 100 with no rotation or scale, a world-space X of 150 is stored as 50.
	const int32 Index = InstanceTransforms.Add(bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform);
	UpdateCollision();
	MarkRenderInstancesDirty();
	return Index;
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InInstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace)
{
	TArray<int32> Indices;
	if (bShouldReturnIndices)
	{
		Indices.Reserve(InInstanceTransforms.Num());
	}
	InstanceTransforms.Reserve(InstanceTransforms.Num() + InInstanceTransforms.Num());
	for (const FTransform& Transform : InInstanceTransforms)
	{
		const int32 Index = InstanceTransforms.Add(bWorldSpace ? Transform.GetRelativeTransform(GetComponentTransform()) : Transform);
		if (bShouldReturnIndices)
		{
			Indices.Add(Index);
		}
	}
	// One rebuild and one render update cover the whole batch, where repeated AddInstance calls
	// would do both per instance.
	UpdateCollision();
	MarkRenderInstancesDirty();
	return Indices;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
	if (!InstanceTransforms.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	// Later instances move down by one, so indices held by callers shift: after removing 1, old
	// index 2 becomes 1.
	InstanceTransforms.RemoveAt(InstanceIndex);
	UpdateCollision();
	MarkRenderInstancesDirty();
	return true;
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
	if (!InstanceTransforms.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	OutInstanceTransform = bWorldSpace ? InstanceTransforms[InstanceIndex] * GetComponentTransform() : InstanceTransforms[InstanceIndex];
	return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
	InstanceTransforms.Empty();
	UpdateCollision();
	MarkRenderInstancesDirty();
}

void UInstancedStaticMeshComponent::SetCullDistances(int32 StartCullDistance, int32 EndCullDistance)
{
	InstanceStartCullDistance = StartCullDistance;
	InstanceEndCullDistance = EndCullDistance;
}

bool UInstancedStaticMeshComponent::GetRenderInstances(TArray<FTransform>& OutInstances) const
{
	OutInstances = InstanceTransforms;
	return true;
}
