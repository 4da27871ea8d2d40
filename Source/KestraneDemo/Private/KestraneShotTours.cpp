// Screenshot mode: given views, or a tour of the map's showcases and a drive, then quit.

#include "KestraneShotSubsystem.h"

#include "Camera/CameraComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "UnrealClient.h"

namespace
{
	/** Seconds of play before the first phase: the map settles, the player is placed. */
	constexpr float ShotStartSeconds = 6.0f;
	/** Seconds before each move phase (even), and before each shot phase (odd) so the view settles. */
	constexpr float MovePhaseSeconds = 0.5f;
	constexpr float ViewShotPhaseSeconds = 3.0f;
	constexpr float TourShotPhaseSeconds = 3.5f;
	/** A view without a seventh field, degrees. */
	constexpr float DefaultViewFieldOfView = 90.0f;
	/** "+N" heights trace from this height down to its negative, cm. */
	constexpr float ViewTraceHalfLength = 1000000.0f;

	/** The views of a views value: ";" between views, "," between fields, empty ones dropped. */
	TArray<TArray<FString>> SplitViews(const FString& Views)
	{
		TArray<FString> ViewTexts;
		Views.ParseIntoArray(ViewTexts, TEXT(";"), true);
		TArray<TArray<FString>> Result;
		for (const FString& ViewText : ViewTexts)
		{
			ViewText.ParseIntoArray(Result.AddDefaulted_GetRef(), TEXT(","), true);
		}
		return Result;
	}

	/** The map's name as screenshots carry it: without the prefix of levels played in an editor. */
	FString GetShotMapName(const UWorld* World)
	{
		return World->GetMapName().Replace(*World->StreamingLevelsPrefix, TEXT(""), ESearchCase::IgnoreCase);
	}

	/** Hides the example HUD's help, then the HUD itself. */
	void HideHelpAndHUD(APlayerController* Controller)
	{
		if (AKestraneExampleHUD* const HUD = Cast<AKestraneExampleHUD>(Controller->GetHUD()))
		{
			HUD->bShowHelp = false;
		}
		Controller->ConsoleCommand(TEXT("ShowHUD"));
	}

	/** Asks for a screenshot on the next frame, under the project's Saved/Screenshots folder. */
	void RequestShot(const FString& Name, bool bShowUI)
	{
		FScreenshotRequest::RequestScreenshot(Name, bShowUI, false);
	}

	/**
	 * The example character the tour moves: the pawn, or the driver of the example car that the
	 * pawn is, who gets out first (a drive-here showcase leaves the player driving, and every
	 * later jump and the drive need the character on foot). Null for any other pawn.
	 */
	AKestraneExampleCharacter* GetTourCharacter(APlayerController* Controller)
	{
		if (AKestraneExampleCar* const Car = Cast<AKestraneExampleCar>(Controller->GetPawn()))
		{
			if (Car->Driver)
			{
				Car->Exit();
			}
		}
		return Cast<AKestraneExampleCharacter>(Controller->GetPawn());
	}

	/** The character goes to the world's last player start and drives the nearest car, put on the road. */
	void DriveFromPlayerStart(const UWorld* World, AKestraneExampleCharacter* Character)
	{
		// Visiting every player start in turn leaves the character at the last one.
		const APlayerStart* LastStart = nullptr;
		for (TActorIterator<APlayerStart> It(World); It; ++It)
		{
			LastStart = *It;
		}
		if (LastStart)
		{
			Character->SetActorLocation(LastStart->GetActorLocation(), false, nullptr, ETeleportType::TeleportPhysics);
		}
		if (AKestraneExampleCar* const Car = Character->DriveNearestCar())
		{
			Car->ResetToRoad();
		}
	}

	/** Quits the way a player does, through the console of its controller. */
	void QuitShots(APlayerController* Controller)
	{
		Controller->ConsoleCommand(TEXT("quit"));
	}
}

bool UKestraneShotSubsystem::TickShots(float DeltaTime)
{
	TotalTime += DeltaTime;
	const UGameInstance* const GameInstance = GetGameInstance();
	const UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
	APlayerController* const Controller = World ? World->GetFirstPlayerController() : nullptr;
	if (!Controller || !Controller->GetPawn() || TotalTime < ShotStartSeconds)
	{
		return true;
	}
	if (!bShotsStarted)
	{
		bShotsStarted = true;
		if (bMarketing)
		{
			HideHelpAndHUD(Controller);
		}
	}
	StepTime += DeltaTime;
	// Read whole: the views value keeps its commas and ends only at a blank (unless quoted).
	FString Views;
	if (FParse::Value(FCommandLine::Get(), TEXT("KestraneViews="), Views, false))
	{
		return TickShotViews(Views, Controller);
	}
	return TickShotTour(Controller);
}

float UKestraneShotSubsystem::ParseViewHeight(const FString& Field, float X, float Y) const
{
	const FString Text = Field.TrimStartAndEnd();
	if (!Text.StartsWith(TEXT("+")))
	{
		return FCString::Atof(*Text);
	}
	const float Above = FCString::Atof(*Text + 1);
	const UGameInstance* const GameInstance = GetGameInstance();
	const UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
	FHitResult Hit;
	if (World && World->LineTraceSingleByChannel(Hit, FVector(X, Y, ViewTraceHalfLength), FVector(X, Y, -ViewTraceHalfLength), ECC_Visibility))
	{
		return Hit.ImpactPoint.Z + Above;
	}
	return Above;
}

bool UKestraneShotSubsystem::TickShotViews(const FString& Views, APlayerController* Controller)
{
	const bool bShotPhase = StepIndex % 2 == 1;
	if (StepTime < (bShotPhase ? ViewShotPhaseSeconds : MovePhaseSeconds))
	{
		return true;
	}
	StepTime = 0.0f;
	const TArray<TArray<FString>> ViewList = SplitViews(Views);
	const int32 View = StepIndex / 2;
	AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(Controller->GetPawn());
	if (View >= ViewList.Num() || !Character)
	{
		QuitShots(Controller);
		return false;
	}
	if (bShotPhase)
	{
		RequestShot(FString::Printf(TEXT("%sview_%02d.png"), *Prefix, View + 1), !bMarketing);
	}
	else if (ViewList[View].Num() >= 6)
	{
		// A view of fewer fields places nothing: its shot is of wherever the camera already is.
		const TArray<FString>& Fields = ViewList[View];
		const float X = FCString::Atof(*Fields[0]);
		const float Y = FCString::Atof(*Fields[1]);
		const FVector Location(X, Y, ParseViewHeight(Fields[2], X, Y));
		const float TargetX = FCString::Atof(*Fields[3]);
		const float TargetY = FCString::Atof(*Fields[4]);
		const FVector Target(TargetX, TargetY, ParseViewHeight(Fields[5], TargetX, TargetY));
		UCharacterMovementComponent* const Movement = Character->GetCharacterMovement();
		Movement->SetMovementMode(MOVE_Flying);
		Character->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
		Movement->Velocity = FVector::ZeroVector;
		Controller->SetControlRotation((Target - Location).Rotation());
		// The camera clamps the angle to what the view can project (see UCameraComponent::SetFieldOfView).
		Character->Camera->SetFieldOfView(Fields.Num() > 6 ? FCString::Atof(*Fields[6]) : DefaultViewFieldOfView);
	}
	++StepIndex;
	return true;
}

bool UKestraneShotSubsystem::TickShotTour(APlayerController* Controller)
{
	const bool bShotPhase = StepIndex % 2 == 1;
	if (StepTime < (bShotPhase ? TourShotPhaseSeconds : MovePhaseSeconds))
	{
		return true;
	}
	StepTime = 0.0f;
	const UWorld* const World = Controller->GetWorld();
	TArray<AKestraneExampleShowcase*> Showcases;
	GetShowcasesInOrder(World, Showcases);
	const int32 Showcase = StepIndex / 2;
	if (Showcase > Showcases.Num())
	{
		QuitShots(Controller);
		return false;
	}
	if (bShotPhase)
	{
		const FString MapName = GetShotMapName(World);
		RequestShot(Showcase < Showcases.Num() ? FString::Printf(TEXT("%s%s_%02d.png"), *Prefix, *MapName, Showcase + 1) : FString::Printf(TEXT("%s%s_drive.png"), *Prefix, *MapName), !bMarketing);
	}
	else if (AKestraneExampleCharacter* const Character = GetTourCharacter(Controller))
	{
		if (Showcase < Showcases.Num())
		{
			Character->JumpToShowcase(Showcase);
		}
		else
		{
			DriveFromPlayerStart(World, Character);
		}
	}
	++StepIndex;
	return true;
}
