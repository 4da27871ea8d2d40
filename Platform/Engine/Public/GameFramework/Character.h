#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "Engine/MovementMode.h"
#include "GameFramework/Pawn.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;

/**
 * A pawn that walks: a capsule root ("CollisionCylinder", radius 34, half height 88, profile
 * "Pawn") moved by a UCharacterMovementComponent ("CharMoveComp"). Jump asks for a jump that the
 * movement makes on its next tick when the character stands on the ground; one jump per press
 * (landing forgets the press).
 */
UCLASS()
class ENGINE_API ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter();

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	virtual UPawnMovementComponent* GetMovementComponent() const override;

	/** The jump key is down: the next movement tick jumps if the character can. */
	virtual void Jump();
	virtual void StopJumping();
	/** On the ground, with jumps left. */
	bool CanJump() const;

	UPROPERTY(Transient)
	bool bPressedJump = false;
	/** Jumps before landing again. */
	UPROPERTY(EditAnywhere, Category = "Character")
	int32 JumpMaxCount = 1;
	int32 JumpCurrentCount = 0;

	/** For the movement component, before it moves: makes the jump that was asked for. */
	void CheckJumpInput(float DeltaTime);
	/** The movement switched modes; the base forgets the jump on leaving the air. */
	virtual void OnMovementModeChanged(EMovementMode PrevMovementMode);
	/** The movement landed on Hit's floor. */
	virtual void Landed(const FHitResult& Hit) {}

private:
	UPROPERTY(VisibleAnywhere, Category = "Character")
	UCapsuleComponent* CapsuleComponent = nullptr;

	UPROPERTY(VisibleAnywhere, Category = "Character")
	UCharacterMovementComponent* CharacterMovement = nullptr;
};
