#include "GameFramework/PlayerController.h"

#include "Camera/CameraComponent.h"
#include "Components/InputComponent.h"
#include "Engine/EngineLoop.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"

DEFINE_LOG_CATEGORY_STATIC(LogPlayerController, Log, All);

namespace
{
	bool IsModifierDown(const APlayerController& Controller, const FKey& Left, const FKey& Right)
	{
		return Controller.IsInputKeyDown(Left) || Controller.IsInputKeyDown(Right);
	}
}

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	bReplicates = true;
	bOnlyRelevantToOwner = true;
	InputComponent = CreateDefaultSubobject<UInputComponent>(TEXT("PC_InputComponent0"));
}

void APlayerController::BeginPlay()
{
	Super::BeginPlay();
	SetupInputComponent();
}

bool APlayerController::InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	if (!Key.IsValid())
	{
		return false;
	}
	FKeyState& State = KeyStates.FindOrAdd(Key);
	if (EventType == IE_Pressed || EventType == IE_Repeat || EventType == IE_DoubleClick)
	{
		State.bDown = true;
	}
	else if (EventType == IE_Released)
	{
		State.bDown = false;
	}
	PendingEvents.Add(FKeyEvent{Key, EventType});
	return true;
}

bool APlayerController::InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	if (!Key.IsValid())
	{
		return false;
	}
	FKeyState& State = KeyStates.FindOrAdd(Key);
	if (Key.IsMouseAxis())
	{
		State.Value += Delta * MouseSensitivity;
	}
	else
	{
		State.Value = Delta;
	}
	return true;
}

bool APlayerController::IsInputKeyDown(FKey Key) const
{
	const FKeyState* State = KeyStates.Find(Key);
	return State && State->bDown;
}

float APlayerController::GetInputAnalogKeyState(FKey Key) const
{
	return GetRawKeyValue(Key);
}

float APlayerController::GetRawKeyValue(const FKey& Key) const
{
	const FKeyState* State = KeyStates.Find(Key);
	if (!State)
	{
		return 0.0f;
	}
	return Key.IsAnalog() ? State->Value : (State->bDown ? 1.0f : 0.0f);
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (Input)
	{
		PushedInputComponents.Remove(TWeakObjectPtr<UInputComponent>(Input));
		PushedInputComponents.Add(TWeakObjectPtr<UInputComponent>(Input));
	}
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	return Input && PushedInputComponents.Remove(TWeakObjectPtr<UInputComponent>(Input)) > 0;
}

TArray<UInputComponent*> APlayerController::BuildInputStack() const
{
	// Bottom first: the pawn's, the pushed ones, the controller's own on top.
	TArray<UInputComponent*> Stack;
	if (Pawn && Pawn->InputComponent)
	{
		Stack.Add(Pawn->InputComponent);
	}
	for (const TWeakObjectPtr<UInputComponent>& Pushed : PushedInputComponents)
	{
		if (UInputComponent* Input = Pushed.Get())
		{
			Stack.Add(Input);
		}
	}
	if (InputComponent)
	{
		Stack.Add(InputComponent);
	}
	return Stack;
}

void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
	const TArray<UInputComponent*> Stack = BuildInputStack();
	const bool bShift = IsModifierDown(*this, EKeys::LeftShift, EKeys::RightShift);
	const bool bCtrl = IsModifierDown(*this, EKeys::LeftControl, EKeys::RightControl);
	const bool bAlt = IsModifierDown(*this, EKeys::LeftAlt, EKeys::RightAlt);

	// Handlers are gathered first and called after, so what they change (the pawn, its
	// bindings) takes effect from the next processing on.
	TArray<TFunction<void()>> Calls;
	TArray<FKey> Consumed;
	for (int32 Index = Stack.Num() - 1; Index >= 0; --Index)
	{
		UInputComponent* Input = Stack[Index];
		TArray<FKey> ConsumedHere;
		for (const FInputKeyBinding& Binding : Input->KeyBindings)
		{
			const FInputChord& Chord = Binding.Chord;
			if (Consumed.Contains(Chord.Key) || (bGamePaused && !Binding.bExecuteWhenPaused))
			{
				continue;
			}
			if ((Chord.bShift && !bShift) || (Chord.bCtrl && !bCtrl) || (Chord.bAlt && !bAlt))
			{
				continue;
			}
			bool bFired = false;
			for (const FKeyEvent& Event : PendingEvents)
			{
				if (Event.Key == Chord.Key && Event.Event == Binding.KeyEvent)
				{
					Calls.Add(Binding.KeyDelegate);
					bFired = true;
				}
			}
			if (bFired && Binding.bConsumeInput)
			{
				ConsumedHere.AddUnique(Chord.Key);
			}
		}
		for (FInputAxisKeyBinding& Binding : Input->AxisKeyBindings)
		{
			if (bGamePaused && !Binding.bExecuteWhenPaused)
			{
				continue;
			}
			Binding.AxisValue = Consumed.Contains(Binding.AxisKey) ? 0.0f : GetRawKeyValue(Binding.AxisKey);
			const float Value = Binding.AxisValue;
			TFunction<void(float)> Delegate = Binding.AxisDelegate;
			Calls.Add([Delegate, Value]() { Delegate(Value); });
			if (Binding.bConsumeInput)
			{
				ConsumedHere.AddUnique(Binding.AxisKey);
			}
		}
		for (const FKey& Key : ConsumedHere)
		{
			Consumed.AddUnique(Key);
		}
	}

	PendingEvents.Reset();
	for (TPair<FKey, FKeyState>& Pair : KeyStates)
	{
		if (Pair.Key.IsMouseAxis())
		{
			Pair.Value.Value = 0.0f;
		}
	}

	for (const TFunction<void()>& Call : Calls)
	{
		if (Call)
		{
			Call();
		}
	}
	UpdateRotation(DeltaTime);
}

void APlayerController::AddYawInput(float Val)
{
	RotationInput.Yaw += Val * InputYawScale;
}

void APlayerController::AddPitchInput(float Val)
{
	RotationInput.Pitch += Val * InputPitchScale;
}

void APlayerController::AddRollInput(float Val)
{
	RotationInput.Roll += Val * InputRollScale;
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	if (RotationInput.IsZero())
	{
		return;
	}
	FRotator Rotation = GetControlRotation() + RotationInput;
	RotationInput = FRotator::ZeroRotator;
	Rotation.Pitch = FMath::Clamp(FRotator::NormalizeAxis(Rotation.Pitch), ViewPitchMin, ViewPitchMax);
	Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw);
	Rotation.Roll = FRotator::NormalizeAxis(Rotation.Roll);
	SetControlRotation(Rotation);
	if (Pawn)
	{
		Pawn->FaceRotation(Rotation, DeltaTime);
	}
}

void APlayerController::ClientRestart(APawn* NewPawn)
{
	if (Pawn == NewPawn)
	{
		return;
	}
	if (Pawn)
	{
		APawn* OldPawn = Pawn;
		Pawn = nullptr;
		OldPawn->UnPossessed();
		OnUnPossess();
	}
	if (NewPawn && !NewPawn->IsActorBeingDestroyed())
	{
		if (AController* Previous = NewPawn->GetController(); Previous && Previous != this)
		{
			Previous->UnPossess();
		}
		Pawn = NewPawn;
		NewPawn->PossessedBy(this);
		OnPossess(NewPawn);
	}
}

void APlayerController::ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera)
{
	SetControlRotation(NewRotation);
	if (Pawn)
	{
		Pawn->FaceRotation(NewRotation, 0.0f);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	if (ViewTarget && !ViewTarget->IsPendingKillPending())
	{
		return ViewTarget;
	}
	return Pawn ? static_cast<AActor*>(Pawn) : const_cast<APlayerController*>(this);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget;
}

FMinimalViewInfo APlayerController::GetPlayerViewPoint() const
{
	FMinimalViewInfo View;
	AActor* Target = GetViewTarget();
	TArray<UCameraComponent*> Cameras;
	Target->GetComponents(Cameras);
	for (UCameraComponent* Camera : Cameras)
	{
		if (Camera->bIsActive && Camera->IsRegistered())
		{
			Camera->GetCameraView(0.0f, View);
			return View;
		}
	}
	if (const APawn* TargetPawn = Cast<APawn>(Target))
	{
		TargetPawn->GetActorEyesViewPoint(View.Location, View.Rotation);
		return View;
	}
	View.Location = Target->GetActorLocation();
	View.Rotation = Target == this ? GetControlRotation() : Target->GetActorRotation();
	return View;
}

void APlayerController::OnPossess(APawn* InPawn)
{
	Super::OnPossess(InPawn);
	SetViewTarget(InPawn);
}

void APlayerController::OnUnPossess()
{
	Super::OnUnPossess();
	SetViewTarget(nullptr);
}

void APlayerController::ClientSetHUD_Implementation(TSubclassOf<AHUD> NewHUDClass)
{
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	UWorld* World = GetWorld();
	if (!World || !NewHUDClass)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	MyHUD = World->SpawnActor<AHUD>(NewHUDClass, Parameters);
}

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
	const FString Name = Command.TrimStartAndEnd();
	if (Name.Equals(TEXT("ShowHUD"), ESearchCase::IgnoreCase))
	{
		if (MyHUD)
		{
			MyHUD->ShowHUD();
		}
	}
	else if (Name.Equals(TEXT("quit"), ESearchCase::IgnoreCase) || Name.Equals(TEXT("exit"), ESearchCase::IgnoreCase))
	{
		RequestEngineExit(TEXT("console command ") + Name);
	}
	else if (bWriteToLog)
	{
		UE_LOG(LogPlayerController, Warning, TEXT("Unknown command: %s"), *Name);
	}
	return FString();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
	}
}

void APlayerController::Destroyed()
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	Super::Destroyed();
}
