#include "GameFramework/PawnMovementComponent.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Pawn.h"

UPawnMovementComponent::UPawnMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

APawn* UPawnMovementComponent::GetPawnOwner() const
{
	return Cast<APawn>(GetOwner());
}

void UPawnMovementComponent::OnRegister()
{
	Super::OnRegister();
	if (!UpdatedComponent && GetOwner())
	{
		UpdatedComponent = GetOwner()->GetRootComponent();
	}
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	PendingInput += WorldVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	const FVector Input = PendingInput;
	PendingInput = FVector::ZeroVector;
	return Input;
}
