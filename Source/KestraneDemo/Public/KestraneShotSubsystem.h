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
