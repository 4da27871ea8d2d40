/*
 * Ties a controller to at most one pawn and keeps the control rotation. Possess, which acts only
 * with authority, releases the ties of both sides before making the new one; UnPossess and
 * PawnDestroyed undo it.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

AController::AController() = default;

void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority())
	{
		return;
	}
	if (Pawn && Pawn != InPawn)
	{
		UnPossess();
	}
	// Follows the release above, so Possess(nullptr) just lets the old pawn go.
	if (!InPawn || InPawn->IsActorBeingDestroyed() || InPawn == Pawn)
	{
		return;
	}
	if (AController* Previous = InPawn->GetController())
	{
		Previous->UnPossess();
	}
	Pawn = InPawn;
	Pawn->PossessedBy(this);
	SetControlRotation(Pawn->GetActorRotation());
	OnPossess(Pawn);
}

void AController::OnPossess(APawn* InPawn)
{
}

void AController::UnPossess()
{
	if (!Pawn)
	{
		return;
	}
	APawn* OldPawn = Pawn;
	// Cleared before the pawn is told, so a nested UnPossess returns at once.
	Pawn = nullptr;
	OldPawn->UnPossessed();
	OnUnPossess();
}

void AController::PawnDestroyed(APawn* DestroyedPawn)
{
	if (Pawn == DestroyedPawn)
	{
		Pawn = nullptr;
		OnUnPossess();
	}
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
	ControlRotation = NewRotation;
}

bool AController::IsLocalController() const
{
	return GetNetMode() != NM_Client || GetLocalRole() == ROLE_AutonomousProxy || GetLocalRole() == ROLE_Authority;
}

bool AController::IsLocalPlayerController() const
{
	return Cast<APlayerController>(this) != nullptr && IsLocalController();
}

void AController::Destroyed()
{
	UnPossess();
	Super::Destroyed();
}
