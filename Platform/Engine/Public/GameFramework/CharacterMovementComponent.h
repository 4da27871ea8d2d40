#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "Engine/MovementMode.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;
class UCapsuleComponent;

/** The floor under a walking character, from the last floor search. */
struct FFindFloorResult
{
	/** Something is below within the search distance. */
	bool bBlockingHit = false;
	/** It is walkable (see UCharacterMovementComponent::IsWalkable). */
	bool bWalkableFloor = false;
	/** From the capsule's bottom to the floor, cm. */
	float FloorDist = 0.0f;
	FHitResult HitResult;

	bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
};

/**
 * Moves an ACharacter's capsule through the collision world by sweeps, on the capsule's own
 * channel and responses, passing through its own actor. After the pawn's Tick each frame it
 * takes the pawn's input (clamped to length 1, times MaxAcceleration; its Z dropped unless
 * flying) and moves by its mode, in steps of at most MaxSimulationTimeStep:
 * - Walking: velocity from acceleration, GroundFriction and, without input,
 *   BrakingDecelerationWalking; the move follows the floor's slope. A blocking wall is stepped
 *   up when the capsule, raised by MaxStepHeight, gets past it and comes down on a walkable
 *   floor at most MaxStepHeight higher; otherwise the move slides along it. After the move the
 *   floor is searched up to MaxStepHeight below (so the character follows steps down) and the
 *   capsule is kept 1.9 to 2.4 cm above it; without a walkable floor the character falls.
 * - Falling: gravity (GetGravityZ) and AirControl times the input's acceleration, no braking;
 *   on a walkable floor it lands (walking), on anything else it slides along.
 * - Flying: no gravity; velocity from acceleration and, without input, BrakingDecelerationFlying
 *   with a light fluid friction (FlyingFriction); slides along what blocks it.
 * - None: stands still; input is dropped.
 * A floor is walkable when its impact normal's Z is at least GetWalkableFloorZ().
 *
 * Defaults, engine-like where the example game sets nothing (cm, s): MaxWalkSpeed 600,
 * MaxFlySpeed 600, MaxAcceleration 2048, GroundFriction 8, BrakingFrictionFactor 2,
 * BrakingDecelerationWalking 2048, BrakingDecelerationFalling 0, BrakingDecelerationFlying 0,
 * FlyingFriction 0.15, JumpZVelocity 420, AirControl 0.05, GravityScale 1 (gravity -980),
 * MaxStepHeight 45, walkable floor angle 44.765 degrees (Z 0.71). The mode starts as walking.
 */
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent();

	/** Read back at once after SetMovementMode. */
	TEnumAsByte<EMovementMode> MovementMode = MOVE_Walking;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float GravityScale = 1.0f;
	/** cm: the highest step walked up. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float MaxStepHeight = 45.0f;
	/** cm/s: the upward speed of a jump. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float JumpZVelocity = 420.0f;
	/** cm/s. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float MaxWalkSpeed = 600.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float MaxFlySpeed = 600.0f;
	/** cm/s^2 at full input. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float MaxAcceleration = 2048.0f;
	/** 1/s: how fast walking turns and slows towards the input's direction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float GroundFriction = 8.0f;
	/** Multiplies the friction while braking (no input). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float BrakingFrictionFactor = 2.0f;
	/** cm/s^2 of constant slowing without input. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float BrakingDecelerationWalking = 2048.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float BrakingDecelerationFalling = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float BrakingDecelerationFlying = 0.0f;
	/** 1/s: friction while flying (the engine's default air volume, halved). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float FlyingFriction = 0.15f;
	/** 0..1: the share of the input's acceleration that acts while falling. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement")
	float AirControl = 0.05f;
	/** s: the longest step of one simulation iteration. */
	UPROPERTY(EditAnywhere, Category = "Character Movement")
	float MaxSimulationTimeStep = 0.05f;

	/** Switches mode at once: walking drops vertical speed and finds the floor; none stops; flying and falling keep the velocity. */
	void SetMovementMode(EMovementMode NewMovementMode);

	/** Degrees; sets the walkable floor Z to its cosine. */
	void SetWalkableFloorAngle(float InWalkableFloorAngle);
	float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
	float GetWalkableFloorZ() const { return WalkableFloorZ; }
	bool IsWalkable(const FHitResult& Hit) const;

	/** cm/s^2, negative: -980 times GravityScale. */
	float GetGravityZ() const;

	/** The mode's speed limit: MaxWalkSpeed walking and falling, MaxFlySpeed flying, 0 otherwise. */
	virtual float GetMaxSpeed() const override;
	virtual bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	virtual bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	virtual bool IsFlying() const override { return MovementMode == MOVE_Flying; }
	bool IsWalking() const { return IsMovingOnGround(); }

	/** On the ground: upward JumpZVelocity and falling; true when it jumped. */
	virtual bool DoJump();

	/** The last frame's acceleration, cm/s^2. */
	FVector GetCurrentAcceleration() const { return Acceleration; }
	const FFindFloorResult& GetCurrentFloor() const { return CurrentFloor; }

	ACharacter* GetCharacterOwner() const;

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	UCapsuleComponent* GetCapsule() const;

	/** One step of the current mode. */
	void StartNewPhysics(float DeltaTime);
	void PhysWalking(float DeltaTime);
	void PhysFalling(float DeltaTime);
	void PhysFlying(float DeltaTime);

	/** The engine's velocity update: friction turns the velocity towards the acceleration; without acceleration it brakes. */
	void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
	void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);

	/** Sweeps the capsule by Delta and moves it to where the sweep stops; a start inside something is pushed out first. */
	bool SafeMove(const FVector& Delta, FHitResult& OutHit);
	/** The capsule (its radius scaled; 0 makes a line) from Start to End on the capsule's channel and responses, passing through the owner. */
	bool SweepCapsule(const FVector& Start, const FVector& End, FHitResult& OutHit, float RadiusScale = 1.0f) const;

	void MoveAlongFloor(const FVector& Delta);
	bool StepUp(const FVector& Delta);
	/** Moves along Hit's surface by the rest of Delta; bHorizontal keeps a walking slide off walls' slopes. */
	void SlideAlongSurface(const FVector& Delta, float Time, const FHitResult& Hit, bool bHorizontal);
	FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit) const;

	/** Searches below the capsule at Location down to the floor search distance. */
	void FindFloor(const FVector& Location, FFindFloorResult& OutFloor, float SearchDistance) const;
	/** Keeps the capsule between 1.9 and 2.4 cm above CurrentFloor. */
	void AdjustFloorHeight();
	void ProcessLanded();

	FVector Acceleration = FVector::ZeroVector;
	FFindFloorResult CurrentFloor;
	/** Degrees. */
	float WalkableFloorAngle = 44.765f;
	float WalkableFloorZ = 0.71f;
};
