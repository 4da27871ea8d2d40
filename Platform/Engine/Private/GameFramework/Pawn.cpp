/*
 * Links a pawn to its controller and passes input on: movement goes to the movement component,
 * look input to a local player controller. PossessedBy and UnPossessed set and clear Controller,
 * and a player's input component is made and destroyed along with that link. Without a controller
 * the view uses the actor's own rotation.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"

APawn::APawn()
{
	PrimaryActorTick.bCanEverTick = true;
}

FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

APlayerState* APawn::GetPlayerState() const
{
	return Controller ? Controller->PlayerState : nullptr;
}

bool APawn::IsPlayerControlled() const
{
	return Cast<APlayerController>(Controller) != nullptr;
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

FVector APawn::GetVelocity() const
{
	const UPawnMovementComponent* Movement = GetMovementComponent();
	return Movement ? Movement->Velocity : FVector::ZeroVector;
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
	// Searches the components on each call; ACharacter overrides this with its stored pointer.
	return FindComponentByClass<UPawnMovementComponent>();
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	UPawnMovementComponent* Movement = GetMovementComponent();
	if (Movement && ScaleValue != 0.0f)
	{
		Movement->AddInputVector(WorldDirection * ScaleValue, bForce);
	}
}

FVector APawn::GetPendingMovementInputVector() const
{
	const UPawnMovementComponent* Movement = GetMovementComponent();
	return Movement ? Movement->GetPendingInputVector() : FVector::ZeroVector;
}

APlayerController* APawn::GetLocalPlayerController() const
{
	APlayerController* PlayerController = Cast<APlayerController>(Controller);
	// Null for a controller that is not a local player's, which makes the three look inputs do
	// nothing.
	return PlayerController && PlayerController->IsLocalController() ? PlayerController : nullptr;
}

void APawn::AddControllerYawInput(float Val)
{
	if (APlayerController* PlayerController = GetLocalPlayerController(); PlayerController && Val != 0.0f)
	{
		PlayerController->AddYawInput(Val);
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (APlayerController* PlayerController = GetLocalPlayerController(); PlayerController && Val != 0.0f)
	{
		PlayerController->AddPitchInput(Val);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (APlayerController* PlayerController = GetLocalPlayerController(); PlayerController && Val != 0.0f)
	{
		PlayerController->AddRollInput(Val);
	}
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	// Starts from the current rotation, so an axis without its flag keeps its value: with only yaw
	// in use, pitch and roll stay.
	FRotator Rotation = GetActorRotation();
	if (bUseControllerRotationPitch)
	{
		Rotation.Pitch = NewControlRotation.Pitch;
	}
	if (bUseControllerRotationYaw)
	{
		Rotation.Yaw = NewControlRotation.Yaw;
	}
	if (bUseControllerRotationRoll)
	{
		Rotation.Roll = NewControlRotation.Roll;
	}
	SetActorRotation(Rotation);
}

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	// Other controllers steer the pawn without an input component.
	if (Cast<APlayerController>(NewController))
	{
		CreatePlayerInputComponent();
	}
}

void APawn::UnPossessed()
{
	DestroyPlayerInputComponent();
	Controller = nullptr;
}

void APawn::CreatePlayerInputComponent()
{
	// Drops an earlier component first, so a second possession does not leave two bound.
	DestroyPlayerInputComponent();
	InputComponent = NewObject<UInputComponent>(this, UInputComponent::StaticClass());
	InputComponent->RegisterComponent();
	SetupPlayerInputComponent(InputComponent);
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		InputComponent = nullptr;
	}
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	// The eye height is added along the world's Z, whatever the actor's tilt.
	OutLocation = GetActorLocation() + FVector(0.0f, 0.0f, BaseEyeHeight);
	OutRotation = GetControlRotation();
}

void APawn::Destroyed()
{
	if (Controller)
	{
		// PawnDestroyed clears the controller's pointer without calling UnPossessed here, so the
		// input component and Controller are cleared by the lines below.
		Controller->PawnDestroyed(this);
		DestroyPlayerInputComponent();
		Controller = nullptr;
	}
	Super::Destroyed();
}
