#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "GameFramework/Character.h"
#include "TimerManager.h"
#include "UObject/SoftObjectPtr.h"
#include "KestraneExampleCharacter.generated.h"

class AKestraneExampleCar;
class AKestraneExampleShowcase;
class UCameraComponent;
class UMaterialInterface;
class UWorld;

/**
 * The example game's first-person player: walks, runs (Left Shift), jumps, flies (F) and is put
 * back on the roads when it falls off the world. W, A, S, D are polled each tick rather than
 * bound; the other keys are bound in SetupPlayerInputComponent. Every operation that needs a
 * controller, the example HUD or a network does nothing without it.
 */
UCLASS(config = Game)
class KESTRANE_API AKestraneExampleCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	AKestraneExampleCharacter();

	/** The first-person camera, 70 cm above the capsule's centre, turning with the control rotation. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Kestrane|Example")
	UCameraComponent* Camera = nullptr;

	/** cm/s. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float WalkSpeed = 600.0f;
	/** cm/s: walking while Left Shift is held. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float RunSpeed = 1400.0f;
	/** cm/s. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float FlySpeed = 4000.0f;
	/** cm/s: flying while Left Shift is held. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	float FastFlySpeed = 15000.0f;

	/** The maps M goes through. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	TArray<TSoftObjectPtr<UWorld>> TourMaps;
	/** The road surfaces G goes through. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	TArray<UMaterialInterface*> SurfaceCycle;

	// Getting into the example car.
	/** The car spawned when no free car is near; a drive-here showcase needs it too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	TSubclassOf<AKestraneExampleCar> CarClass;
	/**
	 * Gets into the nearest car without a controller closer than 3000 cm, or else spawns one of
	 * CarClass on the nearest road (within 6000 cm, else 400 cm ahead) and puts it on its lane.
	 * The character rides hidden, without collision or movement, and its controller drives the
	 * car. Null (and nothing changes) without a world, a controller, a car or on a network client,
	 * where it tells the player that the car is for the host.
	 */
	AKestraneExampleCar* DriveNearestCar();

	/** Tutorial steps done by real input; bits are only ever set. */
	enum ETutorialFlag : uint8
	{
		TutorialLook = 1,
		TutorialMove = 2,
		TutorialFly = 4,
		TutorialShowcase = 8,
		TutorialCar = 16,
		TutorialNewNetwork = 32,
	};
	uint8 TutorialFlags = 0;
	/** Flying up or down: +1 (SpaceBar), -1 (Left Control) or 0. */
	float VerticalInput = 0.0f;
	/** Left Shift is held. */
	bool bRunning = false;
	bool bRaining = false;
	/** 0..1, ramping towards bRaining at 0.3 per second. */
	float RainAmount = 0.0f;
	/** The placement on the network that BeginPlay starts. */
	FTimerHandle PlacementTimer;

	/** Gets into the nearest car. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void EnterCar();
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	bool IsFlying() const;
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	bool IsRaining() const;
	/** Flying becomes falling (the character drops to the ground); anything else becomes flying. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void ToggleFly();
	/**
	 * Visits the showcase at Index (from 0) in showcase order (GetShowcasesInOrder): nothing for an
	 * index outside the list. Sets the showcase tutorial bit; a drive-here showcase, with a car
	 * class, puts the character 120 cm above it and into the nearest car (DriveNearestCar), which
	 * is put on the road; any other arrives there flying (bFly) or falling, at rest, looking the
	 * showcase's way. Then the showcase's title and text are shown to a player still on foot.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void JumpToShowcase(int32 Index);
	/**
	 * Opens the map after the current one in TourMaps (by long package name, any letter case,
	 * without the editor's play prefix; the last matching entry decides, a map not in the list
	 * opens the first). Nothing with an empty list; on a network client it only says that the
	 * host changes maps.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void NextMap();
	/**
	 * Gives the road nearest to the controlled pawn (within 6000 cm) the SurfaceCycle entry after
	 * its current surface (override, else its profile's; one not in the cycle gets the first) as
	 * its SurfaceMaterialOverride and rebuilds it. Nothing away from roads or with an empty cycle.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void NextSurface();
	/** Switches the rain on or off; it ramps in Tick. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void ToggleRain();
	/** Puts the character on the nearest road of the world (authority only). */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void PlaceOnNetwork();
	/** Asks for a new network, or the previous seed's. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Example")
	void RequestNewNetwork(bool bPreviousSeed);

	/** Walking and flying speeds for bRunning; acceleration 3000 off the air, 12000 flying (40000 running). */
	void UpdateSpeed();

	/** See AActor::BeginPlay. Also starts the 0.15 s placement on the network when there is one (authority only). */
	virtual void BeginPlay() override;
	/** See AActor::Tick. Rain ramp, then, for a player: W/A/S/D movement and the fall recovery. */
	virtual void Tick(float DeltaSeconds) override;
	/** See APawn::SetupPlayerInputComponent. */
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

protected:
	/** The server's side of ServerNewNetwork. */
	virtual void ServerNewNetwork_Implementation(bool bPreviousSeed);

private:
	/** Carries RequestNewNetwork from the owning client to the server. */
	UFUNCTION(Server, Reliable)
	void ServerNewNetwork(bool bPreviousSeed);

	// Key and axis handlers.
	void LookYaw(float Value);
	void LookPitch(float Value);
	void MoveForward(float Value);
	void MoveRight(float Value);
	void UpPressed();
	void UpReleased();
	void DownPressed();
	void DownReleased();
	void RunPressed();
	void RunReleased();
	void ToggleHelp();
	void NewNetworkKey();
	template <int32 Index>
	void ShowcaseKey()
	{
		JumpToShowcase(Index);
	}

	/** The walking or flying arrival at Showcase: in its place, at rest, looking its way. */
	void ArriveAtShowcase(const AKestraneExampleShowcase& Showcase);
	/** RainAmount towards bRaining; writes the weather collection while it moves. */
	void UpdateRain(float DeltaSeconds);
	/** W, S, D, A as movement along the control rotation; sets the move tutorial bit. */
	void MoveFromPolledKeys();
	/** Falling fast with nothing below, or deep below the world: back onto ground or the network. */
	void RecoverFromFall();
};

/**
 * The example game's one ground trace: a line on the Visibility channel against complex collision
 * from Start down by Distance cm in World, passing through IgnoredActor, tagged
 * "KestraneExampleGround". True on a blocking hit, which OutHit then holds.
 */
KESTRANE_API bool TraceExampleGround(const UWorld* World, const FVector& Start, const AActor* IgnoredActor, FHitResult& OutHit, float Distance);
