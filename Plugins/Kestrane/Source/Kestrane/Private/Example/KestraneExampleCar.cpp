#include "Example/KestraneExampleCar.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/InputComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneNewNetwork.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SpringArmComponent.h"
#include "Library/KestraneLibrary.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"

namespace
{
	constexpr float KmhToCms = 27.7778f;
	/** 100 km/h in cm/s: ZeroToHundred divides it into the base acceleration. */
	constexpr float HundredKmh = 2777.78f;
	/** A longer frame is driven as this many seconds, so a hitch never throws the car far. */
	constexpr float MaxStep = 0.05f;

	/** Near the top speed the acceleration fades to 40 % of the base. */
	constexpr float AccelerationFadeNearTop = 0.6f;
	/** Braking (throttle against the motion) is this many times the base acceleration. */
	constexpr float BrakeAccelerationScale = 3.0f;
	constexpr float ReverseAccelerationScale = 0.6f;
	/** Reversing is limited to this share of the top speed. */
	constexpr float ReverseSpeedShare = 0.3f;
	/** FInterpTo speeds: rolling out without throttle, the handbrake, and the pull back to the top speed. */
	constexpr float CoastInterpSpeed = 0.6f;
	constexpr float HandbrakeInterpSpeed = 1.8f;
	constexpr float OverTopInterpSpeed = 1.5f;

	/** At the top speed the car turns at 1 - 0.55 of its full rate. */
	constexpr float SteerFadeAtTop = 0.55f;
	/** cm/s from which the car turns at its full rate; slower it turns less, standing not at all. */
	constexpr float FullSteerSpeed = 600.0f;
	constexpr float HandbrakeSteerScale = 1.6f;

	/** Slopes whose impact normal Z is above this are driven up; steeper ones are walls. */
	constexpr float WalkableNormalZ = 0.5f;
	/** Share of the speed kept on every frame that hits a wall. */
	constexpr float WallSpeedKept = 0.55f;

	/** The probes sit 150 cm ahead and behind and 75 cm to each side, tracing from 150 cm above them 600 cm down. */
	constexpr float ProbeAlong = 150.0f;
	constexpr float ProbeAcross = 75.0f;
	constexpr float ProbeRise = 150.0f;
	constexpr float ProbeDistance = 600.0f;
	/** The centre hovers this far above the mean of the probe heights; a missing probe counts this far below the car. */
	constexpr float HoverHeight = 80.0f;
	/** More than this above the hover height the car falls instead of following the ground. */
	constexpr float FallMargin = 30.0f;
	constexpr float Gravity = 980.0f;
	constexpr float HoverInterpSpeed = 18.0f;
	constexpr float TiltInterpSpeed = 10.0f;
	/** Probe spacing along and across the car, cm: the baselines of pitch and roll. */
	constexpr float PitchBase = 2.0f * ProbeAlong;
	constexpr float RollBase = 2.0f * ProbeAcross;
	/** An airborne car does not fall during the first seconds of play. */
	constexpr float StartGrace = 3.0f;
	/** Below this Z the car has left the world and goes back onto a road. */
	constexpr float FellOutZ = -100000.0f;

	constexpr float CameraYawLimit = 150.0f;
	constexpr float CameraPitchMin = -60.0f;
	constexpr float CameraPitchMax = 10.0f;
	constexpr float MouseYawScale = 2.0f;
	constexpr float MousePitchScale = 1.5f;
	/** Above this speed (cm/s) the look offset eases back to centre; slower it snaps back every tick. */
	constexpr float CameraReturnSpeed = 300.0f;
	constexpr float CameraReturnInterpSpeed = 1.5f;

	/** The on-road test: from 80 cm below the centre, up to 60 cm beyond the road's half width. */
	constexpr float OnRoadProbeDrop = 80.0f;
	constexpr float OnRoadTolerance = 60.0f;

	/** How long a car just put on a road hangs before it can fall, s. */
	constexpr float PlacementGrace = 1.5f;
	/** A placed car's centre stands this far above its lane's surface. */
	constexpr float PlacementLift = 90.0f;

	/** Exit: the driver gets out this far to the car's left, onto ground found from 550 cm above, 2000 cm down. */
	constexpr float ExitSide = 320.0f;
	constexpr float ExitTraceRise = 550.0f;
	constexpr float ExitTraceDistance = 2000.0f;
	constexpr float ExitLift = 100.0f;
	/** Without ground there the driver starts this high above the spot. */
	constexpr float ExitFallbackLift = 150.0f;

	float KeyDown(const APlayerController& Player, const FKey& Key, const FKey& OrKey)
	{
		return Player.IsInputKeyDown(Key) || Player.IsInputKeyDown(OrKey) ? 1.0f : 0.0f;
	}
}

AKestraneExampleCar::AKestraneExampleCar()
{
	PrimaryActorTick.bCanEverTick = true;
	AutoPossessAI = EAutoPossessAI::Disabled;

	Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
	Box->SetBoxExtent(FVector(210.0f, 88.0f, 45.0f));
	Box->SetCollisionProfileName(TEXT("Pawn"));
	SetRootComponent(Box);

	Body = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Body"));
	Body->SetupAttachment(Box);
	Body->SetRelativeLocation(FVector(0.0f, 0.0f, -80.0f));
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);

	Arm = CreateDefaultSubobject<USpringArmComponent>(TEXT("Arm"));
	Arm->SetupAttachment(Box);
	Arm->TargetArmLength = 820.0f;
	Arm->SocketOffset = FVector(0.0f, 0.0f, 160.0f);
	Arm->bDoCollisionTest = true;
	Arm->bEnableCameraLag = true;
	Arm->CameraLagSpeed = 7.0f;
	Arm->bInheritPitch = false;
	Arm->bInheritRoll = false;

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(Arm);
	Camera->SetFieldOfView(85.0f);
}

float AKestraneExampleCar::GetSpeedKmh() const
{
	return Speed * 0.035999972f;
}

bool AKestraneExampleCar::IsOnRoad() const
{
	return bOnRoad;
}

void AKestraneExampleCar::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	PollInput();
	const float Step = FMath::Min(DeltaSeconds, MaxStep);
	UpdateSpeed(Step);

	const float Yaw = SteerYaw(GetRootComponent()->GetComponentRotation().Yaw, Step);
	const FVector Forward = FRotator(0.0f, Yaw, 0.0f).Vector();
	const FVector Right = FRotator(0.0f, Yaw + 90.0f, 0.0f).Vector();
	MoveAlong(Forward, Step);
	if (!HoverAndTilt(Forward, Right, Yaw, Step))
	{
		return;
	}
	UpdateCamera(Step);
	UpdateOnRoad();
}

void AKestraneExampleCar::PollInput()
{
	const APlayerController* const Player = Cast<APlayerController>(GetController());
	if (!Player)
	{
		ThrottleInput = 0.0f;
		SteerInput = 0.0f;
		return;
	}
	// The axis bindings set the gamepad's values before the tick; the keys add to them.
	const float Throttle = KeyDown(*Player, EKeys::W, EKeys::Up) - KeyDown(*Player, EKeys::S, EKeys::Down);
	const float Steer = KeyDown(*Player, EKeys::D, EKeys::Right) - KeyDown(*Player, EKeys::A, EKeys::Left);
	ThrottleInput = FMath::Clamp(ThrottleInput + Throttle, -1.0f, 1.0f);
	SteerInput = FMath::Clamp(SteerInput + Steer, -1.0f, 1.0f);
}

void AKestraneExampleCar::UpdateSpeed(float DeltaSeconds)
{
	// The top speed follows the surface the last tick found the car on.
	const float Top = TopSpeed * KmhToCms * (bOnRoad ? 1.0f : OffRoadSpeed);
	const float Acceleration = HundredKmh / FMath::Max(ZeroToHundred, 1.0f);
	const float Input = ThrottleInput;
	float Velocity = Speed;
	if (Input > 0.0f && Velocity >= 0.0f)
	{
		Velocity += Input * Acceleration * (1.0f - AccelerationFadeNearTop * FMath::Clamp(Velocity / Top, 0.0f, 1.0f)) * DeltaSeconds;
	}
	else if (Input > 0.0f)
	{
		// Rolling backwards: throttle brakes at full strength, however lightly it is pressed.
		Velocity += BrakeAccelerationScale * Acceleration * DeltaSeconds;
	}
	else if (Input == 0.0f)
	{
		Velocity = FMath::FInterpTo(Velocity, 0.0f, DeltaSeconds, CoastInterpSpeed);
	}
	else
	{
		Velocity -= (Velocity > 0.0f ? BrakeAccelerationScale : ReverseAccelerationScale) * Acceleration * DeltaSeconds;
		Velocity = FMath::Max(Velocity, -ReverseSpeedShare * Top);
	}
	if (bHandbrake)
	{
		Velocity = FMath::FInterpTo(Velocity, 0.0f, DeltaSeconds, HandbrakeInterpSpeed);
	}
	// Eased rather than cut, so leaving the road slows the car smoothly.
	if (Velocity > Top)
	{
		Velocity = FMath::FInterpTo(Velocity, Top, DeltaSeconds, OverTopInterpSpeed);
	}
	Speed = Velocity;
}

float AKestraneExampleCar::SteerYaw(float Yaw, float DeltaSeconds) const
{
	// The turning rate grows to full by FullSteerSpeed, fades towards the on-road top speed (whatever
	// the surface), and reverses with the motion.
	const float Direction = FMath::Sign(Speed);
	const float Fade = SteerFadeAtTop * Direction;
	const float High = FMath::Clamp(FMath::Abs(Speed) / FMath::Max(TopSpeed * KmhToCms, 1.0f), 0.0f, 1.0f);
	const float Low = FMath::Clamp(FMath::Abs(Speed) / FullSteerSpeed, 0.0f, 1.0f);
	const float Handbrake = bHandbrake ? HandbrakeSteerScale : 1.0f;
	return Yaw + (Direction - Fade * High) * Handbrake * Low * DeltaSeconds * SteerDegreesPerSecond * SteerInput;
}

void AKestraneExampleCar::MoveAlong(const FVector& Forward, float DeltaSeconds)
{
	const FVector Delta = Forward * Speed * DeltaSeconds;
	FHitResult Hit;
	AddActorWorldOffset(Delta, true, &Hit);
	if (!Hit.bBlockingHit)
	{
		return;
	}
	if (Hit.ImpactNormal.Z > WalkableNormalZ)
	{
		// A slope the car can drive up: the whole step again, unswept; the hover lifts the car onto it.
		AddActorWorldOffset(Delta, false);
		return;
	}
	// A wall: slide along it, level, with what is left of the step.
	FVector Remaining = Delta * (1.0f - Hit.Time);
	Remaining -= Hit.Normal * FVector::DotProduct(Hit.Normal, Remaining);
	Remaining.Z = 0.0f;
	AddActorWorldOffset(Remaining, true);
	Speed *= WallSpeedKept;
}

bool AKestraneExampleCar::HoverAndTilt(const FVector& Forward, const FVector& Right, float Yaw, float DeltaSeconds)
{
	UWorld* const World = GetWorld();
	const FVector Location = GetActorLocation();
	// Front right, front left, back right, back left.
	const FVector Probes[4] = {
		Location + ProbeAlong * Forward + ProbeAcross * Right,
		Location + ProbeAlong * Forward - ProbeAcross * Right,
		Location - ProbeAlong * Forward + ProbeAcross * Right,
		Location - ProbeAlong * Forward - ProbeAcross * Right,
	};
	float Heights[4];
	int32 Hits = 0;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		FHitResult Hit;
		if (TraceExampleGround(World, Probes[Index] + FVector(0.0f, 0.0f, ProbeRise), this, Hit, ProbeDistance))
		{
			Heights[Index] = Hit.ImpactPoint.Z;
			++Hits;
		}
		else
		{
			Heights[Index] = Location.Z - HoverHeight;
		}
	}

	const FRotator Current = GetRootComponent()->GetComponentRotation();
	float Pitch = Current.Pitch;
	float Roll = Current.Roll;
	float Z = Location.Z;
	if (Hits >= 2)
	{
		const float Target = (Heights[0] + Heights[1] + Heights[2] + Heights[3]) / 4.0f + HoverHeight;
		if (Location.Z > Target + FallMargin)
		{
			// Falling towards the hover height, never below it.
			VerticalSpeed -= Gravity * DeltaSeconds;
			Z = FMath::Max(Location.Z + VerticalSpeed * DeltaSeconds, Target);
		}
		else
		{
			VerticalSpeed = 0.0f;
			Z = FMath::FInterpTo(Location.Z, Target, DeltaSeconds, HoverInterpSpeed);
		}
		// Nose up when the front is higher; positive roll when the left side is.
		const float FrontRise = (Heights[0] + Heights[1]) / 2.0f - (Heights[2] + Heights[3]) / 2.0f;
		const float LeftRise = (Heights[1] + Heights[3]) / 2.0f - (Heights[0] + Heights[2]) / 2.0f;
		Pitch = FMath::FInterpTo(Pitch, FMath::RadiansToDegrees(FMath::Atan2(FrontRise, PitchBase)), DeltaSeconds, TiltInterpSpeed);
		Roll = FMath::FInterpTo(Roll, FMath::RadiansToDegrees(FMath::Atan2(LeftRise, RollBase)), DeltaSeconds, TiltInterpSpeed);
	}
	else if (World && World->GetTimeSeconds() >= FMath::Max(GraceUntil, StartGrace))
	{
		// Airborne: pitch and roll stay as they are.
		VerticalSpeed -= Gravity * DeltaSeconds;
		Z = Location.Z + VerticalSpeed * DeltaSeconds;
		// Out of the world: back onto a road. In a world without roads the car keeps falling.
		if (Z < FellOutZ && PlaceOnRoad(false, 0.0f))
		{
			return false;
		}
	}
	SetActorLocationAndRotation(FVector(Location.X, Location.Y, Z), FRotator(Pitch, Yaw, Roll), false, nullptr, ETeleportType::TeleportPhysics);
	return true;
}

void AKestraneExampleCar::UpdateCamera(float DeltaSeconds)
{
	Arm->SetRelativeRotation(FRotator(CameraPitch, CameraYaw, 0.0f));
	// An interpolation speed of 0 gives the target at once: slow, the look offset is back to centre every tick.
	CameraYaw = FMath::FInterpTo(CameraYaw, 0.0f, DeltaSeconds, FMath::Abs(Speed) > CameraReturnSpeed ? CameraReturnInterpSpeed : 0.0f);
}

void AKestraneExampleCar::UpdateOnRoad()
{
	bOnRoad = UKestraneLibrary::IsOnRoad(this, GetActorLocation() - FVector(0.0f, 0.0f, OnRoadProbeDrop), OnRoadTolerance);
}

void AKestraneExampleCar::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	UInputComponent* const Input = PlayerInputComponent;
	Input->BindAxisKey(EKeys::MouseX, this, &AKestraneExampleCar::LookYaw);
	Input->BindAxisKey(EKeys::MouseY, this, &AKestraneExampleCar::LookPitch);
	Input->BindAxisKey(EKeys::Gamepad_LeftX, this, &AKestraneExampleCar::Steer);
	Input->BindAxisKey(EKeys::Gamepad_RightTriggerAxis, this, &AKestraneExampleCar::Throttle);
	Input->BindKey(EKeys::SpaceBar, IE_Pressed, this, &AKestraneExampleCar::HandbrakePressed);
	Input->BindKey(EKeys::SpaceBar, IE_Released, this, &AKestraneExampleCar::HandbrakeReleased);
	Input->BindKey(EKeys::E, IE_Pressed, this, &AKestraneExampleCar::Exit);
	Input->BindKey(EKeys::Gamepad_FaceButton_Left, IE_Pressed, this, &AKestraneExampleCar::Exit);
	Input->BindKey(EKeys::T, IE_Pressed, this, &AKestraneExampleCar::ResetToRoad);
	Input->BindKey(EKeys::G, IE_Pressed, this, &AKestraneExampleCar::NextSurfaceKey);
	Input->BindKey(EKeys::P, IE_Pressed, this, &AKestraneExampleCar::ToggleRainKey);
	Input->BindKey(EKeys::R, IE_Pressed, this, &AKestraneExampleCar::NewNetworkKey);
	Input->BindKey(EKeys::N, IE_Pressed, this, &AKestraneExampleCar::NewNetworkKey);
}

void AKestraneExampleCar::LookYaw(float Value)
{
	CameraYaw = FMath::Clamp(CameraYaw + MouseYawScale * Value, -CameraYawLimit, CameraYawLimit);
}

void AKestraneExampleCar::LookPitch(float Value)
{
	CameraPitch = FMath::Clamp(CameraPitch + MousePitchScale * Value, CameraPitchMin, CameraPitchMax);
}

void AKestraneExampleCar::Steer(float Value)
{
	SteerInput = Value;
}

void AKestraneExampleCar::Throttle(float Value)
{
	ThrottleInput = Value;
}

void AKestraneExampleCar::HandbrakePressed()
{
	bHandbrake = true;
}

void AKestraneExampleCar::HandbrakeReleased()
{
	bHandbrake = false;
}

void AKestraneExampleCar::NextSurfaceKey()
{
	if (!Driver)
	{
		return;
	}
	// The nearest road is searched from the driver, who rides hidden where it got in.
	Driver->SetActorLocation(GetActorLocation());
	Driver->NextSurface();
}

void AKestraneExampleCar::ToggleRainKey()
{
	if (Driver)
	{
		Driver->ToggleRain();
	}
}

void AKestraneExampleCar::NewNetworkKey()
{
	if (!Driver)
	{
		return;
	}
	const APlayerController* const Player = Cast<APlayerController>(GetController());
	const bool bPreviousSeed = Player && (Player->IsInputKeyDown(EKeys::LeftShift) || Player->IsInputKeyDown(EKeys::RightShift));
	if (FindNetwork(GetWorld()))
	{
		Driver->RequestNewNetwork(bPreviousSeed);
		return;
	}
	if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
	{
		HUD->ShowMessage(NSLOCTEXT("KestraneExamples", "NoSeedTitleCar", "This map is hand-laid: it has no seed"),
			NSLOCTEXT("KestraneExamples", "NoSeedTextCar", "T puts the car back on the road. Press E, then M for the Seeded World, where R makes a new road network."));
	}
}

void AKestraneExampleCar::Exit()
{
	// Held before the driver is possessed: from then on the car has no controller.
	AController* const Player = GetController();
	AKestraneExampleCharacter* const Character = Driver;
	if (!Player || !Character)
	{
		return;
	}
	const FVector Spot = GetActorLocation() - ExitSide * GetActorRightVector();
	FHitResult Hit;
	const FVector Target = TraceExampleGround(GetWorld(), Spot + FVector(0.0f, 0.0f, ExitTraceRise), Character, Hit, ExitTraceDistance)
		? Hit.ImpactPoint + FVector(0.0f, 0.0f, ExitLift)
		: Spot + FVector(0.0f, 0.0f, ExitFallbackLift);
	Character->SetActorLocation(Target, false, nullptr, ETeleportType::TeleportPhysics);
	Character->SetActorHiddenInGame(false);
	Character->SetActorEnableCollision(true);
	Character->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
	// On foot again: walking speeds, whatever the character did before it got in.
	Character->UpdateSpeed();

	Player->Possess(Character);
	Player->SetControlRotation(FRotator(0.0f, GetActorRotation().Yaw, 0.0f));
	Speed = 0.0f;
	Driver = nullptr;
}

void AKestraneExampleCar::ResetToRoad()
{
	PlaceOnRoad(false, 0.0f);
}

bool AKestraneExampleCar::PlaceOnRoad(bool bAvoidBridges, float OffsetAlong)
{
	float Yaw = 0.0f;
	AKestraneRoad* Road = nullptr;
	float Distance = 0.0f;
	if (!FindRoadSpot(this, GetActorLocation(), OffsetAlong, bAvoidBridges, Yaw, Road, Distance))
	{
		return false;
	}
	const UWorld* const World = GetWorld();
	GraceUntil = World ? World->GetTimeSeconds() + PlacementGrace : 0.0f;
	// The first driving lane of the travel side, facing along the road's distance either way.
	const FVector Lane = Road->GetLaneCenter(0, true, Distance);
	SetActorLocationAndRotation(Lane + FVector(0.0f, 0.0f, PlacementLift), FRotator(0.0f, Yaw, 0.0f), false, nullptr, ETeleportType::TeleportPhysics);
	Speed = 0.0f;
	VerticalSpeed = 0.0f;
	return true;
}
