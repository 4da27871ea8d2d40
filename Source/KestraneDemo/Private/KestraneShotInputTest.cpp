// The input test's runner: waits for a playable map, runs the script one step a frame, reports.

#include "KestraneShotSubsystem.h"

#include "Containers/StringConv.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Example/KestraneExampleHUD.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "KestraneDemo.h"
#include "KestraneInputReport.h"
#include "UnrealClient.h"

#include <cstdio>

namespace
{
	/** How long the map may take to give the player a pawn, s. */
	constexpr float MapStartTimeout = 120.0f;
	/** How long a key press holds the key, s. */
	constexpr float KeyPressSeconds = 0.1f;
	/** How long a screenshot request is given to be written, s. */
	constexpr float ScreenshotSeconds = 0.4f;
	/** The program's status when the verdict is FAIL. */
	constexpr uint8 FailedExitStatus = 1;
}

bool UKestraneShotSubsystem::TickInputTest(float DeltaTime)
{
	WorstDelta = FMath::Max(WorstDelta, DeltaTime);
	TotalTime += DeltaTime;

	if (Steps.Num() == 0)
	{
		const UWorld* const World = GetInputWorld();
		if (World && World->HasBegunPlay() && GetInputPawn())
		{
			StepTime = 0.0f;
			StepIndex = 0;
			BuildInputSteps();
		}
		else if (TotalTime <= MapStartTimeout)
		{
			return true;
		}
		else
		{
			Lines.Add(MakeInputReportLine(false, TEXT("the map starts"), TEXT("no pawn after 120 s")));
			++Failed;
			FinishInputTest();
			return false;
		}
	}

	if (StepIndex < 0 || StepIndex >= Steps.Num())
	{
		FinishInputTest();
		return false;
	}
	StepTime += DeltaTime;
	if (Steps[StepIndex](StepTime))
	{
		++StepIndex;
		StepTime = 0.0f;
	}
	return true;
}

void UKestraneShotSubsystem::AddStep(FStep Step)
{
	Steps.Add(MoveTemp(Step));
}

void UKestraneShotSubsystem::AddWait(float Seconds)
{
	AddStep([Seconds](float InStepTime) { return InStepTime >= Seconds; });
}

void UKestraneShotSubsystem::AddKeyPress(const FKey& Key)
{
	AddStep([this, Key](float) { return PressStepKey(Key); });
	AddWait(KeyPressSeconds);
	AddStep([this, Key](float) { return ReleaseStepKey(Key); });
}

void UKestraneShotSubsystem::AddScreenshot(const FString& Name)
{
	AddStep([this, Name](float) { return TakeStepScreenshot(Name); });
	AddWait(ScreenshotSeconds);
}

void UKestraneShotSubsystem::AddOnGroundCheck(const FString& CheckName)
{
	AddStep([this, CheckName](float) { return CheckOnGround(CheckName); });
}

void UKestraneShotSubsystem::Report(const FString& CheckName, bool bPass, const FString& Detail)
{
	Lines.Add(MakeInputReportLine(bPass, CheckName, Detail));
	++(bPass ? Passed : Failed);
}

void UKestraneShotSubsystem::FinishInputTest()
{
	const bool bPassed = IsInputTestPassed(Passed, Failed);
	Lines.Add(MakeInputResultLine(Passed, Failed));
	// The report also goes to standard output, so the verdict is seen without a report file.
	for (const FString& Line : Lines)
	{
		std::printf("%s\n", TCHAR_TO_UTF8(*Line));
	}
	std::fflush(stdout);
	if (!ResultPath.IsEmpty() && !SaveInputReport(Lines, ResultPath))
	{
		UE_LOG(LogKestraneDemo, Error, TEXT("Input test: cannot write the report to %s"), *ResultPath);
	}
	FPlatformMisc::RequestExitWithStatus(false, bPassed ? 0 : FailedExitStatus);
}

UWorld* UKestraneShotSubsystem::GetInputWorld() const
{
	const UGameInstance* const GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

APlayerController* UKestraneShotSubsystem::GetInputController() const
{
	const UGameInstance* const GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
}

APawn* UKestraneShotSubsystem::GetInputPawn() const
{
	const APlayerController* const Controller = GetInputController();
	return Controller ? Controller->GetPawn() : nullptr;
}

FString UKestraneShotSubsystem::GetMessageTitle() const
{
	const APlayerController* const Controller = GetInputController();
	const AKestraneExampleHUD* const HUD = Controller ? Cast<AKestraneExampleHUD>(Controller->GetHUD()) : nullptr;
	return HUD ? HUD->GetMessageTitle() : FString();
}

FString UKestraneShotSubsystem::GetInputMapName(const UWorld* World)
{
	return World ? World->GetMapName().Replace(*World->StreamingLevelsPrefix, TEXT(""), ESearchCase::IgnoreCase) : FString();
}

void UKestraneShotSubsystem::InjectKey(const FKey& Key, bool bPressed)
{
	if (APlayerController* const Controller = GetInputController())
	{
		Controller->InputKey(Key, bPressed ? IE_Pressed : IE_Released, bPressed ? 1.0f : 0.0f, false);
	}
}

bool UKestraneShotSubsystem::PressStepKey(const FKey& Key)
{
	InjectKey(Key, true);
	return true;
}

bool UKestraneShotSubsystem::ReleaseStepKey(const FKey& Key)
{
	InjectKey(Key, false);
	return true;
}

bool UKestraneShotSubsystem::PressSpaceBar()
{
	return PressStepKey(EKeys::SpaceBar);
}

bool UKestraneShotSubsystem::ReleaseSpaceBar()
{
	return ReleaseStepKey(EKeys::SpaceBar);
}

bool UKestraneShotSubsystem::PressWKey()
{
	return PressStepKey(EKeys::W);
}

bool UKestraneShotSubsystem::ReleaseShift(bool bShift)
{
	if (bShift)
	{
		InjectKey(EKeys::LeftShift, false);
	}
	return true;
}

bool UKestraneShotSubsystem::TakeStepScreenshot(const FString& Name)
{
	// The request names the file inside Saved/Screenshots, and refuses (with a log line) a name that
	// is absolute or climbs out with "..": a prefix from the command line cannot write elsewhere.
	FScreenshotRequest::RequestScreenshot(Prefix + Name + TEXT(".png"), true, false);
	return true;
}
