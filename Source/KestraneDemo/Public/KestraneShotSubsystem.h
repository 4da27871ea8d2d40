#pragma once

// The demo's test and screenshot harness: idle unless the process was started with one of its
// switches, then one of three modes ticks once per engine frame on the core ticker:
//   -KestraneInputTest [-KestranePrefix=P] [-KestraneResult=File]   scripted input test and report
//   -KestraneNet=server|client                                      two-process network run
//   -KestraneShots | -KestraneMarketing [-KestranePrefix=P]          screenshot views or tour
// The first that matches wins, in that order.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Templates/Function.h"
#include "KestraneShotSubsystem.generated.h"

class APlayerController;

UCLASS()
class KESTRANEDEMO_API UKestraneShotSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** One step of the input test: given the seconds spent in it so far, true once it is finished. */
	using FStep = TFunction<bool(float)>;

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	/** The mode ticks: each adds the delta to TotalTime; false once the mode has asked to quit. */
	bool TickInputTest(float DeltaTime);
	bool TickNetHarness(float DeltaTime);
	bool TickShots(float DeltaTime);

	// Input test (runner, script, checks).

	// Network run.

	// Screenshot views and tour.
	//   -KestraneViews="x,y,z,tx,ty,tz[,fov];..."   camera at (x, y, z) looking at (tx, ty, tz), cm,
	//                                               fov in degrees (90); "+N" for z or tz is N cm
	//                                               above the ground there; one view_NN.png each
	//   without it                                   every showcase in order (<Map>_NN.png), then a
	//                                               drive from the player start (<Map>_drive.png)
	// -KestraneMarketing: the same with the HUD and its help hidden and no UI in the screenshots.

	/** A view's height field: the number, or for "+N" N cm above the first visibility hit straight down through (X, Y) (N alone without a hit). */
	float ParseViewHeight(const FString& Field, float X, float Y) const;
	/** One phase tick of each shot mode, once the game has started; false once it has asked to quit. */
	bool TickShotViews(const FString& Views, APlayerController* Controller);
	bool TickShotTour(APlayerController* Controller);


	TArray<FStep> Steps;
	TArray<FString> Lines;
	FString ResultPath;
	FString PreviousFingerprint;
	FString LastFingerprint;
	int32 Passed = 0;
	int32 Failed = 0;
	float WorstDelta = 0.0f;
	bool bHasNetwork = true;
	bool bNetKeyHeld = false;
	bool bNetKeyReleased = false;
	float NetPressTime = 0.0f;
	FString NetRole;
	bool bNetSeeded = false;
	bool bNetPressIssued = false;
	FDelegateHandle TickerHandle;
	float TotalTime = 0.0f;
	float StepTime = 0.0f;
	int32 StepIndex = 0;
	bool bMarketing = false;
	bool bShotsStarted = false;
	FString Prefix;
};
