#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "KestraneExampleCar.generated.h"

class AKestraneExampleCharacter;
class UBoxComponent;
class UCameraComponent;
class USpringArmComponent;
class UStaticMeshComponent;

/**
 * The example game's drivable car: an arcade pawn without wheels or physics. It slides along the
 * ground on its swept box, hovers 80 cm above four ground probes, tilts with the ground, falls
 * when it leaves it and knows whether it is on a road. W/S (or Up/Down) and A/D (or Left/Right)
 * are polled each tick; the other keys are bound in SetupPlayerInputComponent, and G, P, R and N
 * are passed on to the character riding hidden inside (Driver). Driven on the host only.
 */
UCLASS(config = Game)
class KESTRANE_API AKestraneExampleCar : public APawn
{
	GENERATED_BODY()

public:
	AKestraneExampleCar();

	/** The root and collision body: a box of half sizes (210, 88, 45) cm, profile "Pawn". */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Kestrane|Example")
	UBoxComponent* Box = nullptr;
	/** The visible mesh, 80 cm below the box's centre, without collision; the mesh comes from content. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Kestrane|Example")
	UStaticMeshComponent* Body = nullptr;
	/** Camera boom, 820 cm long, raised 160 cm at its end, lagging at 7; inherits yaw only. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Kestrane|Example")
	USpringArmComponent* Arm = nullptr;
	/** The driving camera at the end of Arm. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Kestrane|Example")
	UCameraComponent* Camera = nullptr;

	/** km/h on a road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float TopSpeed = 140.0f;
	/** s from 0 to 100 km/h, which sets the base acceleration; below 1 counts as 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float ZeroToHundred = 6.0f;
	/** Top speed off the road as a share of TopSpeed. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float OffRoadSpeed = 0.45f;
	/** Degrees/s at full steer. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float SteerDegreesPerSecond = 75.0f;

	/** The character riding hidden in the car; null when the car is empty. */
	UPROPERTY(Transient)
	AKestraneExampleCharacter* Driver = nullptr;

	/** -1..1: the gamepad trigger's value, the polled keys added in Tick. */
	float ThrottleInput = 0.0f;
	/** -1..1: the gamepad stick's value, the polled keys added in Tick. */
	float SteerInput = 0.0f;
	/** SpaceBar is held. */
	bool bHandbrake = false;
	/** The on-road test of the last tick. */
	bool bOnRoad = false;
	/** cm/s along the heading; negative when reversing. */
	float Speed = 0.0f;
	/** cm/s, negative downwards: falling towards the hover height or airborne. */
	float VerticalSpeed = 0.0f;
	/** Degrees of camera look offset, -150..150; eases back to centre while driving. */
	float CameraYaw = 0.0f;
	/** Degrees of camera boom pitch, -60..10. */
	float CameraPitch = -12.0f;
	/** World game time (s) until which an airborne car does not fall; it never falls before 3 s either. */
	float GraceUntil = 0.0f;

	/** Speed in km/h, signed. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	float GetSpeedKmh() const;
	/** Whether the last tick found the car on a road (up to 60 cm beyond its half width, under 400 cm from its surface). */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	bool IsOnRoad() const;
	/** Puts the driver back on its feet 320 cm to the car's left, facing the car's heading; nothing without a controller or driver. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void Exit();
	/** PlaceOnRoad without bridge avoidance at the nearest spot. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void ResetToRoad();

	/**
	 * Puts the car 90 cm above the centre of the first driving lane on its travel side (the left
	 * with left-hand traffic) of the nearest road, OffsetAlong cm further along it, facing along
	 * the road, stopped, and safe from falling for 1.5 s. With bAvoidBridges it moves off bridges
	 * (FindRoadSpot). False, and nothing changes, in a world without roads.
	 */
	bool PlaceOnRoad(bool bAvoidBridges, float OffsetAlong);

	/** See AActor::Tick. Input, speed, heading, the swept move, the ground probes, hovering and the on-road test. */
	virtual void Tick(float DeltaSeconds) override;
	/** See APawn::SetupPlayerInputComponent. */
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

private:
	// Key and axis handlers.
	void LookYaw(float Value);
	void LookPitch(float Value);
	void Steer(float Value);
	void Throttle(float Value);
	void HandbrakePressed();
	void HandbrakeReleased();
	void NextSurfaceKey();
	void ToggleRainKey();
	void NewNetworkKey();

	/** Adds the polled W/S and D/A keys to the inputs; both are 0 without a player controller. */
	void PollInput();
	/** Speed from the throttle, handbrake and top speed over DeltaSeconds. */
	void UpdateSpeed(float DeltaSeconds);
	/** Turns the heading yaw by the steering over DeltaSeconds. */
	float SteerYaw(float Yaw, float DeltaSeconds) const;
	/** The swept move along Forward by Speed: climbs walkable slopes, slides along walls and loses speed on them. */
	void MoveAlong(const FVector& Forward, float DeltaSeconds);
	/**
	 * Hovers over the four ground probes and tilts with them, or falls, then sets the location and
	 * the rotation with Yaw; false when the car fell out of the world and was put back on a road instead.
	 */
	bool HoverAndTilt(const FVector& Forward, const FVector& Right, float Yaw, float DeltaSeconds);
	/** Arm rotation from the look offset, which then eases back to centre. */
	void UpdateCamera(float DeltaSeconds);
	/** bOnRoad from the nearest road to the point 80 cm below the car. */
	void UpdateOnRoad();
};
