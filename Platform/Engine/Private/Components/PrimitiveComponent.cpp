#include "Components/PrimitiveComponent.h"

namespace
{
	// The collision state each known profile brings; names not listed keep the current state.
	bool CollisionForProfile(FName Profile, ECollisionEnabled::Type& OutCollision)
	{
		if (Profile == FName(TEXT("NoCollision")))
		{
			OutCollision = ECollisionEnabled::NoCollision;
			return true;
		}
		if (Profile == FName(TEXT("BlockAll")) || Profile == FName(TEXT("BlockAllDynamic")) || Profile == FName(TEXT("Pawn")))
		{
			OutCollision = ECollisionEnabled::QueryAndPhysics;
			return true;
		}
		return false;
	}
}

UPrimitiveComponent::UPrimitiveComponent()
	: CollisionProfileName(TEXT("BlockAllDynamic"))
{
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	CollisionProfileName = InCollisionProfileName;
	CollisionForProfile(InCollisionProfileName, CollisionEnabled);
	UpdateCollision();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
	UpdateCollision();
}

void UPrimitiveComponent::SetCullDistance(float NewCullDistance)
{
	LDMaxDrawDistance = NewCullDistance > 0.0f ? NewCullDistance : 0.0f;
}

void UPrimitiveComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials, bool bGetDebugMaterials) const
{
	const int32 NumMaterials = GetNumMaterials();
	for (int32 Index = 0; Index < NumMaterials; ++Index)
	{
		OutMaterials.Add(GetMaterial(Index));
	}
}

void UPrimitiveComponent::OnRegister()
{
	Super::OnRegister();
	UpdateCollision();
}

void UPrimitiveComponent::OnUnregister()
{
	UpdateCollision();
	Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform()
{
	Super::OnUpdateTransform();
	UpdateCollision();
}

void UPrimitiveComponent::UpdateCollision()
{
}
