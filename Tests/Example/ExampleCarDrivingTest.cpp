#include "Example/KestraneExampleCar.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "ExampleCarTestWorld.h"
#include "GameFramework/SpringArmComponent.h"
#include "Networks/KestraneNetwork.h"

namespace
{
	constexpr float KmhToCms = 27.7778f;
}

// The player drives a car on a 10000 cm road along +X through the origin (the right-hand lane at Y 150).
class ExampleCarDrivingTest : public FExampleCarWorld
{
protected:
	void SetUp() override
	{
		FExampleCarWorld::SetUp();
		ASSERT_NE(StartPlay(), nullptr);
		Road = SpawnRoad(FVector(-5000.0f, 0.0f, 0.0f), 10000.0f);
		Car = Character->DriveNearestCar();
		ASSERT_NE(Car, nullptr);
		ASSERT_EQ(PlayerCar(), Car);
	}

	/**
	 * Runs Frames frames of DeltaSeconds, each from Home (heading +X), so
	 * it can drive as long as a test needs without leaving the ground under Home. The game time
	 * at which the car first reached ReachKmh, or -1.
	 */
	float DriveInPlace(const FVector& Home, int32 Frames, float DeltaSeconds = Frame, float ReachKmh = 1e9f)
	{
		float Reached = -1.0f;
		for (int32 Index = 0; Index < Frames; ++Index)
		{
			Car->SetActorLocationAndRotation(Home, FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
			World->Tick(DeltaSeconds);
			if (Reached < 0.0f && Car->GetSpeedKmh() >= ReachKmh)
			{
				Reached = static_cast<float>(Index + 1) * DeltaSeconds;
			}
		}
		return Reached;
	}

	/** On the right-hand lane, hovering. */
	FVector OnRoad() const { return FVector(0.0f, 150.0f, Road->GetSurfaceLocation(5000.0f, 150.0f).Z + HoverZ); }
	/** On the floor, 100 m beside the road. */
	static FVector OffRoad() { return FVector(0.0f, 10000.0f, HoverZ); }

	AKestraneRoad* Road = nullptr;
	AKestraneExampleCar* Car = nullptr;
};

TEST_F(ExampleCarDrivingTest, TheCarIsASweptBoxWithAMeshABoomAndACamera)
{
	ASSERT_EQ(Car->GetRootComponent(), Car->Box);
	EXPECT_EQ(Car->Box->GetName(), TEXT("Box"));
	EXPECT_EQ(Car->Box->GetUnscaledBoxExtent(), FVector(210.0f, 88.0f, 45.0f));
	EXPECT_EQ(Car->Box->GetCollisionProfileName(), FName(TEXT("Pawn")));
	EXPECT_EQ(Car->Body->GetAttachParent(), Car->Box);
	EXPECT_EQ(Car->Body->GetRelativeLocation(), FVector(0.0f, 0.0f, -80.0f));
	EXPECT_FALSE(Car->Body->IsCollisionEnabled());
	EXPECT_EQ(Car->Arm->GetAttachParent(), Car->Box);
	EXPECT_NEAR(Car->Arm->TargetArmLength, 820.0f, 1e-4f);
	EXPECT_EQ(Car->Arm->SocketOffset, FVector(0.0f, 0.0f, 160.0f));
	EXPECT_TRUE(Car->Arm->bDoCollisionTest);
	EXPECT_TRUE(Car->Arm->bEnableCameraLag);
	EXPECT_NEAR(Car->Arm->CameraLagSpeed, 7.0f, 1e-6f);
	EXPECT_FALSE(Car->Arm->bInheritPitch);
	EXPECT_TRUE(Car->Arm->bInheritYaw);
	EXPECT_FALSE(Car->Arm->bInheritRoll);
	EXPECT_EQ(Car->Camera->GetAttachParent(), Car->Arm);
	EXPECT_NEAR(Car->Camera->FieldOfView, 85.0f, 1e-4f);
	EXPECT_EQ(Car->AutoPossessAI, EAutoPossessAI::Disabled);
	EXPECT_TRUE(Car->PrimaryActorTick.bCanEverTick);

	const AKestraneExampleCar* const Defaults = GetDefault<AKestraneExampleCar>();
	EXPECT_EQ(Defaults->TopSpeed, 140.0f);
	EXPECT_EQ(Defaults->ZeroToHundred, 6.0f);
	EXPECT_EQ(Defaults->OffRoadSpeed, 0.45f);
	EXPECT_EQ(Defaults->SteerDegreesPerSecond, 75.0f);
	EXPECT_EQ(Defaults->CameraPitch, -12.0f);
	EXPECT_EQ(Defaults->Driver, nullptr);

	// The player sees through the car's camera, behind and above it.
	TickFor(1.0f);
	const FMinimalViewInfo View = Player->GetPlayerViewPoint();
	EXPECT_LT(View.Location.X, Car->GetActorLocation().X - 500.0f);
	EXPECT_GT(View.Location.Z, Car->GetActorLocation().Z + 100.0f);

	// The content's car body: laid on the Body component 80 cm below the centre, its wheels stand on the ground.
	const UStaticMesh* const Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/SM_Example_Car.SM_Example_Car"));
	ASSERT_NE(Mesh, nullptr);
	const FBox Bounds = Mesh->GetBoundingBox();
	EXPECT_NEAR(Bounds.Min.Z, 0.0f, 0.01f);
	EXPECT_NEAR(Bounds.Min.Y, -98.0f, 0.01f);
	EXPECT_NEAR(Bounds.Max.Y, 98.0f, 0.01f);
	EXPECT_LE(Bounds.Max.X, 213.0f);
	EXPECT_GE(Bounds.Min.X, -213.0f);

	Car->Speed = 1000.0f;
	EXPECT_NEAR(Car->GetSpeedKmh(), 35.99997f, 1e-4f);
	Car->Speed = -1000.0f;
	EXPECT_NEAR(Car->GetSpeedKmh(), -35.99997f, 1e-4f);
}

TEST_F(ExampleCarDrivingTest, FullThrottlePassesAHundredAfterAboutEightSecondsAndSettlesJustAboveTheTopSpeed)
{
	TickFor(0.1f);
	const FVector Home = OnRoad();
	Press(EKeys::W);
	const float Reached = DriveInPlace(Home, 60 * 60, Frame, 100.0f);
	EXPECT_TRUE(Car->IsOnRoad());
	EXPECT_NEAR(Reached, 7.83f, 0.05f);
	// Where the 40 % acceleration and the pull back to 140 km/h balance at 60 frames per second.
	EXPECT_NEAR(Car->GetSpeedKmh(), 144.33f, 0.05f);

	// Off the road the same balance sits above 63 km/h; the car eases down to it.
	DriveInPlace(OffRoad(), 60 * 30);
	EXPECT_FALSE(Car->IsOnRoad());
	EXPECT_NEAR(Car->GetSpeedKmh(), 67.33f, 0.05f);
}

TEST_F(ExampleCarDrivingTest, TheSpeedFollowsThrottleBrakeAndHandbrake)
{
	TickFor(0.1f);
	const float Acceleration = 2777.78f / 6.0f;
	struct FCase
	{
		const char* Name;
		FKey Key;
		bool bHandbrake;
		bool bOnRoad;
		float ZeroToHundred;
		/** cm/s before the frames. */
		float StartSpeed;
		float DeltaSeconds;
		int32 Frames;
		/** cm/s after them. */
		float Expected;
		float Tolerance;
	};
	const FCase Cases[] = {
		{"W from standstill", EKeys::W, false, true, 6.0f, 0.0f, Frame, 1, Acceleration * Frame, 1e-3f},
		{"Up is W", EKeys::Up, false, true, 6.0f, 0.0f, Frame, 1, Acceleration * Frame, 1e-3f},
		{"a ZeroToHundred below 1 counts as 1", EKeys::W, false, true, 0.5f, 0.0f, Frame, 1, 2777.78f * Frame, 1e-3f},
		{"a 0.2 s frame drives 0.05 s", EKeys::W, false, true, 6.0f, 0.0f, 0.2f, 1, Acceleration * 0.05f, 1e-3f},
		{"W while rolling back brakes", EKeys::W, false, true, 6.0f, -500.0f, Frame, 1, -500.0f + 3.0f * Acceleration * Frame, 1e-3f},
		{"no throttle rolls out", EKeys::Invalid, false, true, 6.0f, 1000.0f, Frame, 1, 1000.0f * (1.0f - 0.6f * Frame), 1e-3f},
		{"the handbrake stops faster", EKeys::Invalid, true, true, 6.0f, 1000.0f, Frame, 1, 1000.0f * (1.0f - 0.6f * Frame) * (1.0f - 1.8f * Frame), 1e-3f},
		// 50 km/h braked at three times the acceleration for 0.5 s.
		{"S brakes", EKeys::S, false, true, 6.0f, 50.0f * KmhToCms, Frame, 30, 50.0f * KmhToCms - 1.5f * Acceleration, 0.1f},
		{"Down is S", EKeys::Down, false, true, 6.0f, 50.0f * KmhToCms, Frame, 30, 50.0f * KmhToCms - 1.5f * Acceleration, 0.1f},
		{"S reverses up to 42 km/h", EKeys::S, false, true, 6.0f, 0.0f, Frame, 600, -0.3f * 140.0f * KmhToCms, 0.01f},
		{"off the road up to 0.3 of 63 km/h", EKeys::S, false, false, 6.0f, 0.0f, Frame, 600, -0.3f * 0.45f * 140.0f * KmhToCms, 0.01f},
	};
	for (const FCase& Case : Cases)
	{
		const FVector Home = Case.bOnRoad ? OnRoad() : OffRoad();
		DriveInPlace(Home, 1);
		ASSERT_EQ(Car->IsOnRoad(), Case.bOnRoad) << Case.Name;
		Car->ZeroToHundred = Case.ZeroToHundred;
		Car->Speed = Case.StartSpeed;
		if (Case.Key.IsValid())
		{
			Press(Case.Key);
		}
		if (Case.bHandbrake)
		{
			Press(EKeys::SpaceBar);
		}
		DriveInPlace(Home, Case.Frames, Case.DeltaSeconds);
		EXPECT_NEAR(Car->Speed, Case.Expected, Case.Tolerance) << Case.Name;
		if (Case.Key.IsValid())
		{
			Release(Case.Key);
		}
		if (Case.bHandbrake)
		{
			Release(EKeys::SpaceBar);
		}
		// Releases reach the car with the next frame's input.
		DriveInPlace(Home, 1);
		EXPECT_FALSE(Car->bHandbrake) << Case.Name;
	}
}

TEST_F(ExampleCarDrivingTest, SteeringGrowsWithSpeedFadesTowardsTheTopAndTurnsBackwardsWhenReversing)
{
	TickFor(0.1f);
	static constexpr float Top = 140.0f * KmhToCms;
	struct FCase
	{
		const char* Name;
		FKey Key;
		bool bHandbrake;
		float StartSpeed;
		/** Degrees per second at the speed left after the frame, for full steer to the right. */
		float RateAt(float Speed, bool bWithHandbrake) const
		{
			const float Direction = FMath::Sign(Speed);
			const float High = FMath::Min(FMath::Abs(Speed) / Top, 1.0f);
			const float Low = FMath::Min(FMath::Abs(Speed) / 600.0f, 1.0f);
			return (Direction - 0.55f * Direction * High) * (bWithHandbrake ? 1.6f : 1.0f) * Low * 75.0f;
		}
	};
	const FCase Cases[] = {
		{"standing still, D does not turn", EKeys::D, false, 0.0f},
		{"at 300 cm/s about half the rate", EKeys::D, false, 300.0f},
		{"Right is D", EKeys::Right, false, 300.0f},
		{"A turns left", EKeys::A, false, 1000.0f},
		{"Left is A", EKeys::Left, false, 1000.0f},
		{"reversing, D turns left", EKeys::D, false, -300.0f},
		{"near the top 45 %", EKeys::D, false, Top},
		{"the handbrake turns 1.6 times faster", EKeys::D, true, 1000.0f},
	};
	for (const FCase& Case : Cases)
	{
		const FVector Home = OnRoad();
		DriveInPlace(Home, 1);
		Car->Speed = Case.StartSpeed;
		Press(Case.Key);
		if (Case.bHandbrake)
		{
			Press(EKeys::SpaceBar);
		}
		World->Tick(Frame);
		const float Turned = FRotator::NormalizeAxis(Car->GetActorRotation().Yaw);
		const float Sign = Case.Key == EKeys::A || Case.Key == EKeys::Left ? -1.0f : 1.0f;
		EXPECT_NEAR(Turned, Sign * Case.RateAt(Car->Speed, Case.bHandbrake) * Frame, 1e-4f) << Case.Name;
		if (Case.StartSpeed == 300.0f)
		{
			EXPECT_NEAR(Turned / Frame, 75.0f * 0.5f * (1.0f - 0.55f * 300.0f / 3888.9f), 0.5f) << Case.Name;
		}
		Release(Case.Key);
		if (Case.bHandbrake)
		{
			Release(EKeys::SpaceBar);
		}
		DriveInPlace(Home, 1);
	}

	// The gamepad stick steers and the trigger drives, the keys adding to them.
	const FVector Home = OnRoad();
	Car->Speed = 0.0f;
	Player->InputAxis(EKeys::Gamepad_RightTriggerAxis, 0.5f, Frame, 1, true);
	Player->InputAxis(EKeys::Gamepad_LeftX, -0.25f, Frame, 1, true);
	World->Tick(Frame);
	EXPECT_NEAR(Car->ThrottleInput, 0.5f, 1e-6f);
	EXPECT_NEAR(Car->SteerInput, -0.25f, 1e-6f);
	EXPECT_NEAR(Car->Speed, 0.5f * 2777.78f / 6.0f * Frame, 1e-3f);
	Press(EKeys::D);
	DriveInPlace(Home, 1);
	EXPECT_NEAR(Car->SteerInput, 0.75f, 1e-6f);
	Release(EKeys::D);
}

TEST_F(ExampleCarDrivingTest, AWallSlowsTheCarAndItSlidesAlongWhileARampIsDrivenUpUnslowed)
{
	TickFor(0.1f);
	// Beside the road, on the floor: a wall whose face is at X = 1000.
	const float SideY = 5000.0f;
	CollisionTestActors::SpawnBox(World, FVector(1100.0f, SideY, 200.0f), FVector(100.0f, 2000.0f, 200.0f));
	// 1500 cm/s, below the top speed off the road, rolls out to this in one frame.
	const float Rolled = 1500.0f * (1.0f - 0.6f * Frame);
	const float Step = Rolled * Frame;
	for (const float Yaw : {0.0f, 30.0f})
	{
		// The leading corner 10 cm from the wall.
		const float Reach = 210.0f * FMath::Cos(FMath::DegreesToRadians(Yaw)) + 88.0f * FMath::Sin(FMath::DegreesToRadians(Yaw));
		const FVector Start(1000.0f - 10.0f - Reach, SideY, HoverZ);
		Car->SetActorLocationAndRotation(Start, FRotator(0.0f, Yaw, 0.0f), false, nullptr, ETeleportType::TeleportPhysics);
		Car->Speed = 1500.0f;
		World->Tick(Frame);
		EXPECT_NEAR(Car->Speed, Rolled * 0.55f, 0.01f) << Yaw;
		const FVector Moved = Car->GetActorLocation() - Start;
		EXPECT_NEAR(Moved.X, 10.0f, 0.01f) << Yaw << ": up to the wall";
		// The rest of the step slides along the wall, level, so the car moves sideways as far as the whole step would have.
		EXPECT_NEAR(Moved.Y, Step * FMath::Sin(FMath::DegreesToRadians(Yaw)), 0.01f) << Yaw;
	}

	// A 20 degree ramp (impact normal Z 0.94) rising along +X from X = 3000: the box's lower front
	// edge, 35 cm above the floor, meets it 35 / tan 20 further on.
	const float Slope = FMath::DegreesToRadians(20.0f);
	UProceduralMeshComponent* const Ramp = CollisionTestActors::AddRoot<UProceduralMeshComponent>(World->SpawnActor<AActor>());
	Ramp->GetOwner()->SetActorLocationAndRotation(FVector(3000.0f + 500.0f * FMath::Cos(Slope), SideY, 500.0f * FMath::Sin(Slope)), FRotator(20.0f, 0.0f, 0.0f));
	Ramp->SetCollisionProfileName(TEXT("BlockAll"));
	CollisionTestActors::MakeFlatSection(Ramp, 0.0f, 500.0f);
	const FVector Start(3000.0f + 35.0f / FMath::Tan(Slope) - 210.0f - 10.0f, SideY, HoverZ);
	Car->SetActorLocationAndRotation(Start, FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
	Car->Speed = 1500.0f;
	World->Tick(Frame);
	EXPECT_NEAR(Car->Speed, Rolled, 0.01f) << "a slope does not slow the car";
	EXPECT_NEAR(Car->GetActorLocation().X - Start.X, 10.0f + Step, 0.05f) << "the part before the hit plus the whole step again";
}

TEST_F(ExampleCarDrivingTest, TheCarHoversOverItsProbesAndIsAirborneWithFewerThanTwoHits)
{
	// Patches of ground beyond the floor (X 50000), under the probes at X +-150 and Y +-75:
	//   one probe over a gap         three probes over a gap
	//     back | front                 back | front
	//    [BL]  | [FL]                 [BL]  |
	//    [BR]  |  gap                  gap  |  gap
	const FVector Centre(50000.0f, 0.0f, 0.0f);
	SpawnFloor(Centre + FVector(-500.0f, -500.0f, 0.0f), 500.0f);
	SpawnFloor(Centre + FVector(500.0f, -500.0f, 0.0f), 500.0f);
	SpawnFloor(Centre + FVector(-500.0f, 500.0f, 0.0f), 500.0f);
	const FRotator Tilted(4.0f, 0.0f, -3.0f);

	// With only its front right probe over a corner of the back left patch, during the first 3 s
	// of play the car hangs, tilted as it was.
	const FVector Gap = Centre + FVector(-1100.0f, -1025.0f, HoverZ);
	Car->SetActorLocationAndRotation(Gap, Tilted, false, nullptr, ETeleportType::TeleportPhysics);
	TickFor(1.0f);
	EXPECT_EQ(Car->GetActorLocation().Z, Gap.Z);
	EXPECT_NEAR(Car->GetActorRotation().Pitch, Tilted.Pitch, 1e-3f);
	EXPECT_NEAR(Car->GetActorRotation().Roll, Tilted.Roll, 1e-3f);
	while (World->GetTimeSeconds() < 3.0f)
	{
		TickWorld(Frame);
	}
	TickFor(0.5f);
	EXPECT_LT(Car->GetActorLocation().Z, Gap.Z - 50.0f) << "after 3 s it falls";
	EXPECT_LT(Car->VerticalSpeed, -400.0f);
	EXPECT_NEAR(Car->GetActorRotation().Pitch, Tilted.Pitch, 1e-3f);
	EXPECT_NEAR(Car->GetActorRotation().Roll, Tilted.Roll, 1e-3f);

	// With only the front right probe over the gap it hovers.
	const FVector Beside = Centre + FVector(0.0f, 0.0f, HoverZ);
	Car->SetActorLocationAndRotation(Beside, Tilted, false, nullptr, ETeleportType::TeleportPhysics);
	TickFor(1.0f);
	EXPECT_NEAR(Car->GetActorLocation().Z, HoverZ, 0.5f) << "three probes on the ground still hover";

	// Dropped 120 cm above its hover height onto the floor, it falls, then settles at 80 cm, level.
	Car->SetActorLocationAndRotation(FVector(0.0f, 5000.0f, HoverZ + 120.0f), Tilted, false, nullptr, ETeleportType::TeleportPhysics);
	TickWorld(Frame);
	EXPECT_LT(Car->VerticalSpeed, 0.0f);
	TickFor(2.0f);
	EXPECT_NEAR(Car->GetActorLocation().Z, HoverZ, 0.05f);
	EXPECT_EQ(Car->VerticalSpeed, 0.0f);
	EXPECT_NEAR(Car->GetActorRotation().Pitch, 0.0f, 0.01f);
	EXPECT_NEAR(Car->GetActorRotation().Roll, 0.0f, 0.01f);

	// Put on a road, it has 1.5 s of grace: lifted over nothing meanwhile, it hangs, then falls.
	Car->ResetToRoad();
	EXPECT_NEAR(Car->GraceUntil, World->GetTimeSeconds() + 1.5f, 1e-3f);
	const FVector High = Centre + FVector(0.0f, 20000.0f, 3000.0f);
	Car->SetActorLocation(High, false, nullptr, ETeleportType::TeleportPhysics);
	TickFor(1.4f);
	EXPECT_EQ(Car->GetActorLocation().Z, High.Z);
	TickFor(0.3f);
	EXPECT_LT(Car->GetActorLocation().Z, High.Z);
}

TEST_F(ExampleCarDrivingTest, TheCarTiltsWithTheGroundUnderItsProbes)
{
	// The floor under the car's front probes lies 30 cm higher; under its left ones 15 cm.
	struct FCase
	{
		const char* Name;
		FVector Patch;
		float Pitch;
		float Roll;
	};
	const FCase Cases[] = {
		// The front pair sits on a step 30 cm high: nose up by atan(30 / 300), the hover 15 cm higher.
		{"front higher", FVector(1000.0f, 0.0f, 30.0f), FMath::RadiansToDegrees(FMath::Atan2(30.0f, 300.0f)), 0.0f},
		// The left pair on a 15 cm step: roll by atan(15 / 150).
		{"left higher", FVector(0.0f, -1000.0f, 15.0f), 0.0f, FMath::RadiansToDegrees(FMath::Atan2(15.0f, 150.0f))},
	};
	for (const FCase& Case : Cases)
	{
		// The step: a patch beyond the floor's edge (Y 30000), reaching 1000 cm from its centre along the patch direction.
		const FVector Spot(0.0f, 30000.0f, 0.0f);
		SpawnFloor(Spot, 1000.0f);
		AActor* const Step = World->SpawnActor<AActor>();
		UProceduralMeshComponent* const StepMesh = CollisionTestActors::AddRoot<UProceduralMeshComponent>(Step);
		Step->SetActorLocation(Spot + Case.Patch);
		StepMesh->SetCollisionProfileName(TEXT("BlockAll"));
		CollisionTestActors::MakeFlatSection(StepMesh, 0.0f, 1000.0f);
		Car->SetActorLocationAndRotation(Spot + FVector(0.0f, 0.0f, HoverZ), FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
		TickFor(2.0f);
		EXPECT_NEAR(Car->GetActorRotation().Pitch, Case.Pitch, 0.01f) << Case.Name;
		EXPECT_NEAR(Car->GetActorRotation().Roll, Case.Roll, 0.01f) << Case.Name;
		EXPECT_NEAR(Car->GetActorLocation().Z, HoverZ + Case.Patch.Z / 2.0f, 0.05f) << Case.Name;
		Step->Destroy();
	}
}

TEST_F(ExampleCarDrivingTest, ACarBelowTheWorldGoesBackOnARoadOrKeepsFallingWithoutOne)
{
	TickFor(3.1f);
	const FVector Deep(0.0f, 40000.0f, -99990.0f);
	Car->SetActorLocation(Deep, false, nullptr, ETeleportType::TeleportPhysics);
	Car->VerticalSpeed = -1200.0f;
	TickWorld(Frame);
	EXPECT_NEAR(Car->GetActorLocation().Y, 150.0f, 1.0f) << "back on the right-hand lane";
	EXPECT_EQ(Car->VerticalSpeed, 0.0f);
	EXPECT_EQ(Car->Speed, 0.0f);

	// Without a road it falls on rather than stopping just below the limit.
	Road->Destroy();
	Car->SetActorLocation(Deep, false, nullptr, ETeleportType::TeleportPhysics);
	Car->VerticalSpeed = -1200.0f;
	Car->GraceUntil = 0.0f;
	TickFor(0.5f);
	EXPECT_LT(Car->GetActorLocation().Z, -100000.0f - 500.0f);
	EXPECT_LT(Car->VerticalSpeed, -1200.0f);
}

TEST_F(ExampleCarDrivingTest, TheCarIsOnTheRoadUpTo60CmBeyondItsHalfWidthAndUnder400CmFromItsSurface)
{
	const float HalfWidth = Road->GetHalfWidthAt(5000.0f);
	const float Surface = Road->GetSurfaceLocation(5000.0f, 0.0f).Z;
	struct FCase
	{
		const char* Name;
		float Lateral;
		/** Of the car's centre above the road's surface: the test point is 80 cm below it. */
		float Height;
		bool bOnRoad;
	};
	const FCase Cases[] = {
		{"on the lane", 150.0f, HoverZ, true},
		{"50 cm beyond the edge", HalfWidth + 50.0f, HoverZ, true},
		{"left side, 50 cm beyond", -HalfWidth - 50.0f, HoverZ, true},
		{"70 cm beyond the edge", HalfWidth + 70.0f, HoverZ, false},
		// Hanging in the air during the first seconds of play.
		{"390 cm above", 0.0f, HoverZ + 390.0f, true},
		{"410 cm above", 0.0f, HoverZ + 410.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		Car->SetActorLocationAndRotation(FVector(0.0f, Case.Lateral, Surface + Case.Height), FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
		TickWorld(Frame);
		EXPECT_EQ(Car->IsOnRoad(), Case.bOnRoad) << Case.Name;
	}
}

TEST_F(ExampleCarDrivingTest, TheMouseLooksAroundAndTheLookSwingsBackWhileDriving)
{
	Player->InputAxis(EKeys::MouseX, 10000.0f, Frame, 1, false);
	Player->InputAxis(EKeys::MouseY, 10000.0f, Frame, 1, false);
	TickWorld(Frame);
	// Applied to the boom, then back to centre at once while slow.
	EXPECT_NEAR(Car->Arm->GetRelativeRotation().Yaw, 150.0f, 1e-3f);
	EXPECT_NEAR(Car->Arm->GetRelativeRotation().Pitch, 10.0f, 1e-3f);
	EXPECT_EQ(Car->CameraYaw, 0.0f);
	EXPECT_EQ(Car->CameraPitch, 10.0f);

	Player->InputAxis(EKeys::MouseX, -10000.0f, Frame, 1, false);
	Player->InputAxis(EKeys::MouseY, -10000.0f, Frame, 1, false);
	Car->Speed = 1000.0f;
	TickWorld(Frame);
	EXPECT_NEAR(Car->Arm->GetRelativeRotation().Yaw, -150.0f, 1e-3f);
	EXPECT_EQ(Car->CameraPitch, -60.0f);
	// Faster than 300 cm/s it eases back.
	EXPECT_NEAR(Car->CameraYaw, -150.0f * (1.0f - 1.5f * Frame), 1e-3f);
}

TEST_F(ExampleCarDrivingTest, GPRAndNGoToTheDriver)
{
	// P: the driver's rain.
	Tap(EKeys::P);
	EXPECT_TRUE(Character->IsRaining());
	Tap(EKeys::P);
	EXPECT_FALSE(Character->IsRaining());

	// G: the hidden driver first comes along to the car, so the road nearest the car is the one searched.
	Car->SetActorLocation(FVector(3000.0f, 150.0f, 200.0f), false, nullptr, ETeleportType::TeleportPhysics);
	Tap(EKeys::G);
	EXPECT_LT(FVector::Dist(Character->GetActorLocation(), Car->GetActorLocation()), 40.0f);

	// R on a hand-laid map asks for nothing; with a network the driver asks (and ticks the step).
	Tap(EKeys::R);
	EXPECT_EQ(Character->TutorialFlags & 32, 0);
	EXPECT_EQ(PlayerCar(), Car);

	// With a network, R from the driver's seat makes a new one and ticks the driver's step; Shift+R
	// then goes back to the seed it replaced.
	AKestraneNetwork* const Network = ExamplePlay::SpawnSmallNetwork(World);
	const int32 StartSeed = Network->Seed;
	Tap(EKeys::R);
	EXPECT_EQ(Character->TutorialFlags & 32, 32);
	EXPECT_NE(Network->Seed, StartSeed);
	EXPECT_EQ(Network->PreviousSeed, StartSeed);
	EXPECT_EQ(PlayerCar(), Car);
	TickFor(1.0f);
	Press(EKeys::LeftShift);
	Tap(EKeys::N);
	Release(EKeys::LeftShift);
	EXPECT_EQ(Network->Seed, StartSeed);

	// Without a driver the keys do nothing.
	Car->Driver = nullptr;
	Tap(EKeys::P);
	EXPECT_FALSE(Character->IsRaining());
}
