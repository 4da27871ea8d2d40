#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;
class USceneComponent;

/**
 * Moves a pawn's root (the updated component) each tick. The pawn adds its wish to move through
 * APawn::AddMovementInput; the component takes it once per tick (ConsumeInputVector).
 */
UCLASS(abstract)
class ENGINE_API UPawnMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPawnMovementComponent();

	/** cm/s, world space. */
	UPROPERTY(Transient)
	FVector Velocity = FVector::ZeroVector;

	/** The component moved: the owner's root unless set otherwise. */
	UPROPERTY(Transient)
	USceneComponent* UpdatedComponent = nullptr;

	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { UpdatedComponent = NewUpdatedComponent; }
	APawn* GetPawnOwner() const;

	/** Adds to this frame's input (no length limit here; see the movement's own scaling). */
	void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const { return PendingInput; }
	/** The input of this frame, cleared. */
	FVector ConsumeInputVector();

	/** Velocity to zero at once. */
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }

	virtual float GetMaxSpeed() const { return 0.0f; }
	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsFlying() const { return false; }

protected:
	virtual void OnRegister() override;

private:
	FVector PendingInput = FVector::ZeroVector;
};
