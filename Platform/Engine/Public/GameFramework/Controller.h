#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;
class APlayerState;

/**
 * What steers a pawn: it possesses one pawn at a time and holds the control rotation, the
 * direction its player looks, which the pawn's body and camera may follow.
 */
UCLASS()
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()

public:
	AController();

	/**
	 * Takes InPawn: lets go of the pawn held before, takes InPawn from any controller holding it,
	 * then the pawn's PossessedBy (a player controller's pawn gets a fresh input component) and
	 * the control rotation becomes the pawn's rotation. Null, or a pawn being destroyed, only lets
	 * go of the current pawn. Only with authority.
	 */
	virtual void Possess(APawn* InPawn);
	/** Lets go of the pawn (its UnPossessed); nothing without one. */
	virtual void UnPossess();

	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}

	/** Sets the control rotation as it stands (no limits; see APlayerController::UpdateRotation). */
	virtual void SetControlRotation(const FRotator& NewRotation);
	virtual FRotator GetControlRotation() const { return ControlRotation; }

	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const;

	/** Made by the game mode when the controller joins (see AGameModeBase::Login). */
	UPROPERTY(Transient)
	APlayerState* PlayerState = nullptr;

	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}

	/** The pawn it possesses goes away with it: nothing more than letting go. */
	virtual void Destroyed() override;

protected:
	/** The part of Possess after the old pawn went: the pawn is held, its PossessedBy has run. */
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess() {}

	UPROPERTY(Transient)
	APawn* Pawn = nullptr;

	FRotator ControlRotation = FRotator::ZeroRotator;

private:
	friend class APawn;
	/** For APawn::Destroyed: forget the pawn without calling back into it. */
	void PawnDestroyed(APawn* DestroyedPawn);
};
