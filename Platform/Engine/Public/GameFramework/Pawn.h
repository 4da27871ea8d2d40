#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;
class APlayerState;
class UInputComponent;
class UPawnMovementComponent;

/** Whether an AI controller is made for a pawn; none ever is here, the setting is kept for the classes that state it. */
enum class EAutoPossessAI : uint8
{
	Disabled,
	PlacedInWorld,
	Spawned,
	PlacedInWorldOrSpawned,
};

/**
 * An actor a controller can possess. While a player controller possesses it, the pawn has an
 * input component of its own, made fresh at each possession and set up by
 * SetupPlayerInputComponent, and it is the controller's view target.
 */
UCLASS()
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn();

	/** The body turns with the controller's yaw, pitch or roll (FaceRotation). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationPitch = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationYaw = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationRoll = false;

	/** Height of the eyes above the actor's location, cm: the view of a pawn without a camera. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float BaseEyeHeight = 64.0f;

	EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;

	/** The player's input component while a player controller possesses the pawn, else null. */
	UPROPERTY(Transient)
	UInputComponent* InputComponent = nullptr;

	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}

	/** The controller's control rotation; the actor's rotation without a controller. */
	FRotator GetControlRotation() const;

	/** The controller's player state, or null. */
	APlayerState* GetPlayerState() const;

	bool IsPlayerControlled() const;
	/** Controlled by a player controller of this machine. */
	bool IsLocallyControlled() const;

	/** The movement component's velocity; zero without one. */
	virtual FVector GetVelocity() const override;

	/** The first pawn movement component among the pawn's components, or null. */
	virtual UPawnMovementComponent* GetMovementComponent() const;

	/** Adds WorldDirection * ScaleValue to the movement component's input of this frame; nothing without one, or for a zero scale. */
	void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	/** The input added so far this frame (0 without a movement component). */
	FVector GetPendingMovementInputVector() const;

	/** Val goes to the local player controller's yaw input (see APlayerController::AddYawInput); nothing for 0 or without one. */
	void AddControllerYawInput(float Val);
	/** Val goes to the local player controller's pitch input. */
	void AddControllerPitchInput(float Val);
	void AddControllerRollInput(float Val);

	/** Turns the body to the axes of NewControlRotation that bUseControllerRotation* names. */
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);

	/** The base binds nothing. */
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}

	/** The controller took the pawn; the base records it and, for a player controller, makes the fresh input component. */
	virtual void PossessedBy(AController* NewController);
	/** The controller let the pawn go; the base forgets it and destroys the input component. */
	virtual void UnPossessed();

	/** Location and rotation the pawn sees from: eyes BaseEyeHeight up, looking along the control rotation. */
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	/** A pawn lets go of its controller when it goes. */
	virtual void Destroyed() override;

protected:
	UPROPERTY(Transient)
	AController* Controller = nullptr;

private:
	/** The controller when it is a player controller of this machine, else null. */
	APlayerController* GetLocalPlayerController() const;
	void CreatePlayerInputComponent();
	void DestroyPlayerInputComponent();
};
