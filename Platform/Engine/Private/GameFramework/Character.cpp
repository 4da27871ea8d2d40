/*
 * Builds a pawn around a collision capsule and holds its jump request and jump count. Jump and
 * StopJumping only set a flag; the movement component's tick acts on it through CheckJumpInput,
 * and a change to a mode other than falling clears both.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"

ACharacter::ACharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCylinder"));
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(TEXT("Pawn"));
	SetRootComponent(CapsuleComponent);
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(TEXT("CharMoveComp"));
	CharacterMovement->SetUpdatedComponent(CapsuleComponent);
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

void ACharacter::Jump()
{
	bPressedJump = true;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
}

bool ACharacter::CanJump() const
{
	return CharacterMovement && CharacterMovement->IsMovingOnGround() && JumpCurrentCount < JumpMaxCount;
}

void ACharacter::CheckJumpInput(float DeltaTime)
{
	if (bPressedJump && CanJump() && CharacterMovement->DoJump())
	{
		// DoJump has already switched to falling, which OnMovementModeChanged does not reset on,
		// so this count lasts until the fall ends.
		++JumpCurrentCount;
	}
}

void ACharacter::OnMovementModeChanged(EMovementMode PrevMovementMode)
{
	if (CharacterMovement && !CharacterMovement->IsFalling())
	{
		bPressedJump = false;
		JumpCurrentCount = 0;
	}
}
