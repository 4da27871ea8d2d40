/*
 * Moves an upright capsule by sweeping it through the collision world. TickComponent turns the
 * pending input into Acceleration, lets the character jump, then cuts the frame into steps, each
 * handed to the routine of the current MovementMode. Those routines update Velocity, move through
 * SafeMove and hand over to one another by SetMovementMode: walking turns to falling when no
 * walkable floor is found, and falling lands on one. CurrentFloor, found at the end of a walking
 * step, gives the next step its ramp to follow.
 */
#include "GameFramework/CharacterMovementComponent.h"

#include "Collision/CollisionBridge.h"
#include "CollisionQueryFilter.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"

namespace
{
	/** cm: the capsule floats between these above its floor, so a walk along it never starts touching it. */
	constexpr float MinFloorDist = 1.9f;
	constexpr float MaxFloorDist = 2.4f;
	/** s: braking is integrated in steps no longer than this. */
	constexpr float BrakingSubStepTime = 1.0f / 33.0f;
	/** cm/s: braking below this speed stops. */
	constexpr float BrakeToStopVelocity = 10.0f;
	/** s: shorter steps are not simulated. */
	constexpr float MinTickTime = 1e-6f;
	/** Iterations of one tick (each at most MaxSimulationTimeStep). */
	constexpr int32 MaxSimulationIterations = 8;
	/** cm: extra push out of a start inside something. */
	constexpr float PenetrationPullback = 0.125f;
	/** cm: a blocked move stops this far off the surface along its normal, so the next move along or away from it does not start touching it. */
	constexpr float HitPullback = 0.1f;
	/** The floor sweep's radius share, so a wall beside the capsule is not taken for floor. */
	constexpr float FloorSweepRadiusScale = 0.9f;
	constexpr float DefaultGravityZ = -980.0f;
}

UCharacterMovementComponent::UCharacterMovementComponent() = default;

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const
{
	return Cast<ACharacter>(GetOwner());
}

// Null when the updated component is not a capsule; TickComponent then simulates nothing.
UCapsuleComponent* UCharacterMovementComponent::GetCapsule() const
{
	return Cast<UCapsuleComponent>(UpdatedComponent);
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f);
	// Kept as the least Z a walkable surface's unit normal may have: 60 degrees gives 0.5, so a 45
	// degree slope (0.707) passes and a 70 degree one (0.342) does not.
	WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	// The tolerance keeps a slope exactly at the limit walkable despite rounding.
	return Hit.bBlockingHit && Hit.ImpactNormal.Z >= WalkableFloorZ - UE_KINDA_SMALL_NUMBER;
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return DefaultGravityZ * GravityScale;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
	// PhysFalling takes Velocity.Z out before CalcVelocity, so this limits the sideways speed and
	// not the fall.
	case MOVE_Falling:
		return MaxWalkSpeed;
	case MOVE_Flying:
		return MaxFlySpeed;
	default:
		return 0.0f;
	}
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode)
{
	const EMovementMode PreviousMode = MovementMode;
	MovementMode = NewMovementMode;
	if (NewMovementMode == MOVE_None)
	{
		Velocity = FVector::ZeroVector;
		Acceleration = FVector::ZeroVector;
	}
	else if (IsMovingOnGround())
	{
		Velocity.Z = 0.0f;
		if (GetCapsule())
		{
			// The search reaches a step height down, and AdjustFloorHeight then draws the capsule
			// to the floor found.
			FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor, MaxFloorDist + MaxStepHeight);
			AdjustFloorHeight();
		}
	}
	else
	{
		CurrentFloor = FFindFloorResult();
	}
	// Told last, because OnMovementModeChanged asks this component for its new mode. Setting the
	// same mode again tells nobody.
	if (ACharacter* Character = GetCharacterOwner(); Character && PreviousMode != NewMovementMode)
	{
		Character->OnMovementModeChanged(PreviousMode);
	}
}

bool UCharacterMovementComponent::DoJump()
{
	if (!IsMovingOnGround())
	{
		return false;
	}
	// Keeps a faster rise than the jump's own: if JumpZVelocity is 420, a Velocity.Z of 0 becomes
	// 420 and one of 600 stays.
	Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
	SetMovementMode(MOVE_Falling);
	return true;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Consumed before the early return, so input given while movement is off does not pile up and
	// push the character later.
	FVector Input = ConsumeInputVector();
	if (!GetCapsule() || !UpdatedComponent->IsRegistered() || MovementMode == MOVE_None || DeltaTime < MinTickTime)
	{
		Acceleration = FVector::ZeroVector;
		return;
	}
	if (!IsFlying() && MovementMode != MOVE_Swimming)
	{
		// Dropped before the clamp below: on the ground an input of (0.6, 0, 0.8) gives 0.6 of
		// MaxAcceleration.
		Input.Z = 0.0f;
	}
	// A diagonal (1, 1, 0) is cut to length 1, while a half-pressed stick still gives half the
	// acceleration.
	Acceleration = Input.GetClampedToMaxSize(1.0f) * MaxAcceleration;

	if (ACharacter* Character = GetCharacterOwner())
	{
		// Ahead of the steps, so a jump leaves the ground in this same tick.
		Character->CheckJumpInput(DeltaTime);
	}

	float Remaining = DeltaTime;
	for (int32 Iteration = 0; Iteration < MaxSimulationIterations && Remaining >= MinTickTime && MovementMode != MOVE_None; ++Iteration)
	{
		// The last iteration takes all that is left, so no time is lost. With a limit of 0.05 s, a
		// 0.12 s frame runs as 0.05, 0.05 and 0.02, and a 1 s frame as seven steps of 0.05 and one
		// of 0.65.
		const float Step = Iteration == MaxSimulationIterations - 1 ? Remaining : FMath::Min(Remaining, MaxSimulationTimeStep);
		Remaining -= Step;
		StartNewPhysics(Step);
	}
}

void UCharacterMovementComponent::StartNewPhysics(float DeltaTime)
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		PhysWalking(DeltaTime);
		break;
	case MOVE_Falling:
		PhysFalling(DeltaTime);
		break;
	case MOVE_Flying:
		PhysFlying(DeltaTime);
		break;
	default:
		// Swimming and custom modes are not simulated: the character stands.
		Velocity = FVector::ZeroVector;
		break;
	}
}

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration)
{
	const float MaxSpeed = GetMaxSpeed();
	const bool bZeroAcceleration = Acceleration.IsZero();
	// The margin keeps a speed just clamped to the maximum from counting as over it through
	// rounding.
	const bool bVelocityOverMax = Velocity.SizeSquared() > FMath::Square(MaxSpeed) * 1.0001f;

	if (bZeroAcceleration || bVelocityOverMax)
	{
		const FVector OldVelocity = Velocity;
		ApplyVelocityBraking(DeltaTime, Friction * FMath::Max(0.0f, BrakingFrictionFactor), BrakingDeceleration);
		// Braking down from above the limit stops at the limit while the input still pushes on.
		if (bVelocityOverMax && Velocity.SizeSquared() < FMath::Square(MaxSpeed) && (Acceleration | OldVelocity) > 0.0f)
		{
			Velocity = OldVelocity.GetSafeNormal() * MaxSpeed;
		}
	}
	else
	{
		// Friction turns the velocity towards the input's direction.
		const FVector AccelerationDirection = Acceleration.GetSafeNormal();
		const float Speed = Velocity.Size();
		// Speed 100 along X with input along Y, friction 8 and a 0.05 s step gives a share of 0.4
		// and a velocity of (60, 40). The cap at 1 keeps a long step from turning past the input.
		Velocity = Velocity - (Velocity - AccelerationDirection * Speed) * FMath::Min(DeltaTime * Friction, 1.0f);
	}

	if (bFluid)
	{
		Velocity = Velocity * (1.0f - FMath::Min(Friction * DeltaTime, 1.0f));
	}

	if (!bZeroAcceleration)
	{
		// A speed still over the maximum becomes its own limit: the input can steer it but not add
		// to it.
		const float NewMaxSpeed = bVelocityOverMax ? Velocity.Size() : MaxSpeed;
		Velocity += Acceleration * DeltaTime;
		Velocity = Velocity.GetClampedToMaxSize(NewMaxSpeed);
	}
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (Velocity.IsZero() || DeltaTime < MinTickTime)
	{
		return;
	}
	const bool bZeroFriction = Friction <= 0.0f;
	const bool bZeroBraking = BrakingDeceleration <= 0.0f;
	if (bZeroFriction && bZeroBraking)
	{
		return;
	}
	const FVector OldVelocity = Velocity;
	const FVector ReverseAcceleration = bZeroBraking ? FVector::ZeroVector : Velocity.GetSafeNormal() * -BrakingDeceleration;
	float Remaining = DeltaTime;
	while (Remaining >= MinTickTime)
	{
		// Friction depends on the speed, so it needs short steps; constant braking alone is exact
		// in one. Halving near the end avoids a tiny last step: 0.1 s runs as about 0.030, 0.030,
		// 0.020 and 0.020.
		const float Step = (Remaining > BrakingSubStepTime && !bZeroFriction) ? FMath::Min(BrakingSubStepTime, Remaining * 0.5f) : Remaining;
		Remaining -= Step;
		Velocity = Velocity + (Velocity * -Friction + ReverseAcceleration) * Step;
		// Braking may stop the motion but never reverse it. At speed 20, a deceleration of 2048
		// over 0.03 s would give about -41, so the result is zero.
		if ((Velocity | OldVelocity) <= 0.0f)
		{
			Velocity = FVector::ZeroVector;
			return;
		}
	}
	// Friction alone only approaches zero, so the remainder is cut off here; the larger threshold
	// applies only with a braking deceleration.
	if (Velocity.SizeSquared() <= UE_KINDA_SMALL_NUMBER || (!bZeroBraking && Velocity.SizeSquared() <= FMath::Square(BrakeToStopVelocity)))
	{
		Velocity = FVector::ZeroVector;
	}
}

// Sweeps without rotation against what the capsule's own collision responses name, ignoring the
// owner. RadiusScale narrows the radius but not the half height, so distances to a flat floor stay
// the same.
bool UCharacterMovementComponent::SweepCapsule(const FVector& Start, const FVector& End, FHitResult& OutHit, float RadiusScale) const
{
	const UCapsuleComponent* Capsule = GetCapsule();
	const UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		OutHit = FHitResult();
		return false;
	}
	// A radius scale of 0 is a line along the capsule's axis.
	const FCollisionShape Shape = RadiusScale > 0.0f ? FCollisionShape::MakeCapsule(Capsule->GetScaledCapsuleRadius() * RadiusScale, Capsule->GetScaledCapsuleHalfHeight()) : FCollisionShape();
	FCollisionQueryParams Params(FName(TEXT("CharacterMovement")), false, GetOwner());
	const FCollisionQueryFilter Filter = FCollisionQueryFilter::ByChannel(Capsule->GetCollisionObjectType(), Capsule->GetCollisionResponseToChannels());
	return CollisionBridge::SweepSingle(World->GetCollisionWorld(), OutHit, Start, End, FQuat::Identity, Shape, Filter, Params);
}

// Moves the capsule as far as the sweep allows and returns whether it was blocked. OutHit is reset
// first, so a zero move reports no hit.
bool UCharacterMovementComponent::SafeMove(const FVector& Delta, FHitResult& OutHit)
{
	OutHit = FHitResult();
	if (Delta.IsNearlyZero(1e-6f))
	{
		return false;
	}
	FVector Start = UpdatedComponent->GetComponentLocation();
	SweepCapsule(Start, Start + Delta, OutHit);
	if (OutHit.bStartPenetrating)
	{
		// Out along the overlap's normal first, then the move again from there.
		const FVector Adjusted = Start + OutHit.Normal * (OutHit.PenetrationDepth + PenetrationPullback);
		FHitResult Check;
		SweepCapsule(Adjusted, Adjusted, Check);
		// The pushed-out place is taken only if it is free; otherwise the capsule could end up
		// inside something else.
		if (!Check.bStartPenetrating)
		{
			Start = Adjusted;
			UpdatedComponent->SetWorldLocation(Start);
		}
		SweepCapsule(Start, Start + Delta, OutHit);
		if (OutHit.bStartPenetrating)
		{
			// Still inside something: Delta is not applied, and bStartPenetrating stays set in
			// OutHit for MoveAlongFloor and StepUp to test.
			return true;
		}
	}
	UpdatedComponent->SetWorldLocation(OutHit.bBlockingHit ? OutHit.Location + OutHit.Normal * HitPullback : Start + Delta);
	return OutHit.bBlockingHit;
}

FVector UCharacterMovementComponent::ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit) const
{
	const FVector FloorNormal = RampHit.ImpactNormal;
	// A flat floor needs no change, and the lower bound on Z keeps the division below away from
	// zero when the walkable angle is near 90 degrees.
	if (RampHit.bBlockingHit && FloorNormal.Z < 1.0f - UE_KINDA_SMALL_NUMBER && FloorNormal.Z > UE_KINDA_SMALL_NUMBER && IsWalkable(RampHit))
	{
		// Up or down the ramp at the same horizontal speed.
		const float FloorDot = Delta | FloorNormal;
		// Z is chosen so that the result lies in the ramp's plane, which needs a Delta without Z
		// of its own. On a 45 degree ramp with normal (-0.707, 0, 0.707), a Delta of (10, 0, 0)
		// has a dot of -7.07 and becomes (10, 0, 10).
		return FVector(Delta.X, Delta.Y, -FloorDot / FloorNormal.Z);
	}
	return Delta;
}

void UCharacterMovementComponent::PhysWalking(float DeltaTime)
{
	Velocity.Z = 0.0f;
	CalcVelocity(DeltaTime, GroundFriction, false, BrakingDecelerationWalking);
	const FVector Delta = Velocity * DeltaTime;
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	if (!Delta.IsNearlyZero(1e-6f))
	{
		MoveAlongFloor(Delta);
	}

	// Reaching a step height down keeps the character walking down stairs and slopes; a deeper
	// drop makes it fall.
	FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor, MaxFloorDist + MaxStepHeight);
	if (!CurrentFloor.IsWalkableFloor())
	{
		SetMovementMode(MOVE_Falling);
		return;
	}
	AdjustFloorHeight();
	// What the walk made of the velocity: a slide along a wall or a blocked move slows it.
	if (DeltaTime > 0.0f)
	{
		const FVector Moved = UpdatedComponent->GetComponentLocation() - OldLocation;
		const FVector Horizontal(Moved.X / DeltaTime, Moved.Y / DeltaTime, 0.0f);
		// The speed is only ever lowered, so a push out of an overlap cannot add any. At 600 cm/s
		// a 0.05 s step wants 30 cm; if a slide covers 15, the velocity becomes 300.
		if (Horizontal.SizeSquared() < Velocity.SizeSquared())
		{
			Velocity = Horizontal;
		}
	}
}

void UCharacterMovementComponent::MoveAlongFloor(const FVector& Delta)
{
	FHitResult Hit;
	const FVector RampDelta = CurrentFloor.IsWalkableFloor() ? ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult) : Delta;
	SafeMove(RampDelta, Hit);
	float PercentLeft = 1.0f;
	if (Hit.bStartPenetrating)
	{
		return;
	}
	if (Hit.bBlockingHit && Hit.Time > 0.0f && Hit.Normal.Z > UE_KINDA_SMALL_NUMBER && IsWalkable(Hit))
	{
		// A walkable ramp ahead: the rest of the move goes up it.
		PercentLeft = 1.0f - Hit.Time;
		// The new delta is computed from Hit before SafeMove clears and refills it.
		SafeMove(ComputeGroundMovementDelta(Delta * PercentLeft, Hit), Hit);
		// The shares multiply: a first hit at 0.4 leaves 0.6, and a second halfway along that
		// leaves 0.3.
		PercentLeft *= Hit.bBlockingHit ? 1.0f - Hit.Time : 0.0f;
	}
	else if (Hit.bBlockingHit)
	{
		PercentLeft = 1.0f - Hit.Time;
	}
	if (Hit.bBlockingHit && PercentLeft > 0.0f)
	{
		const FVector Rest = Delta * PercentLeft;
		// A failed StepUp puts the capsule back, so the slide starts from where the move was
		// blocked.
		if (!StepUp(Rest))
		{
			SlideAlongSurface(Delta, PercentLeft, Hit, true);
		}
	}
}

// Tries the rest of a blocked move as up, across and down. A failure on the way restores the
// original location, and success needs a walkable surface under the capsule at the end.
bool UCharacterMovementComponent::StepUp(const FVector& Delta)
{
	if (MaxStepHeight <= 0.0f || Delta.IsNearlyZero(1e-4f))
	{
		return false;
	}
	const FVector Original = UpdatedComponent->GetComponentLocation();
	const auto Revert = [this, &Original]() {
		UpdatedComponent->SetWorldLocation(Original);
		return false;
	};

	FHitResult Hit;
	SafeMove(FVector(0.0f, 0.0f, MaxStepHeight), Hit);
	if (Hit.bStartPenetrating)
	{
		return Revert();
	}
	// A low ceiling may cut the rise short, so the way down is measured from the height really
	// gained.
	const float Raised = UpdatedComponent->GetComponentLocation().Z - Original.Z;

	SafeMove(FVector(Delta.X, Delta.Y, 0.0f), Hit);
	// Blocked at once even when raised: the obstacle is higher than a step. A partial advance is
	// accepted.
	if (Hit.bStartPenetrating || (Hit.bBlockingHit && Hit.Time <= 0.0f))
	{
		return Revert();
	}

	// The extra 4.8 cm reaches below the starting height, since the capsule floats above its floor
	// and may come down on the same level.
	SafeMove(FVector(0.0f, 0.0f, -(Raised + MaxFloorDist * 2.0f)), Hit);
	if (!Hit.bBlockingHit || Hit.bStartPenetrating || !IsWalkable(Hit))
	{
		return Revert();
	}
	const float Climbed = UpdatedComponent->GetComponentLocation().Z - Original.Z;
	if (Climbed > MaxStepHeight + MaxFloorDist)
	{
		return Revert();
	}
	return true;
}

void UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FHitResult& Hit, bool bHorizontal)
{
	FVector Normal = Hit.Normal;
	if (bHorizontal)
	{
		// Walking never climbs what it cannot walk on: the wall counts as upright.
		Normal.Z = 0.0f;
		Normal = Normal.GetSafeNormal();
	}
	// A purely vertical normal has no horizontal part, so there is no wall to slide along.
	if (Normal.IsZero())
	{
		return;
	}
	FVector SlideDelta = Delta * Time;
	// Takes out the part going into the surface: (10, 10, 0) against the normal (-1, 0, 0) has a
	// dot of -10 and leaves (0, 10, 0).
	SlideDelta = SlideDelta - Normal * (SlideDelta | Normal);
	if (bHorizontal)
	{
		SlideDelta.Z = 0.0f;
	}
	// A head-on hit leaves nothing to slide, and a slide must not lead backwards.
	if ((SlideDelta | Delta) <= 0.0f)
	{
		return;
	}
	FHitResult SlideHit;
	SafeMove(SlideDelta, SlideHit);
}

// Sweeps first, then falls back to a line. If the line finds nothing walkable, an unwalkable sweep
// hit stays in OutFloor with bWalkableFloor false.
void UCharacterMovementComponent::FindFloor(const FVector& Location, FFindFloorResult& OutFloor, float SearchDistance) const
{
	OutFloor = FFindFloorResult();
	const UCapsuleComponent* Capsule = GetCapsule();
	if (!Capsule)
	{
		return;
	}
	FHitResult Hit;
	SweepCapsule(Location, Location - FVector(0.0f, 0.0f, SearchDistance), Hit, FloorSweepRadiusScale);
	if (Hit.bBlockingHit && !Hit.bStartPenetrating)
	{
		OutFloor.bBlockingHit = true;
		OutFloor.FloorDist = Hit.Distance;
		OutFloor.HitResult = Hit;
		OutFloor.bWalkableFloor = IsWalkable(Hit);
		if (OutFloor.bWalkableFloor)
		{
			return;
		}
	}
	// The sweep touched an edge or a slope: a line straight down tells what stands under the centre.
	const float HalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	FHitResult LineHit;
	SweepCapsule(Location, Location - FVector(0.0f, 0.0f, HalfHeight + SearchDistance), LineHit, 0.0f);
	if (LineHit.bBlockingHit && !LineHit.bStartPenetrating && IsWalkable(LineHit))
	{
		OutFloor.bBlockingHit = true;
		OutFloor.bWalkableFloor = true;
		// The line starts at the capsule's centre, so the half height comes off: with 88, a
		// distance of 90 means a floor 2 cm below the capsule.
		OutFloor.FloorDist = FMath::Max(0.0f, LineHit.Distance - HalfHeight);
		OutFloor.HitResult = LineHit;
	}
}

void UCharacterMovementComponent::AdjustFloorHeight()
{
	if (!CurrentFloor.IsWalkableFloor() || (CurrentFloor.FloorDist >= MinFloorDist && CurrentFloor.FloorDist <= MaxFloorDist))
	{
		return;
	}
	// The middle of the band, 2.15 cm: a floor 10 cm below gives a move of -7.85, one at 0.5 cm a
	// move of +1.65.
	const float Target = 0.5f * (MinFloorDist + MaxFloorDist);
	FHitResult Hit;
	SafeMove(FVector(0.0f, 0.0f, Target - CurrentFloor.FloorDist), Hit);
	CurrentFloor.FloorDist = Hit.bBlockingHit ? CurrentFloor.FloorDist : Target;
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime)
{
	const FVector OldVelocity = Velocity;
	// Lateral: the input's acceleration scaled by AirControl, no braking, no friction by default.
	const FVector FullAcceleration = Acceleration;
	// CalcVelocity reads the Acceleration member, so it is scaled in place and restored
	// afterwards. Without that, a second step in the same tick would apply AirControl twice.
	Acceleration = FVector(Acceleration.X, Acceleration.Y, 0.0f) * AirControl;
	const float VerticalSpeed = Velocity.Z;
	// Taken out so that neither the speed limit nor braking touches the fall.
	Velocity.Z = 0.0f;
	CalcVelocity(DeltaTime, 0.0f, false, BrakingDecelerationFalling);
	Acceleration = FullAcceleration;
	// From rest at a gravity of -980, 0.1 s gives -98 cm/s; the averaged move is then -4.9 cm,
	// which equals half of gravity times the time squared.
	Velocity.Z = VerticalSpeed + GetGravityZ() * DeltaTime;

	// The average of the old and new velocity: exact for constant gravity.
	const FVector Delta = (OldVelocity + Velocity) * 0.5f * DeltaTime;
	FHitResult Hit;
	SafeMove(Delta, Hit);
	if (Hit.bBlockingHit)
	{
		if (IsWalkable(Hit) && Hit.Normal.Z > 0.0f)
		{
			ProcessLanded();
			return;
		}
		// Along what was hit, keeping the part of the velocity that does not go into it.
		const float IntoSurface = Velocity | Hit.Normal;
		// Only motion into the surface is cancelled. Rising at 300 into a ceiling with normal (0,
		// 0, -1) gives -300 here and leaves Velocity.Z at 0, so the fall starts at once.
		if (IntoSurface < 0.0f)
		{
			Velocity -= Hit.Normal * IntoSurface;
		}
		SlideAlongSurface(Delta, 1.0f - Hit.Time, Hit, false);
	}
	// Not while rising: a jump's first step may still be close to the floor it left and would land
	// again.
	if (Velocity.Z <= 0.0f)
	{
		FFindFloorResult Floor;
		FindFloor(UpdatedComponent->GetComponentLocation(), Floor, MaxFloorDist);
		if (Floor.IsWalkableFloor())
		{
			ProcessLanded();
		}
	}
}

void UCharacterMovementComponent::ProcessLanded()
{
	Velocity.Z = 0.0f;
	// Comes before Landed, because it finds the CurrentFloor passed there and lets the character
	// reset its jump count.
	SetMovementMode(MOVE_Walking);
	if (ACharacter* Character = GetCharacterOwner())
	{
		Character->Landed(CurrentFloor.HitResult);
	}
}

void UCharacterMovementComponent::PhysFlying(float DeltaTime)
{
	// The fluid flag makes friction damp the speed even while there is input; no gravity is added.
	CalcVelocity(DeltaTime, FlyingFriction, true, BrakingDecelerationFlying);
	const FVector Delta = Velocity * DeltaTime;
	FHitResult Hit;
	SafeMove(Delta, Hit);
	if (Hit.bBlockingHit && !Hit.bStartPenetrating)
	{
		const float IntoSurface = Velocity | Hit.Normal;
		if (IntoSurface < 0.0f)
		{
			Velocity -= Hit.Normal * IntoSurface;
		}
		SlideAlongSurface(Delta, 1.0f - Hit.Time, Hit, false);
	}
}
