#pragma once

#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"

#include <functional>

#include "TestCharacter.generated.h"

/**
 * A character played the way the example game plays one: W, S, A, D polled each tick and walked
 * along the control yaw, SpaceBar jumps, the mouse turns the view; F and G count presses, and G
 * runs OnG when a test sets it.
 */
UCLASS()
class ATestCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	int32 FPresses = 0;
	int32 FReleases = 0;
	int32 GPresses = 0;
	int32 YawCalls = 0;
	float LastYawValue = -1.0f;
	std::function<void()> OnG;

	virtual void SetupPlayerInputComponent(UInputComponent* Input) override
	{
		Super::SetupPlayerInputComponent(Input);
		Input->BindAxisKey(EKeys::MouseX, this, &ATestCharacter::LookYaw);
		Input->BindAxisKey(EKeys::MouseY, this, &ATestCharacter::LookPitch);
		Input->BindKey(EKeys::SpaceBar, IE_Pressed, this, &ATestCharacter::UpPressed);
		Input->BindKey(EKeys::SpaceBar, IE_Released, this, &ATestCharacter::UpReleased);
		Input->BindKey(EKeys::F, IE_Pressed, this, &ATestCharacter::FPressed);
		Input->BindKey(EKeys::F, IE_Released, this, &ATestCharacter::FReleased);
		Input->BindKey(EKeys::G, IE_Pressed, this, &ATestCharacter::GPressed);
	}

	virtual void Tick(float DeltaSeconds) override
	{
		Super::Tick(DeltaSeconds);
		const APlayerController* Player = Cast<APlayerController>(GetController());
		if (!Player)
		{
			return;
		}
		const float Forward = (Player->IsInputKeyDown(EKeys::W) ? 1.0f : 0.0f) - (Player->IsInputKeyDown(EKeys::S) ? 1.0f : 0.0f);
		const float Side = (Player->IsInputKeyDown(EKeys::D) ? 1.0f : 0.0f) - (Player->IsInputKeyDown(EKeys::A) ? 1.0f : 0.0f);
		const FRotator Yaw(0.0f, GetControlRotation().Yaw, 0.0f);
		AddMovementInput(Yaw.Vector(), Forward);
		AddMovementInput(FRotator(0.0f, Yaw.Yaw + 90.0f, 0.0f).Vector(), Side);
	}

	void LookYaw(float Value)
	{
		++YawCalls;
		LastYawValue = Value;
		AddControllerYawInput(Value);
	}
	void LookPitch(float Value) { AddControllerPitchInput(-Value); }
	void UpPressed() { Jump(); }
	void UpReleased() { StopJumping(); }
	void FPressed() { ++FPresses; }
	void FReleased() { ++FReleases; }
	void GPressed()
	{
		++GPresses;
		if (OnG)
		{
			OnG();
		}
	}
};
