/*
 * Drives the input test runner inside a simulated game, frame by frame, and inspects its steps,
 * report lines and exit request. A test starts the game with command line switches, optionally
 * with a player, and then either watches the runner's own script or replaces it with steps of its
 * own. The runner moves through its step list by index and by the time spent in the current step,
 * and adds a verdict line when the list is done. Other tests call the runner's measuring and
 * checking methods directly and read the line they report.
 */
#include "CoreMinimal.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/HUD.h"
#include "HAL/PlatformMisc.h"
#include "KestraneShotSubsystem.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ShotGameWorld.h"
#include "UnrealClient.h"

#include <gtest/gtest.h>

namespace
{
	/** The demo game with the input test mode's switches; a test asks for a player when it needs one. */
	class KestraneShotInputTestTest : public FShotGameWorld
	{
	protected:
		KestraneShotInputTestTest()
			: FShotGameWorld(TEXT("InputTest"))
		{
		}

		/** Switches as the program's command line, the game instance, then play, with a player (and the engine's plain HUD unless bExampleHUD) when asked. */
		void StartGame(const TCHAR* Switches, bool bWithPlayer, bool bExampleHUD = false)
		{
			// A fatal failure inside a helper leaves just that helper, so this wrapper is needed
			// to stop here before play starts.
			ASSERT_NO_FATAL_FAILURE(StartGameInstance(Switches));
			if (bWithPlayer)
			{
				StartPlay(nullptr, bExampleHUD ? AKestraneExampleHUD::StaticClass() : AHUD::StaticClass());
			}
			else
			{
				World->BeginPlay();
			}
		}

		/** Starts with a player, lets the runner build its script in one frame, then puts the test's own steps in its place. */
		void StartWithOwnSteps(bool bExampleHUD = false)
		{
			StartGame(TEXT("-KestraneInputTest"), true, bExampleHUD);
			// With a pawn present, one frame is enough to build the script.
			RunFrame(0.1f);
			// Proves that the runner has built its script before it is thrown away.
			ASSERT_GT(Shots()->Steps.Num(), 0);
			Shots()->Steps.Empty();
			Shots()->Lines.Empty();
			// The build frame has already given 0.1 s to the first step. Without these resets the
			// test's first step would begin with that time spent.
			Shots()->StepIndex = 0;
			Shots()->StepTime = 0.0f;
		}
	};
}

TEST_F(KestraneShotInputTestTest, TheSwitchesChooseTheMode)
{
	struct FCase
	{
		const TCHAR* Switches;
		bool bTicks;
		const TCHAR* Prefix;
		const TCHAR* ResultPath;
		const TCHAR* NetRole;
		bool bMarketing;
	};
	// A switch needs its dash and its exact name, but not its case: a missing dash or an extra X
	// leaves the runner off the ticker. An unquoted value ends at a comma, so a,b gives a, while
	// quotes keep x y,z whole. Input test mode ignores the net role, and an empty net role still
	// starts the ticker. The prefix stays empty in the plain shots mode but is read in the
	// marketing and input test modes.
	const FCase Cases[] = {
		{TEXT(""), false, TEXT(""), TEXT(""), TEXT(""), false},
		{TEXT("-KestraneInputTest -KestraneNet=server -KestranePrefix=a,b -KestraneResult=r.txt"), true, TEXT("a"), TEXT("r.txt"), TEXT(""), false},
		{TEXT("-kestraneinputtest -KestranePrefix=\"x y,z\""), true, TEXT("x y,z"), TEXT(""), TEXT(""), false},
		{TEXT("KestraneInputTest -KestraneResult=r.txt"), false, TEXT(""), TEXT(""), TEXT(""), false},
		{TEXT("-XKestraneInputTest -KestraneResult=r.txt"), false, TEXT(""), TEXT(""), TEXT(""), false},
		{TEXT("-KestraneShots -KestraneNet=client -KestranePrefix=p"), true, TEXT(""), TEXT(""), TEXT("client"), false},
		{TEXT("-KestraneNet=SERVER"), true, TEXT(""), TEXT(""), TEXT("SERVER"), false},
		{TEXT("-KestraneNet="), true, TEXT(""), TEXT(""), TEXT(""), false},
		{TEXT("-KestraneMarketing -KestranePrefix=m"), true, TEXT("m"), TEXT(""), TEXT(""), true},
		{TEXT("-KestraneMarketing -KestraneInputTest -KestraneResult=r.txt"), true, TEXT(""), TEXT("r.txt"), TEXT(""), true},
	};
	for (const FCase& Case : Cases)
	{
		StartGame(Case.Switches, false);
		const UKestraneShotSubsystem* const Subsystem = Shots();
		ASSERT_NE(Subsystem, nullptr);
		// A valid handle means that the runner has joined the ticker.
		EXPECT_EQ(Subsystem->TickerHandle.IsValid(), Case.bTicks) << TCHAR_TO_UTF8(Case.Switches);
		EXPECT_EQ(Subsystem->Prefix, FString(Case.Prefix)) << TCHAR_TO_UTF8(Case.Switches);
		EXPECT_EQ(Subsystem->ResultPath, FString(Case.ResultPath)) << TCHAR_TO_UTF8(Case.Switches);
		EXPECT_EQ(Subsystem->NetRole, FString(Case.NetRole)) << TCHAR_TO_UTF8(Case.Switches);
		EXPECT_EQ(Subsystem->bMarketing, Case.bMarketing) << TCHAR_TO_UTF8(Case.Switches);
		// Switches are read when a game instance starts, so the next row needs a new one.
		EndGameInstance();
	}
}

TEST_F(KestraneShotInputTestTest, AMapWithoutAPawnEndsAfter120SecondsWithTwoLines)
{
	// The path is built from this source file's folder and made absolute before use, so it does
	// not depend on the working directory.
	const FString Report = FPaths::Combine(FPaths::GetPath(FString(__FILE__)), TEXT("../../Build/InputTestTimeout.txt"));
	StartGame(*(TEXT("-KestraneInputTest -KestraneResult=") + FPaths::ConvertRelativePathToFull(Report)), false);
	int32 Frames = 0;
	::testing::internal::CaptureStdout();
	// The frame limit ends the loop after 500 simulated seconds should the runner never ask to
	// exit.
	while (!IsEngineExitRequested() && Frames < 1000)
	{
		// Half a second is exact in binary, so 240 frames add up to exactly 120 s and the frame
		// count below can be compared exactly.
		RunFrame(0.5f);
		++Frames;
	}
	EXPECT_EQ(::testing::internal::GetCapturedStdout(), "FAIL  the map starts  no pawn after 120 s\nKESTRANE_INPUT_RESULT=FAIL passed=0 failed=1\n") << "the verdict is seen without a report file too";
	// 120 s is still waited out; the next frame gives up.
	EXPECT_EQ(Frames, 241);
	EXPECT_EQ(Shots()->Lines, TArray<FString>({TEXT("FAIL  the map starts  no pawn after 120 s"), TEXT("KESTRANE_INPUT_RESULT=FAIL passed=0 failed=1")}));
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 1);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::ConvertRelativePathToFull(Report)));
	// The report file ends its lines with CR LF, while the captured console text has LF alone.
	EXPECT_EQ(Text, FString(TEXT("FAIL  the map starts  no pawn after 120 s\r\nKESTRANE_INPUT_RESULT=FAIL passed=0 failed=1\r\n")));
	RunFrame(0.5f);
	EXPECT_EQ(Shots()->Lines.Num(), 2) << "the runner has left the ticker";
}

TEST_F(KestraneShotInputTestTest, TheScriptStartsInTheFrameThePawnIsThere)
{
	StartGame(TEXT("-KestraneInputTest"), true);
	RunFrame(0.1f);
	ASSERT_GT(Shots()->Steps.Num(), 0);
	EXPECT_EQ(Shots()->StepIndex, 0) << "the first step is a 5 s wait";
	// Building the script and running its first step happen in the same frame.
	EXPECT_FLOAT_EQ(Shots()->StepTime, 0.1f) << "it has had the build frame's time";
	EXPECT_TRUE(Shots()->bHasNetwork == false) << "no network actor: the hand-laid script";
}

TEST_F(KestraneShotInputTestTest, OneStepFinishesAFrameAndAWaitEndsWhenItsTimeIsReached)
{
	StartWithOwnSteps();
	// The steps hold a reference to this array, so it must outlive the frames run below.
	TArray<float> Calls;
	UKestraneShotSubsystem* const Subsystem = Shots();
	Subsystem->AddStep([&Calls](float StepTime) { Calls.Add(StepTime); return true; });
	// The wait sees 0.1, 0.2 and 0.3 s in frames 2 to 4 and ends at 0.3, the first time not below
	// 0.25.
	Subsystem->AddWait(0.25f);
	Subsystem->AddStep([&Calls, Subsystem](float StepTime) { Calls.Add(StepTime); Subsystem->Report(TEXT("done"), true, FString()); return true; });

	const float Frame = 0.1f;
	RunFrame(Frame);
	EXPECT_EQ(Subsystem->StepIndex, 1);
	RunFrame(Frame);
	RunFrame(Frame);
	EXPECT_EQ(Subsystem->StepIndex, 1) << "0.2 s of a 0.25 s wait";
	RunFrame(Frame);
	EXPECT_EQ(Subsystem->StepIndex, 2);
	RunFrame(Frame);
	// Both steps see one frame's time: the clock starts again with each step, and the wait's 0.3 s
	// is not carried over.
	EXPECT_EQ(Calls, TArray<float>({Frame, Frame}));
	EXPECT_FALSE(IsEngineExitRequested()) << "the end is noticed in the frame after the last step";
	RunFrame(Frame);
	EXPECT_TRUE(IsEngineExitRequested());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);
	EXPECT_EQ(Subsystem->Lines, TArray<FString>({TEXT("PASS  done  "), TEXT("KESTRANE_INPUT_RESULT=PASS passed=1 failed=0")}));
}

TEST_F(KestraneShotInputTestTest, AKeyPressHoldsTheKeyUntilTheFrameAfterItsWait)
{
	StartWithOwnSteps();
	// This queues a press, a wait and a release. One step finishes a frame, so the release cannot
	// share the frame in which the wait ends.
	Shots()->AddKeyPress(EKeys::W);
	TArray<bool> Down;
	for (int32 Frame = 0; Frame < 6; ++Frame)
	{
		RunFrame(0.04f);
		Down.Add(Player->IsInputKeyDown(EKeys::W));
	}
	// Pressed in frame 1; the 0.1 s wait ends in frame 4 (0.12 s); released in frame 5.
	EXPECT_EQ(Down, TArray<bool>({true, true, true, true, false, false}));
}

TEST_F(KestraneShotInputTestTest, AScreenshotPrefixCannotLeaveTheScreenshotFolder)
{
	StartWithOwnSteps();
	UKestraneShotSubsystem* const Subsystem = Shots();
	// One prefix climbs out directly, one is absolute, and one enters a folder before climbing out
	// past it. The permitted prefix is tried last, because its pending request would make these
	// checks fail.
	for (const TCHAR* Prefix : {TEXT("../outside_"), TEXT("/tmp/outside_"), TEXT("run/../../outside_")})
	{
		Subsystem->Prefix = Prefix;
		Subsystem->TakeStepScreenshot(TEXT("start"));
		EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested()) << TCHAR_TO_UTF8(Prefix);
	}
	Subsystem->Prefix = TEXT("run1/");
	Subsystem->TakeStepScreenshot(TEXT("start"));
	ASSERT_TRUE(FScreenshotRequest::IsScreenshotRequested());
	EXPECT_EQ(FScreenshotRequest::GetFilename(), (FPaths::ScreenShotDir() + TEXT("run1/start.png")));
	EXPECT_TRUE(FScreenshotRequest::ShouldShowUI());
}

TEST_F(KestraneShotInputTestTest, GroundClearanceIsMeasuredDownToTheFirstHit)
{
	AActor* const Above = Spawn<AActor>();
	// A plain actor has no root component and could not be moved without one. A bare scene
	// component has no collision, so the downward trace cannot hit the actor itself.
	USceneComponent* const Root = NewObject<USceneComponent>(Above);
	Above->SetRootComponent(Root);
	Root->RegisterComponent();
	Above->SetActorLocation(FVector(0.0f, 0.0f, FloorZ + 120.0f));
	EXPECT_NEAR(UKestraneShotSubsystem::MeasureGroundClearance(Above), 120.0f, 0.01f);
	Above->SetActorLocation(FVector(0.0f, 0.0f, FloorZ - 10.0f));
	EXPECT_NEAR(UKestraneShotSubsystem::MeasureGroundClearance(Above), -10.0f, 0.01f) << "up to 20 cm below the floor still finds it";
	// 500 m to the side there is no floor; -1 is the value for no hit, returned exactly.
	Above->SetActorLocation(FVector(50000.0f, 0.0f, FloorZ + 120.0f));
	EXPECT_EQ(UKestraneShotSubsystem::MeasureGroundClearance(Above), -1.0f) << "nothing below";
	EXPECT_EQ(UKestraneShotSubsystem::MeasureGroundClearance(nullptr), -1.0f);
}

TEST_F(KestraneShotInputTestTest, CountsSeeLiveActorsAndObjectsOnly)
{
	// The world already holds actors, so the test compares with counts taken beforehand.
	const int32 Actors = UKestraneShotSubsystem::CountActors(World);
	const int32 Objects = UKestraneShotSubsystem::CountObjects();
	AActor* const Extra = Spawn<AActor>();
	EXPECT_EQ(UKestraneShotSubsystem::CountActors(World), Actors + 1);
	// An actor may bring further objects with it, so the test asks for growth and not for exactly
	// one more.
	EXPECT_GT(UKestraneShotSubsystem::CountObjects(), Objects);
	Extra->Destroy();
	EXPECT_EQ(UKestraneShotSubsystem::CountActors(World), Actors) << "an actor being destroyed is not counted";
	CollectGarbage();
	EXPECT_EQ(UKestraneShotSubsystem::CountObjects(), Objects) << "the destroyed actor is collected";
	EXPECT_EQ(UKestraneShotSubsystem::CountActors(nullptr), 0);
}

TEST_F(KestraneShotInputTestTest, TheShowcaseCheckWantsTheFirstShowcasesOwnBanner)
{
	// The second showcase is spawned first, so spawn order and Order disagree, and a jump that
	// went by spawn order would be noticed.
	AKestraneExampleShowcase* const Second = Spawn<AKestraneExampleShowcase>(FVector(3000.0f, 0.0f, FloorZ + 200.0f));
	Second->Order = 2;
	Second->Title = FText::FromString(TEXT("Second"));
	AKestraneExampleShowcase* const First = Spawn<AKestraneExampleShowcase>(FVector(-3000.0f, 0.0f, FloorZ + 200.0f));
	First->Order = 1;
	First->Title = FText::FromString(TEXT("First"));
	StartWithOwnSteps(true);
	AKestraneExampleHUD* const HUD = Cast<AKestraneExampleHUD>(Player->GetHUD());
	AKestraneExampleCharacter* const Character = Player->GetPawn<AKestraneExampleCharacter>();
	ASSERT_NE(HUD, nullptr);
	ASSERT_NE(Character, nullptr);
	UKestraneShotSubsystem* const Subsystem = Shots();

	// The banner of an earlier key is still up when One does nothing.
	HUD->ShowMessage(FText::FromString(TEXT("New road network")), FText::GetEmpty());
	Subsystem->CheckShowcaseJump();
	// Index 1 is the showcase with Order 2: a real jump, but to the wrong banner, so the check
	// must still fail.
	Character->JumpToShowcase(1);
	Subsystem->CheckShowcaseJump();
	Character->JumpToShowcase(0);
	Subsystem->CheckShowcaseJump();
	EXPECT_EQ(Subsystem->Lines, TArray<FString>({TEXT("FAIL  1 jumps to a showcase point  New road network"), TEXT("FAIL  1 jumps to a showcase point  Second"), TEXT("PASS  1 jumps to a showcase point  First")}));
}

TEST_F(KestraneShotInputTestTest, TooFewRerollsFailTheTimingCheckWithoutReadingAnEmptyHalf)
{
	StartWithOwnSteps();
	for (const TArray<float>& Samples : {TArray<float>(), TArray<float>({2.0f})})
	{
		const TSharedPtr<FKestraneRerollBaseline> Baseline = MakeShared<FKestraneRerollBaseline>();
		Baseline->FrameSamples = Samples;
		Shots()->CheckRerollTiming(Baseline);
		EXPECT_EQ(Shots()->Lines.Last(), FString::Printf(TEXT("FAIL  16 rerolls do not get slower  too few rerolls to compare two halves: %d"), Samples.Num()));
	}
	const TSharedPtr<FKestraneRerollBaseline> Baseline = MakeShared<FKestraneRerollBaseline>();
	// Two samples make halves of one, so the medians are the samples themselves. A last half 1.4
	// times the first passes, and 1.5 times fails. The words "first eight" are fixed text and do
	// not follow the number of samples.
	Baseline->FrameSamples = {1.0f, 1.4f};
	Shots()->CheckRerollTiming(Baseline);
	EXPECT_EQ(Shots()->Lines.Last(), FString(TEXT("PASS  16 rerolls do not get slower  worst frame relative to a fixed workload: first eight 1.0, last eight 1.4")));
	Baseline->FrameSamples = {1.0f, 1.5f};
	Shots()->CheckRerollTiming(Baseline);
	EXPECT_EQ(Shots()->Lines.Last(), FString(TEXT("FAIL  16 rerolls do not get slower  worst frame relative to a fixed workload: first eight 1.0, last eight 1.5")));
}
