/*
 * Runs the first-person example character: it turns input into walking, flying and looking, ramps
 * rain, and brings the character back after a bad fall. Key handlers mostly change small pieces of
 * state, such as the running flag, the rain switch and the vertical input, and Tick or UpdateSpeed
 * turns that state into movement and weather. Tick ramps the rain first, then, only under a player
 * controller, moves from polled keys and checks for a fall. Placement on the road network and the
 * car switch are started here, and both, like the fall checks, change the character's position or
 * movement mode.
 */
#include "Example/KestraneExampleCharacter.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleHUD.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Library/KestraneLibrary.h"
#include "Materials/MaterialParameterCollection.h"
#include "Math/RotationMatrix.h"
#include "Networks/KestraneNetwork.h"

namespace
{
	constexpr float CapsuleRadius = 40.0f;
	constexpr float CapsuleHalfHeight = 92.0f;
	// Measured from the capsule centre, so the eye sits 92 + 70 = 162 cm above the feet.
	constexpr float CameraHeight = 70.0f;
	constexpr float CameraFieldOfView = 85.0f;

	constexpr float GroundAcceleration = 3000.0f;
	constexpr float FlyAcceleration = 12000.0f;
	constexpr float FastFlyAcceleration = 40000.0f;

	/** Yaw input above this counts as the player looking around. */
	constexpr float LookTutorialThreshold = 0.2f;

	/** A fall faster than this (cm/s, downwards) with no ground within FallTraceDistance below goes back to the network. */
	constexpr float FastFallSpeed = 1400.0f;
	constexpr float FallTraceDistance = 6000.0f;
	/** Below this Z (cm) the character has left the world: it is rescued onto whatever ground is under it. */
	constexpr float DeepFallZ = -200000.0f;
	// The trace starts this far above the lost character and runs DeepFallTraceDistance down. From
	// Z = -200001 it covers 199999 to -600001, so ground far above the character is found as well
	// as ground below it.
	constexpr float DeepFallTraceRise = 400000.0f;
	constexpr float DeepFallTraceDistance = 800000.0f;
	constexpr float RescueLift = 200.0f;

	constexpr float PlacementDelay = 0.15f;

	/** Rain strength per second; full rain 3.33 s after switching it on. */
	constexpr float RainRampRate = 0.3f;
	constexpr float WetnessAtFullRain = 0.75f;
	constexpr float PuddlesAtFullRain = 0.6f;

	// Dropping pitch and roll gives a level heading of full length. With the view pitched 60
	// degrees, the full rotation's forward vector has a horizontal part of only 0.5.
	FRotator YawOnly(const FRotator& Rotation)
	{
		return FRotator(0.0f, Rotation.Yaw, 0.0f);
	}

	FVector RightAxis(const FRotator& Rotation)
	{
		return FRotationMatrix(Rotation).GetUnitAxis(EAxis::Y);
	}

	float PolledAxis(const APlayerController& Player, const FKey& Positive, const FKey& Negative)
	{
		// Opposite keys held together cancel to 0.
		return (Player.IsInputKeyDown(Positive) ? 1.0f : 0.0f) - (Player.IsInputKeyDown(Negative) ? 1.0f : 0.0f);
	}
}

AKestraneExampleCharacter::AKestraneExampleCharacter()
{
	// Rain, keyboard movement and fall recovery all run from Tick, so none of them would work
	// without this.
	PrimaryActorTick.bCanEverTick = true;
	GetCapsuleComponent()->InitCapsuleSize(CapsuleRadius, CapsuleHalfHeight);

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(GetCapsuleComponent());
	Camera->SetRelativeLocation(FVector(0.0f, 0.0f, CameraHeight));
	// The camera takes the full control rotation, pitch included, while the capsule below follows
	// only its yaw and stays upright.
	Camera->bUsePawnControlRotation = true;
	Camera->SetFieldOfView(CameraFieldOfView);

	bUseControllerRotationYaw = true;

	UCharacterMovementComponent* const Movement = GetCharacterMovement();
	Movement->MaxWalkSpeed = WalkSpeed;
	Movement->MaxFlySpeed = FlySpeed;
	Movement->BrakingDecelerationFlying = 6000.0f;
	Movement->JumpZVelocity = 520.0f;
	Movement->AirControl = 0.4f;
	Movement->MaxStepHeight = 50.0f;
	// The setter also updates the floor normal limit that the movement code compares against: cos
	// 50° is about 0.64.
	Movement->SetWalkableFloorAngle(50.0f);

	// Default class for a newly spawned car; with a null class DriveNearestCar can only take a car
	// that already exists.
	CarClass = AKestraneExampleCar::StaticClass();
}

bool AKestraneExampleCharacter::IsFlying() const
{
	return GetCharacterMovement()->MovementMode == MOVE_Flying;
}

bool AKestraneExampleCharacter::IsRaining() const
{
	return bRaining;
}

// Derives the speed limits and acceleration from bRunning and the movement mode. It has to be
// called after bRunning changes or flying starts or ends, because nothing here refreshes these
// values per frame.
void AKestraneExampleCharacter::UpdateSpeed()
{
	UCharacterMovementComponent* const Movement = GetCharacterMovement();
	Movement->MaxWalkSpeed = bRunning ? RunSpeed : WalkSpeed;
	Movement->MaxFlySpeed = bRunning ? FastFlySpeed : FlySpeed;
	if (Movement->MovementMode != MOVE_Flying)
	{
		// Every mode except flying lands here, including falling and the disabled mode used while
		// driving; running on the ground raises the top speed but not the acceleration.
		Movement->MaxAcceleration = GroundAcceleration;
	}
	else
	{
		Movement->MaxAcceleration = bRunning ? FastFlyAcceleration : FlyAcceleration;
	}
}

void AKestraneExampleCharacter::ToggleFly()
{
	UCharacterMovementComponent* const Movement = GetCharacterMovement();
	// Leaving flying goes through falling, so the character drops to the ground.
	Movement->SetMovementMode(Movement->MovementMode == MOVE_Flying ? MOVE_Falling : MOVE_Flying);
	// The mode is read again after the switch, so the tutorial step counts only when flight has
	// begun.
	if (Movement->MovementMode == MOVE_Flying)
	{
		TutorialFlags |= TutorialFly;
	}
	// Must follow the mode change, since the acceleration is chosen from the current mode.
	UpdateSpeed();
}

void AKestraneExampleCharacter::ToggleRain()
{
	// Only the target flips here; UpdateRain moves the amount towards it over the next frames, so
	// a second press halfway reverses the ramp from where it stands.
	bRaining = !bRaining;
	if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
	{
		HUD->ShowMessage(bRaining ? NSLOCTEXT("KestraneExamples", "RainOn", "Rain") : NSLOCTEXT("KestraneExamples", "RainOff", "Drying up"),
			NSLOCTEXT("KestraneExamples", "RainText", "Set Road Weather: one call wets every Kestrane surface and fills the puddles."));
	}
}

void AKestraneExampleCharacter::EnterCar()
{
	// The returned car is dropped because a key binding needs a handler that returns nothing.
	DriveNearestCar();
}

void AKestraneExampleCharacter::BeginPlay()
{
	Super::BeginPlay();
	// The constructor leaves the acceleration at the engine default, so this first call sets it.
	UpdateSpeed();
	// Without a network (a hand-laid map) the character stays where the game mode spawned it.
	if (HasAuthority() && FindNetwork(GetWorld()))
	{
		// One shot. PlaceOnNetwork does nothing without authority, so the timer is started only
		// where it can take effect.
		GetWorldTimerManager().SetTimer(PlacementTimer, this, &AKestraneExampleCharacter::PlaceOnNetwork, PlacementDelay, false);
	}
}

void AKestraneExampleCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Runs before the controller check, so a ramp already under way continues after the player has
	// moved into a car.
	UpdateRain(DeltaSeconds);
	// After possession passes to a car this character has no controller, so neither movement nor
	// fall recovery runs. The check also guards the unchecked dereference in MoveFromPolledKeys.
	if (!Cast<APlayerController>(GetController()))
	{
		return;
	}
	MoveFromPolledKeys();
	RecoverFromFall();
}

void AKestraneExampleCharacter::UpdateRain(float DeltaSeconds)
{
	const float Target = bRaining ? 1.0f : 0.0f;
	// The exact comparison is sound because FInterpConstantTo returns the target itself once the
	// gap is tiny. As the test precedes the step, the frame that reaches the target still writes
	// its final values.
	if (RainAmount == Target)
	{
		return;
	}
	// Moves by at most rate times frame time: a 0.1 s frame changes the amount by 0.03.
	RainAmount = FMath::FInterpConstantTo(RainAmount, Target, DeltaSeconds, RainRampRate);
	UMaterialParameterCollection* const Weather = LoadObject<UMaterialParameterCollection>(nullptr, UKestraneLibrary::DefaultWeatherCollectionPath);
	if (!Weather)
	{
		// RainAmount has already advanced, so a missing collection skips only the material update.
		return;
	}
	// At RainAmount 0.5 this writes a wetness of 0.375, and the next line writes puddles of 0.3.
	UKismetMaterialLibrary::SetScalarParameterValue(this, Weather, FName(TEXT("Wetness")), FMath::Clamp(WetnessAtFullRain * RainAmount, 0.0f, 1.0f));
	UKismetMaterialLibrary::SetScalarParameterValue(this, Weather, FName(TEXT("Puddles")), FMath::Clamp(PuddlesAtFullRain * RainAmount, 0.0f, 1.0f));
}

void AKestraneExampleCharacter::MoveFromPolledKeys()
{
	// Precondition: the controller is a player controller, which Tick checks just before the call.
	const APlayerController* const Player = Cast<APlayerController>(GetController());
	const float Forward = PolledAxis(*Player, EKeys::W, EKeys::S);
	const float Side = PolledAxis(*Player, EKeys::D, EKeys::A);
	const FRotator Control = GetControlRotation();
	const FRotator Yaw = YawOnly(Control);
	if (IsFlying())
	{
		// The full rotation forward, so looking up flies up.
		AddMovementInput(Control.Vector(), Forward);
		// Sideways movement uses the yaw alone, so strafing stays level whatever the pitch.
		AddMovementInput(RightAxis(Yaw), Side);
		if (VerticalInput != 0.0f)
		{
			AddMovementInput(FVector::UpVector, VerticalInput);
		}
	}
	else
	{
		AddMovementInput(Yaw.Vector(), Forward);
		AddMovementInput(RightAxis(Yaw), Side);
	}
	if (Forward != 0.0f || Side != 0.0f)
	{
		TutorialFlags |= TutorialMove;
	}
}

// Two separate rescues: a fast fall with no ground near goes back to the network, and a character
// below DeepFallZ is lifted onto ground, whatever its movement mode.
void AKestraneExampleCharacter::RecoverFromFall()
{
	UWorld* const World = GetWorld();
	const UCharacterMovementComponent* const Movement = GetCharacterMovement();
	FHitResult Hit;
	// Under a gravity of 980 cm/s² a fall from rest passes this speed after about 1.4 s, so
	// ordinary jumps do not trigger a trace.
	if (HasAuthority() && Movement->MovementMode == MOVE_Falling && Movement->Velocity.Z < -FastFallSpeed)
	{
		if (!TraceExampleGround(World, GetActorLocation(), this, Hit, FallTraceDistance) && FindNetwork(World))
		{
			PlaceOnNetwork();
		}
	}

	// Read again because PlaceOnNetwork may just have moved the character; the old position could
	// trigger a second rescue.
	const FVector Location = GetActorLocation();
	if (Location.Z < DeepFallZ)
	{
		const FVector Start(Location.X, Location.Y, Location.Z + DeepFallTraceRise);
		if (TraceExampleGround(World, Start, this, Hit, DeepFallTraceDistance))
		{
			// The actor location is the capsule centre, so a lift of 200 leaves the feet of an
			// unscaled capsule 108 cm above the hit point, clear of the ground.
			SetActorLocation(Hit.ImpactPoint + FVector(0.0f, 0.0f, RescueLift), false, nullptr, ETeleportType::None);
		}
		else if (HasAuthority())
		{
			PlaceOnNetwork();
		}
	}
}

void AKestraneExampleCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	UInputComponent* const Input = PlayerInputComponent;
	// W, A, S and D are not bound here, since MoveFromPolledKeys polls them; binding them too
	// would add their input twice.
	Input->BindAxisKey(EKeys::MouseX, this, &AKestraneExampleCharacter::LookYaw);
	Input->BindAxisKey(EKeys::MouseY, this, &AKestraneExampleCharacter::LookPitch);
	Input->BindAxisKey(EKeys::Gamepad_LeftY, this, &AKestraneExampleCharacter::MoveForward);
	Input->BindAxisKey(EKeys::Gamepad_LeftX, this, &AKestraneExampleCharacter::MoveRight);
	Input->BindAxisKey(EKeys::Gamepad_RightX, this, &AKestraneExampleCharacter::LookYaw);
	Input->BindKey(EKeys::SpaceBar, IE_Pressed, this, &AKestraneExampleCharacter::UpPressed);
	Input->BindKey(EKeys::SpaceBar, IE_Released, this, &AKestraneExampleCharacter::UpReleased);
	Input->BindKey(EKeys::LeftControl, IE_Pressed, this, &AKestraneExampleCharacter::DownPressed);
	Input->BindKey(EKeys::LeftControl, IE_Released, this, &AKestraneExampleCharacter::DownReleased);
	Input->BindKey(EKeys::LeftShift, IE_Pressed, this, &AKestraneExampleCharacter::RunPressed);
	Input->BindKey(EKeys::LeftShift, IE_Released, this, &AKestraneExampleCharacter::RunReleased);
	Input->BindKey(EKeys::F, IE_Pressed, this, &AKestraneExampleCharacter::ToggleFly);
	Input->BindKey(EKeys::E, IE_Pressed, this, &AKestraneExampleCharacter::EnterCar);
	Input->BindKey(EKeys::H, IE_Pressed, this, &AKestraneExampleCharacter::ToggleHelp);
	// R and N share one handler, which reads Shift itself to ask for the previous seed.
	Input->BindKey(EKeys::R, IE_Pressed, this, &AKestraneExampleCharacter::NewNetworkKey);
	Input->BindKey(EKeys::N, IE_Pressed, this, &AKestraneExampleCharacter::NewNetworkKey);
	Input->BindKey(EKeys::M, IE_Pressed, this, &AKestraneExampleCharacter::NextMap);
	Input->BindKey(EKeys::G, IE_Pressed, this, &AKestraneExampleCharacter::NextSurface);
	Input->BindKey(EKeys::P, IE_Pressed, this, &AKestraneExampleCharacter::ToggleRain);
	Input->BindKey(EKeys::Gamepad_FaceButton_Top, IE_Pressed, this, &AKestraneExampleCharacter::ToggleFly);
	Input->BindKey(EKeys::Gamepad_FaceButton_Left, IE_Pressed, this, &AKestraneExampleCharacter::EnterCar);
	// The template argument is a zero-based index: key 1 passes 0 and key 9 passes 8.
	Input->BindKey(EKeys::One, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<0>);
	Input->BindKey(EKeys::Two, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<1>);
	Input->BindKey(EKeys::Three, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<2>);
	Input->BindKey(EKeys::Four, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<3>);
	Input->BindKey(EKeys::Five, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<4>);
	Input->BindKey(EKeys::Six, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<5>);
	Input->BindKey(EKeys::Seven, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<6>);
	Input->BindKey(EKeys::Eight, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<7>);
	Input->BindKey(EKeys::Nine, IE_Pressed, this, &AKestraneExampleCharacter::ShowcaseKey<8>);
}

void AKestraneExampleCharacter::LookYaw(float Value)
{
	AddControllerYawInput(Value);
	if (FMath::Abs(Value) > LookTutorialThreshold)
	{
		TutorialFlags |= TutorialLook;
	}
}

void AKestraneExampleCharacter::LookPitch(float Value)
{
	AddControllerPitchInput(-Value);
}

void AKestraneExampleCharacter::MoveForward(float Value)
{
	// Axis bindings fire every frame, also with the stick at rest, so zero returns early.
	if (Value == 0.0f || !GetController())
	{
		return;
	}
	// The stick moves along the level heading even in flight, unlike W, which follows the view
	// pitch.
	AddMovementInput(YawOnly(GetController()->GetControlRotation()).Vector(), Value);
}

void AKestraneExampleCharacter::MoveRight(float Value)
{
	if (Value == 0.0f || !GetController())
	{
		return;
	}
	AddMovementInput(RightAxis(YawOnly(GetController()->GetControlRotation())), Value);
}

void AKestraneExampleCharacter::UpPressed()
{
	// The mode at the moment of the press decides between climbing and jumping.
	if (IsFlying())
	{
		VerticalInput = 1.0f;
	}
	else
	{
		Jump();
	}
}

void AKestraneExampleCharacter::UpReleased()
{
	// Both actions end here, because the mode may have changed since the press; otherwise a flyer
	// could keep climbing after the key is up.
	VerticalInput = 0.0f;
	StopJumping();
}

void AKestraneExampleCharacter::DownPressed()
{
	// Set in any mode, but read only while flying.
	VerticalInput = -1.0f;
}

void AKestraneExampleCharacter::DownReleased()
{
	VerticalInput = 0.0f;
}

void AKestraneExampleCharacter::RunPressed()
{
	bRunning = true;
	UpdateSpeed();
}

void AKestraneExampleCharacter::RunReleased()
{
	bRunning = false;
	UpdateSpeed();
}

void AKestraneExampleCharacter::ToggleHelp()
{
	if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
	{
		HUD->bShowHelp = !HUD->bShowHelp;
	}
}

// Traces straight down from Start and is shared by fall recovery and network placement. It returns
// false for a null world as well as for no hit, so read OutHit only after true.
bool TraceExampleGround(const UWorld* World, const FVector& Start, const AActor* IgnoredActor, FHitResult& OutHit, float Distance)
{
	if (!World)
	{
		return false;
	}
	static const FName TraceTag(TEXT("KestraneExampleGround"));
	// True asks for a trace against complex collision. The ignored actor keeps a trace that starts
	// above or inside the character from hitting the character itself.
	const FCollisionQueryParams Params(TraceTag, true, IgnoredActor);
	return World->LineTraceSingleByChannel(OutHit, Start, Start - FVector(0.0f, 0.0f, Distance), ECC_Visibility, Params);
}
