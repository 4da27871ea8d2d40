// The input test's script: the example game played through its keys, a check after each action.

#include "KestraneShotSubsystem.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Networks/KestraneNetwork.h"

namespace
{
	/** Rerolls in the stability series without "KestraneRerolls=". */
	constexpr int32 DefaultRerollCount = 16;
}

// Only queues the steps; keys are pressed and checks run later, in this order. Values shared
// between steps therefore live in shared pointers captured by value, since locals are gone by
// then. Many steps rely on the state left by earlier ones, so moving one can break those after it.
void UKestraneShotSubsystem::BuildInputSteps()
{
	UWorld* const World = GetInputWorld();
	// Decided once for the whole run. It chooses the branches here, and the later checks
	// PutBackOnNetwork and CheckLeavesCar read it as well.
	bHasNetwork = FindNetwork(World) != nullptr;
	const FString MapName = GetInputMapName(World);
	int32 RerollCount = DefaultRerollCount;
	// Leaves the default in place when the option is not on the command line.
	FParse::Value(FCommandLine::Get(), TEXT("KestraneRerolls="), RerollCount);

	// Start.
	AddWait(5.0f);
	AddStep([this, MapName](float) { return CheckPawnUnderControl(MapName); });
	if (bHasNetwork)
	{
		AddOnGroundCheck(TEXT("starts standing on the network"));
	}
	AddScreenshot(TEXT("start"));

	// Walking, looking and jumping.
	AddWalkCheck(TEXT("W walks forward"), EKeys::W, FVector(1.0f, 0.0f, 0.0f));
	AddWalkCheck(TEXT("S walks back"), EKeys::S, FVector(-1.0f, 0.0f, 0.0f));
	AddWalkCheck(TEXT("A walks left"), EKeys::A, FVector(0.0f, -1.0f, 0.0f));
	AddWalkCheck(TEXT("D walks right"), EKeys::D, FVector(0.0f, 1.0f, 0.0f));
	// Used twice in turn: first for the yaw of the mouse turn, then for the height of the jump.
	// The two pairs of steps must not overlap.
	const TSharedPtr<float> LookValue = MakeShared<float>(0.0f);
	AddStep([this, LookValue](float) { return BeginMouseTurn(LookValue); });
	AddWait(0.3f);
	AddStep([this, LookValue](float) { return CheckMouseTurn(LookValue); });
	AddStep([this, LookValue](float) { return BeginJump(LookValue); });
	AddWait(0.25f);
	AddStep([this, LookValue](float) { return CheckJump(LookValue); });
	// Time to land, so that the next part does not begin in mid-air.
	AddWait(1.2f);

	if (!bHasNetwork)
	{
		AddKeyPress(EKeys::R);
		AddWait(0.3f);
		AddStep([this](float) { return CheckHandLaidMessage(); });
		AddScreenshot(TEXT("handlaid_r"));
		AddKeyPress(EKeys::F);
		AddWait(0.6f);
		AddStep([this](float) { return CheckFlies(); });
		// F toggles, so this second press ends the flight, and the wait lets the visitor come down
		// again.
		AddKeyPress(EKeys::F);
		AddWait(2.0f);
	}
	else
	{
		// New networks.
		AddStep([this](float) { return StorePreviousFingerprint(); });
		AddRerollCheck(TEXT("R makes a new network"), false);
		AddOnGroundCheck(TEXT("still on the ground after R"));
		AddScreenshot(TEXT("after_r"));
		AddRerollCheck(TEXT("R again makes another"), false);
		// Has to follow the two rerolls directly: it expects the network that the second R
		// replaced.
		AddRerollCheck(TEXT("Shift+R brings the previous seed back, identical"), true);
		AddOnGroundCheck(TEXT("on the ground after Shift+R"));

		// The reroll series.
		const TSharedPtr<FKestraneRerollBaseline> Baseline = MakeShared<FKestraneRerollBaseline>();
		// The rerolls above left garbage. Collecting it first, and waiting for that to happen,
		// gives the baseline clean counts.
		AddStep([this](float) { return ForceFullGarbageCollection(); });
		AddWait(0.6f);
		AddStep([this, Baseline](float) { return TakeRerollBaseline(Baseline); });
		for (int32 Reroll = 0; Reroll < RerollCount; ++Reroll)
		{
			// Splits the series for the memory figures: with 16 rerolls this comes before the
			// ninth, leaving 8 on each side. Collecting first makes the reading comparable with
			// the baseline.
			if (Reroll == RerollCount / 2)
			{
				AddStep([this](float) { return ForceFullGarbageCollection(); });
				AddWait(0.6f);
				AddStep([this, Baseline](float) { return RecordMidMemory(Baseline); });
			}
			AddStep([this, Baseline](float) { return MeasureWorkload(Baseline); });
			AddWait(0.05f);
			// Must come after the wait and right before R, so that the sample holds only frames of
			// this reroll and not the one the workload blocked.
			AddStep([this](float) { return ResetWorstDelta(); });
			AddKeyPress(EKeys::R);
			AddWait(1.0f);
			AddStep([this, Baseline](float) { return RecordRerollSample(Baseline); });
		}
		// Also regenerates the baseline network, so the collection and the waits below have to
		// stay between it and CheckRerollRestore.
		AddStep([this, Baseline](float) { return CheckRerollTiming(Baseline); });
		AddWait(0.4f);
		AddStep([this](float) { return ForceFullGarbageCollection(); });
		AddWait(0.6f);
		AddStep([this, Baseline](float) { return CheckRerollRestore(Baseline); });
		AddWait(1.0f);
		AddOnGroundCheck(TEXT("on the ground after 16 rerolls"));

		// Jumping and flying.
		AddStep([this](float) { return PressSpaceBar(); });
		// Short on purpose: R has to arrive while the visitor is still off the ground.
		AddWait(0.15f);
		AddStep([this](float) { return ReleaseSpaceBar(); });
		AddKeyPress(EKeys::R);
		AddWait(2.0f);
		AddOnGroundCheck(TEXT("R while jumping lands on the new network"));
		AddKeyPress(EKeys::F);
		AddStep([this](float) { return PressSpaceBar(); });
		AddWait(0.6f);
		AddStep([this](float) { return ReleaseSpaceBar(); });
		AddKeyPress(EKeys::R);
		AddWait(1.2f);
		AddStep([this](float) { return CheckRerollWhileFlying(); });
		// Ends the flight begun by the F press above. The long wait gives time to fall before R is
		// pressed again.
		AddKeyPress(EKeys::F);
		AddWait(3.0f);
		AddKeyPress(EKeys::R);
		AddWait(2.0f);
		AddOnGroundCheck(TEXT("after flying, R puts the visitor on a road"));

		// A bridge.
		const TSharedPtr<bool> bBridgeFound = MakeShared<bool>(false);
		AddStep([this, bBridgeFound](float) { return FindBridgeStart(bBridgeFound); });
		AddWait(1.2f);
		AddKeyPress(EKeys::R);
		AddWait(2.0f);
		// Placed before the ground check so that a skip is noted first. The check below still runs
		// without a bridge, as R was pressed in any case.
		AddStep([this, bBridgeFound](float) { return ReportNoBridge(bBridgeFound); });
		AddOnGroundCheck(TEXT("R from a bridge lands on the new network"));
	}

	// A showcase and the car.
	AddKeyPress(EKeys::One);
	AddWait(0.6f);
	AddStep([this](float) { return CheckShowcaseJump(); });
	// The showcase point can be far from a car or road, so the visitor is brought back before E is
	// pressed.
	AddStep([this](float) { return PutBackOnNetwork(); });
	AddWait(1.0f);
	AddKeyPress(EKeys::E);
	AddWait(0.5f);
	AddStep([this](float) { return CheckEntersCar(); });
	const TSharedPtr<FVector> CarValue = MakeShared<FVector>(FVector::ZeroVector);
	// W stays down from here to CheckCarDrives, which is why the screenshot between them shows the
	// car in motion.
	AddStep([this, CarValue](float) { return BeginCarDrive(CarValue); });
	AddWait(2.2f);
	AddScreenshot(TEXT("car_driving"));
	AddStep([this, CarValue](float) { return CheckCarDrives(CarValue); });
	// The signs match the yaw: turning right increases it, turning left decreases it.
	AddCarSteerCheck(TEXT("car: D steers right"), EKeys::D, 1.0f);
	AddCarSteerCheck(TEXT("car: A steers left"), EKeys::A, -1.0f);
	// The steering checks may have left the car off the road. T brings it back, and W then builds
	// up speed that the brakes can take off; BeginCarBrake releases W.
	AddKeyPress(EKeys::T);
	AddWait(0.3f);
	AddStep([this](float) { return PressWKey(); });
	AddWait(1.3f);
	AddStep([this, CarValue](float) { return BeginCarBrake(CarValue); });
	AddWait(0.5f);
	AddStep([this, CarValue](float) { return CheckCarBrakes(CarValue); });

	// The car and R.
	if (bHasNetwork)
	{
		// Several R presses since the last CheckReroll were not recorded, so LastFingerprint is
		// out of date and must be taken again right before this one.
		AddStep([this](float) { return StoreLastFingerprint(); });
		AddKeyPress(EKeys::R);
		AddWait(1.5f);
		AddStep([this](float) { return CheckCarReroll(); });
		AddScreenshot(TEXT("car_after_r"));
	}
	else
	{
		AddKeyPress(EKeys::R);
		AddWait(0.3f);
		AddStep([this](float) { return CheckCarHandLaidMessage(); });
	}

	// Leaving the car.
	AddKeyPress(EKeys::T);
	AddWait(0.8f);
	AddStep([this](float) { return CheckCarResetToRoad(); });
	AddKeyPress(EKeys::E);
	AddWait(1.5f);
	// This also judges the tutorial flags, so the actions that set the required ones have to be
	// queued above this line.
	AddStep([this](float) { return CheckLeavesCar(); });

	// Surface, rain and the next map.
	const TSharedPtr<FString> SurfaceName = MakeShared<FString>();
	// The name must be read before G is pressed, as CheckNextSurface compares the two.
	AddStep([this, SurfaceName](float) { return RecordSurfaceName(SurfaceName); });
	AddKeyPress(EKeys::G);
	AddWait(0.5f);
	AddStep([this, SurfaceName](float) { return CheckNextSurface(SurfaceName); });
	AddScreenshot(TEXT("surface_changed"));
	AddKeyPress(EKeys::P);
	AddWait(2.5f);
	const TSharedPtr<float> Wetness = MakeShared<float>(0.0f);
	AddStep([this, Wetness](float) { return CheckRainStarts(Wetness); });
	AddScreenshot(TEXT("rain"));
	AddKeyPress(EKeys::P);
	AddWait(2.0f);
	AddStep([this, Wetness](float) { return CheckRoadsDryAndMaterials(Wetness); });
	const FString StartMapName = MapName;
	AddKeyPress(EKeys::M);
	// Comes last because M leaves the world that the other steps act on. It is also the one step
	// that uses its running time, to give up when no map opens.
	AddStep([this, StartMapName](float InStepTime) { return CheckNextMap(InStepTime, StartMapName); });
}
