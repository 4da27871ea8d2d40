#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/CollisionChannel.h"
#include "SpringArmComponent.generated.h"

/**
 * A camera boom: its children hang at the end of an arm of TargetArmLength reaching back from the
 * component (plus TargetOffset in world space) along the arm's rotation, moved by SocketOffset in
 * the arm's frame. Every child sits at that end, whatever socket name it was attached with. The
 * arm's rotation is the component's world rotation (or the pawn's control rotation with
 * bUsePawnControlRotation), with the axes it does not inherit taken from its relative rotation.
 * With bDoCollisionTest a sphere of ProbeSize sweeps from the arm's origin to its end on
 * ProbeChannel (passing through the owner) and the end stops at the first blocking hit. With
 * bEnableCameraLag the arm's origin follows at CameraLagSpeed (FMath::VInterpTo) each tick.
 */
UCLASS()
class ENGINE_API USpringArmComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	USpringArmComponent();

	/** The name the engine gives the arm's end; any name (or none) attaches there. */
	static const FName SocketName;

	/** cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float TargetArmLength = 300.0f;
	/** At the arm's end, in the arm's frame, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	FVector SocketOffset = FVector::ZeroVector;
	/** At the arm's origin, in world space, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	FVector TargetOffset = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraCollision")
	float ProbeSize = 12.0f;
	ECollisionChannel ProbeChannel = ECC_Camera;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraCollision")
	bool bDoCollisionTest = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bUsePawnControlRotation = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bInheritPitch = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bInheritYaw = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bInheritRoll = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
	bool bEnableCameraLag = false;
	/** 1/s; 0 or less follows at once. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
	float CameraLagSpeed = 10.0f;

	/** The arm's end, see the class. */
	virtual FTransform GetSocketTransform(FName InSocketName) const override;

	/** Moves the end (lag and collision), then the children. */
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	/** Whether the last update found something between the origin and the end. */
	bool IsCollisionFixApplied() const { return bIsCameraFixed; }

protected:
	virtual void OnRegister() override;
	virtual void OnUpdateTransform() override;

private:
	FRotator GetTargetRotation() const;
	/** Recomputes the end from the component's transform; DeltaTime 0 skips the lag. */
	void UpdateDesiredArmLocation(float DeltaTime);

	/** World space. */
	FVector ArmOrigin = FVector::ZeroVector;
	FTransform EndTransform = FTransform::Identity;
	bool bHasLagOrigin = false;
	bool bIsCameraFixed = false;
};
