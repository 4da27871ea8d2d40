#include "GameFramework/SpringArmComponent.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

USpringArmComponent::USpringArmComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName) const
{
	return EndTransform;
}

void USpringArmComponent::OnRegister()
{
	bHasLagOrigin = false;
	Super::OnRegister();
}

void USpringArmComponent::OnUpdateTransform()
{
	Super::OnUpdateTransform();
	// Children are placed from the end right after this; the lag only moves on at a tick.
	UpdateDesiredArmLocation(0.0f);
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UpdateDesiredArmLocation(DeltaTime);
	UpdateChildTransforms();
}

FRotator USpringArmComponent::GetTargetRotation() const
{
	FRotator Rotation = GetComponentRotation();
	if (bUsePawnControlRotation)
	{
		const APawn* OwningPawn = Cast<APawn>(GetOwner());
		if (OwningPawn && OwningPawn->GetController())
		{
			Rotation = OwningPawn->GetControlRotation();
		}
	}
	const FRotator Relative = GetRelativeRotation();
	if (!bInheritPitch)
	{
		Rotation.Pitch = Relative.Pitch;
	}
	if (!bInheritYaw)
	{
		Rotation.Yaw = Relative.Yaw;
	}
	if (!bInheritRoll)
	{
		Rotation.Roll = Relative.Roll;
	}
	return Rotation;
}

void USpringArmComponent::UpdateDesiredArmLocation(float DeltaTime)
{
	const FVector Origin = GetComponentLocation() + TargetOffset;
	if (!bEnableCameraLag || !bHasLagOrigin)
	{
		ArmOrigin = Origin;
		bHasLagOrigin = true;
	}
	else if (DeltaTime > 0.0f)
	{
		ArmOrigin = FMath::VInterpTo(ArmOrigin, Origin, DeltaTime, CameraLagSpeed);
	}

	const FRotator Rotation = GetTargetRotation();
	FVector End = ArmOrigin - Rotation.Vector() * TargetArmLength + Rotation.RotateVector(SocketOffset);
	bIsCameraFixed = false;
	const UWorld* World = GetWorld();
	if (bDoCollisionTest && TargetArmLength != 0.0f && World && IsRegistered())
	{
		FCollisionQueryParams Params(FName(TEXT("SpringArm")), false, GetOwner());
		FHitResult Hit;
		if (World->SweepSingleByChannel(Hit, ArmOrigin, End, FQuat::Identity, ProbeChannel, FCollisionShape::MakeSphere(ProbeSize), Params))
		{
			End = Hit.Location;
			bIsCameraFixed = true;
		}
	}
	EndTransform = FTransform(Rotation, End, FVector(1.0f, 1.0f, 1.0f));
}
