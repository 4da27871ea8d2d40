#pragma once

// The demo's test and screenshot harness: idle unless the process was started with one of its
// switches, then one of three modes ticks once per engine frame on the core ticker:
//   -KestraneInputTest [-KestranePrefix=P] [-KestraneResult=File]   scripted input test and report
//   -KestraneNet=server|client                                      two-process network run
//   -KestraneShots | -KestraneMarketing [-KestranePrefix=P]          screenshot views or tour
// The first that matches wins, in that order.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "InputCoreTypes.h"
#include "KestraneRerollBaseline.h"
#include "KestraneWalkState.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "KestraneShotSubsystem.generated.h"

class AActor;
class APawn;
class APlayerController;
class UWorld;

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
	//   -KestraneInputTest [-KestranePrefix=P] [-KestraneResult=File] [-KestraneRerolls=N]
	// Waits for a begun world with a controlled pawn (120 s at most), builds the script, runs one
	// step a frame, then writes the report ("PASS|FAIL  check  detail" lines and the summary
	// "KESTRANE_INPUT_RESULT=..."), prints it, saves it to File (CR LF) and quits, with status 1
	// unless the verdict is PASS. Screenshots go to Saved/Screenshots/<P><name>.png.

	/** Appends the script to Steps: the network-map variant when the world has a network, else the hand-laid one. */
	void BuildInputSteps();
	void AddStep(FStep Step);
	/** A step that finishes in the first frame whose step time reaches Seconds. */
	void AddWait(float Seconds);
	/** Press, 0.1 s, release. */
	void AddKeyPress(const FKey& Key);
	/** The screenshot request, then 0.4 s for the engine to write it. */
	void AddScreenshot(const FString& Name);
	void AddOnGroundCheck(const FString& CheckName);
	/** BeginWalk, 0.9 s with Key held, CheckWalk, 0.3 s. Direction is relative to the view: forward X, right Y. */
	void AddWalkCheck(const FString& CheckName, const FKey& Key, const FVector& Direction);
	/** A new network (the previous seed's with Shift) and its check. */
	void AddRerollCheck(const FString& CheckName, bool bShift);
	/** Back on the road, 1.3 s of W, then Key steering for 0.35 s: the yaw must turn by Sign. */
	void AddCarSteerCheck(const FString& CheckName, const FKey& Key, float Sign);
	/** One check line, counted in Passed or Failed. */
	void Report(const FString& CheckName, bool bPass, const FString& Detail);
	/** The summary line, the report out (standard output, ResultPath) and the request to quit. */
	void FinishInputTest();

	/** Height of Actor above the first visibility hit below it (20 cm above it to 200 m below), cm; -1 without an actor or a hit. */
	static float MeasureGroundClearance(const AActor* Actor);
	/** Actors of the world's active levels that are not being destroyed. */
	static int32 CountActors(const UWorld* World);
	/** Live objects, class default objects excluded. */
	static int32 CountObjects();
	/** The world's map name without the streaming-level prefix; empty without a world. */
	static FString GetInputMapName(const UWorld* World);

	// Runner steps.
	bool PressStepKey(const FKey& Key);
	bool ReleaseStepKey(const FKey& Key);
	bool PressSpaceBar();
	bool ReleaseSpaceBar();
	bool PressWKey();
	bool ReleaseShift(bool bShift);
	bool TakeStepScreenshot(const FString& Name);

	// Checks on foot and on the map.
	bool BeginWalk(const FKey& Key, const TSharedPtr<FKestraneWalkState>& State, const FVector& Direction);
	bool CheckWalk(const FKey& Key, const TSharedPtr<FKestraneWalkState>& State, const FString& CheckName);
	bool BeginMouseTurn(const TSharedPtr<float>& LookValue);
	bool CheckMouseTurn(const TSharedPtr<float>& LookValue);
	bool BeginJump(const TSharedPtr<float>& LookValue);
	bool CheckJump(const TSharedPtr<float>& LookValue);
	bool CheckOnGround(const FString& CheckName);
	bool CheckPawnUnderControl(const FString& MapName);
	bool CheckFlies();
	bool CheckHandLaidMessage();
	bool CheckShowcaseJump();
	bool PutBackOnNetwork();
	bool RecordSurfaceName(const TSharedPtr<FString>& SurfaceName);
	bool CheckNextSurface(const TSharedPtr<FString>& SurfaceName);
	bool CheckRainStarts(const TSharedPtr<float>& Wetness);
	bool CheckRoadsDryAndMaterials(const TSharedPtr<float>& Wetness);
	/** Not finished until the map has changed from StartMapName or StepTime passed 25 s. */
	bool CheckNextMap(float InStepTime, const FString& StartMapName);

	// Checks in the car and the bridge search.
	bool CheckEntersCar();
	bool BeginCarDrive(const TSharedPtr<FVector>& CarValue);
	bool CheckCarDrives(const TSharedPtr<FVector>& CarValue);
	bool BeginCarSteer(const TSharedPtr<FVector>& CarValue, const FKey& Key);
	bool CheckCarSteer(const TSharedPtr<FVector>& CarValue, const FKey& Key, const FString& CheckName, float Sign);
	bool BeginCarBrake(const TSharedPtr<FVector>& CarValue);
	bool CheckCarBrakes(const TSharedPtr<FVector>& CarValue);
	bool CheckCarReroll();
	bool CheckCarHandLaidMessage();
	bool CheckCarResetToRoad();
	bool CheckLeavesCar();
	/** Puts the visitor on the first bridge of the world's roads, regenerating the networks (seeds 1000, 1037, ...) up to eleven times to find one. */
	bool FindBridgeStart(const TSharedPtr<bool>& bBridgeFound);
	bool ReportNoBridge(const TSharedPtr<bool>& bBridgeFound);

	// Reroll checks.
	bool BeginReroll(bool bShift, const TSharedPtr<FString>& FingerprintBefore);
	bool CheckReroll(const FString& CheckName, bool bShift, const TSharedPtr<FString>& FingerprintBefore);
	bool CheckRerollWhileFlying();
	bool StorePreviousFingerprint();
	bool StoreLastFingerprint();
	bool ForceFullGarbageCollection();
	bool TakeRerollBaseline(const TSharedPtr<FKestraneRerollBaseline>& Baseline);
	bool RecordMidMemory(const TSharedPtr<FKestraneRerollBaseline>& Baseline);
	bool MeasureWorkload(const TSharedPtr<FKestraneRerollBaseline>& Baseline);
	bool ResetWorstDelta();
	bool RecordRerollSample(const TSharedPtr<FKestraneRerollBaseline>& Baseline);
	bool CheckRerollTiming(const TSharedPtr<FKestraneRerollBaseline>& Baseline);
	bool CheckRerollRestore(const TSharedPtr<FKestraneRerollBaseline>& Baseline);

	/** The game instance's world, its first local player controller and that controller's pawn; null when missing. */
	UWorld* GetInputWorld() const;
	APlayerController* GetInputController() const;
	APawn* GetInputPawn() const;
	/** The title of the banner the example HUD shows now; empty without one. */
	FString GetMessageTitle() const;
	/** Injects a key event into the first local player controller; nothing without one. */
	void InjectKey(const FKey& Key, bool bPressed);

	// Network run.

	/** The seed the server gives every network before the client asks for a new one. */
	static constexpr int32 NetSeed = 4242;
	/** TotalTime at which this process, as a client, first saw roads (of the seeded network, when there is one); below 0 until then. One for the whole process. */
	static float FirstRoadsTime;

	/** What the network run last reported, so each change is reported once. */
	struct FNetSeen
	{
		bool bConnected = false;
		int32 Players = -1;
		int32 Seed = -1;
		int32 Roads = -1;
	};
	FNetSeen NetSeen;

	/** The server's seeding: every network of World takes NetSeed and generates. */
	void SeedNetHarnessNetworks(UWorld* World);
	/** Logs the link, the players (server), the first network's seed and the roads whenever one of them changed. */
	void ReportNetHarness(UWorld* World, bool bServer);
	/** Presses (amount 1) or releases (0) R on the first local player controller; false when there is none. */
	bool InjectNetKey(bool bPressed);
	/** Logs the last state and asks the engine to quit; false, for the tick to return. */
	bool QuitNetHarness(UWorld* World, const TCHAR* Why);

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
