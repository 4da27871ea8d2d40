#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class AHUD;
class UInputComponent;

/**
 * A player's controller. Keys and axes come in through InputKey and InputAxis (from a window or
 * injected by a test, alike) and are processed once per frame by the world (ProcessPlayerInput),
 * against the input stack: the controller's own input component on top, then pushed components
 * (last pushed first), then the possessed pawn's.
 *
 * Pinned input scales: a mouse axis event of Delta gives the axis value Delta * MouseSensitivity
 * (0.07) for that frame; yaw input Val turns the control rotation by Val * InputYawScale (2.5)
 * degrees and pitch input by Val * InputPitchScale (-2.5). So one mouse event of 4.0 reads 0.28
 * on its axis binding and, passed to AddControllerYawInput, turns the view 0.7 degrees.
 *
 * Player controllers replicate to their own client only (bOnlyRelevantToOwner).
 */
UCLASS()
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();

	static constexpr float MouseSensitivity = 0.07f;
	/** Degrees per unit of yaw input. */
	UPROPERTY(EditAnywhere, Category = "Input")
	float InputYawScale = 2.5f;
	/** Degrees per unit of pitch input (negative: positive input looks down, as mouse Y does). */
	UPROPERTY(EditAnywhere, Category = "Input")
	float InputPitchScale = -2.5f;
	UPROPERTY(EditAnywhere, Category = "Input")
	float InputRollScale = 1.0f;
	/** The control rotation's pitch stays within these, degrees. */
	static constexpr float ViewPitchMin = -89.9f;
	static constexpr float ViewPitchMax = 89.9f;

	/** The controller's own input component (made with it, bound by SetupInputComponent at BeginPlay). */
	UPROPERTY(Transient)
	UInputComponent* InputComponent = nullptr;

	// Input

	/**
	 * A key event: IE_Pressed holds the key down, IE_Released lets it go; the event is processed
	 * with the next input processing. True for a valid key.
	 */
	virtual bool InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad);
	/**
	 * An axis event: a mouse axis adds Delta * MouseSensitivity to this frame's value (back to 0
	 * after the next processing); another axis holds Delta as its value until the next event.
	 * DeltaTime and NumSamples are kept for the engine's signature. True for a valid key.
	 */
	virtual bool InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad);
	/** True between a key's press and its release, whoever consumed its events. */
	bool IsInputKeyDown(FKey Key) const;
	/** The key's current raw axis value (1 for a held key). */
	float GetInputAnalogKeyState(FKey Key) const;

	/** Components pushed on top of the pawn's: the last pushed is processed first. */
	void PushInputComponent(UInputComponent* Input);
	bool PopInputComponent(UInputComponent* Input);

	/**
	 * One frame of input, called by the world before its actors tick: the stack is taken as it
	 * stands now, the key events since the last processing go to the key bindings, every axis key
	 * binding gets its key's value (0 for a consumed or idle key), and only then are the handlers
	 * called, in stack order, so a handler that changes the pawn does not change this frame's
	 * stack. While paused only bindings marked bExecuteWhenPaused count. Then the rotation input
	 * turns the control rotation (UpdateRotation).
	 */
	virtual void ProcessPlayerInput(float DeltaTime, bool bGamePaused);

	/** Adds to this frame's rotation input, scaled by InputYawScale etc. */
	virtual void AddYawInput(float Val);
	virtual void AddPitchInput(float Val);
	virtual void AddRollInput(float Val);

	/**
	 * Applies the rotation input: control rotation plus input, pitch clamped to ViewPitchMin..Max,
	 * yaw and roll normalised to (-180, 180]; the pawn faces it (APawn::FaceRotation).
	 */
	virtual void UpdateRotation(float DeltaTime);

	/**
	 * The control rotation becomes NewRotation and the pawn faces it; the camera is left as it is.
	 * A remote call to the owning client: called on the server for a remote player, it runs there.
	 */
	UFUNCTION(Client, Reliable)
	void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false);
	void ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera);

	/**
	 * For the net driver, on the owning client: this copy possesses NewPawn as the server's
	 * controller does (the pawn's PossessedBy, a fresh input component, the view target); null
	 * lets go of the pawn.
	 */
	void ClientRestart(APawn* NewPawn);

	// View

	/** The actor the player sees from: the possessed pawn by default, else the controller. */
	AActor* GetViewTarget() const;
	void SetViewTarget(AActor* NewViewTarget);
	/**
	 * The player's view: the view target's first active camera component (see
	 * UCameraComponent::GetCameraView); without one, a pawn's eyes, else the target's location
	 * and rotation; the field of view 90 then.
	 */
	FMinimalViewInfo GetPlayerViewPoint() const;

	// HUD and console

	AHUD* GetHUD() const { return MyHUD; }
	/**
	 * Replaces the HUD by a new one of NewHUDClass, owned by this controller (none for null). A
	 * remote call to the owning client: called on the server for a remote player, the HUD is
	 * made there, where it draws.
	 */
	UFUNCTION(Client, Reliable)
	void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
	void ClientSetHUD_Implementation(TSubclassOf<AHUD> NewHUDClass);

	/** "ShowHUD" flips the HUD's bShowHUD; "quit" (or "exit") asks the engine to end. Others are logged as unknown. The result text is empty. */
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	/** Joins the world's player controller list. */
	virtual void PostInitializeComponents() override;
	/** Leaves the list; the HUD goes with the controller. */
	virtual void Destroyed() override;

	virtual void BeginPlay() override;

	/** A player of this machine, unless the net driver made the controller for a remote connection. */
	virtual bool IsLocalController() const override { return bIsLocalPlayerController; }
	/** For the net driver: a controller serving a remote connection is not local. */
	void SetIsLocalPlayerController(bool bLocal) { bIsLocalPlayerController = bLocal; }

protected:
	/** Binds the controller's own keys; the base binds none. */
	virtual void SetupInputComponent() {}

	virtual void OnPossess(APawn* InPawn) override;
	virtual void OnUnPossess() override;

	UPROPERTY(Transient)
	AHUD* MyHUD = nullptr;

private:
	struct FKeyState
	{
		bool bDown = false;
		/** Mouse axes: this frame's sum; other axes: the last value. */
		float Value = 0.0f;
	};

	struct FKeyEvent
	{
		FKey Key;
		EInputEvent Event = IE_Pressed;
	};

	float GetRawKeyValue(const FKey& Key) const;
	TArray<UInputComponent*> BuildInputStack() const;

	TMap<FKey, FKeyState> KeyStates;
	/** Key events since the last processing, in the order they came. */
	TArray<FKeyEvent> PendingEvents;
	TArray<TWeakObjectPtr<UInputComponent>> PushedInputComponents;
	FRotator RotationInput = FRotator::ZeroRotator;

	UPROPERTY(Transient)
	AActor* ViewTarget = nullptr;

	bool bIsLocalPlayerController = true;
};
