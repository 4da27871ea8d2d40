// Input test checks in the example car (getting in, driving, steering, braking, R, T, getting
// out) and the search for a bridge to stand on.

#include "KestraneShotSubsystem.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "GameFramework/PlayerController.h"
#include "KestraneInputReport.h"
#include "KestraneNetworkFingerprint.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** cm/s to km/h, the factor of the car's GetSpeedKmh. */
	constexpr float KmhPerCmPerSecond = 0.035999972f;
	/** "car: W drives" wants more than this distance (cm) and speed (km/h). */
	constexpr float MinDriveDistance = 150.0f;
	constexpr float MinDriveSpeed = 5.0f;
	/** How far the obstacle probe looks ahead of the car, cm. */
	constexpr float ProbeDistance = 60.0f;
	/** Steering must turn the car by more than this, degrees. */
	constexpr float MinSteer = 3.0f;
	/** Braking must take off more than this, km/h. */
	constexpr float MinBraking = 3.0f;
	/** The car hovers: on the road means less than this above the ground, cm. */
	constexpr float MaxCarClearance = 300.0f;
	/** Tutorial steps the visitor must have done: all six, or all but the new network on a hand-laid map. */
	constexpr uint8 NetworkMapTutorial = 63;
	// 63 sets the six low bits and 31 the five low ones, so the two masks differ only in the bit
	// of value 32.
	constexpr uint8 HandLaidTutorial = 31;
	/** The bridge search: this many looks, regenerating from BridgeSeedStart + BridgeSeedStep * attempt. */
	constexpr int32 BridgeAttempts = 12;
	constexpr int32 BridgeSeedStart = 1000;
	constexpr int32 BridgeSeedStep = 37;
	/** The visitor stands this far above the bridge deck, cm. */
	constexpr float BridgeStandHeight = 130.0f;

	// Without a car this is 0, so speed checks fail rather than crash. A Speed of 1000 cm/s gives
	// about 36 km/h.
	float SpeedKmh(const AKestraneExampleCar* Car)
	{
		return Car ? Car->Speed * KmhPerCmPerSecond : 0.0f;
	}

	// Reads the rotation of the root component, not the control rotation, so a steering check sees
	// the car's body turn and not the camera.
	float PawnYaw(const APawn* Pawn)
	{
		const USceneComponent* const Root = Pawn ? Pawn->GetRootComponent() : nullptr;
		return Root ? Root->GetComponentRotation().Yaw : 0.0f;
	}

	/** What is ahead of the car: the first blocking hit of a 60 cm swept move, undone at once. */
	FString ProbeAhead(AKestraneExampleCar* Car)
	{
		FString Diagnosis = TEXT("nothing ahead");
		const USceneComponent* const Root = Car->GetRootComponent();
		if (!Root)
		{
			return Diagnosis;
		}
		const FVector Start = Car->GetActorLocation();
		FHitResult Hit;
		// The sweep really moves the car and stops it at the first blocking hit. Hit.Time is the
		// fraction of the move done by then: 0.25 of 60 cm means the obstacle was met after 15 cm.
		Car->AddActorWorldOffset(Root->GetForwardVector() * ProbeDistance, true, &Hit, ETeleportType::None);
		if (Hit.bBlockingHit)
		{
			const AActor* const HitActor = Hit.GetActor();
			const UPrimitiveComponent* const HitComponent = Hit.GetComponent();
			Diagnosis = FString::Printf(TEXT("blocked by %s / %s at %.2f normal %s, car at %s"), HitActor ? *HitActor->GetName() : TEXT("?"), HitComponent ? *HitComponent->GetName() : TEXT("?"), Hit.Time, *CompactVectorText(Hit.ImpactNormal), *CompactVectorText(Start));
		}
		// Goes back without a sweep, so nothing can stop the return, and as a teleport, so physics
		// does not take the jump for motion.
		Car->SetActorLocation(Start, false, nullptr, ETeleportType::TeleportPhysics);
		return Diagnosis;
	}
}

// Queues one steering check: T resets the car, W is held for 1.3 s to gain speed, then the
// steering key joins it for 0.35 s. BeginCarSteer and CheckCarSteer share the start yaw through
// CarValue, which the lambdas capture by value so that it outlives this method.
void UKestraneShotSubsystem::AddCarSteerCheck(const FString& CheckName, const FKey& Key, float Sign)
{
	const TSharedPtr<FVector> CarValue = MakeShared<FVector>(FVector::ZeroVector);
	AddKeyPress(EKeys::T);
	AddWait(0.3f);
	AddStep([this](float) { return PressWKey(); });
	AddWait(1.3f);
	AddStep([this, CarValue, Key](float) { return BeginCarSteer(CarValue, Key); });
	AddWait(0.35f);
	AddStep([this, CarValue, Key, CheckName, Sign](float) { return CheckCarSteer(CarValue, Key, CheckName, Sign); });
}

bool UKestraneShotSubsystem::CheckEntersCar()
{
	Report(TEXT("E gets into a car"), Cast<AKestraneExampleCar>(GetInputPawn()) != nullptr, FString());
	return true;
}

// Notes where the car starts and leaves W held down. CheckCarDrives is its counterpart and must
// run later to measure the distance and let the key go.
bool UKestraneShotSubsystem::BeginCarDrive(const TSharedPtr<FVector>& CarValue)
{
	const APawn* const Pawn = GetInputPawn();
	*CarValue = Pawn && Pawn->GetRootComponent() ? Pawn->GetActorLocation() : FVector::ZeroVector;
	InjectKey(EKeys::W, true);
	return true;
}

bool UKestraneShotSubsystem::CheckCarDrives(const TSharedPtr<FVector>& CarValue)
{
	AKestraneExampleCar* const Car = Cast<AKestraneExampleCar>(GetInputPawn());
	float Distance = 0.0f;
	FString Diagnosis = TEXT("nothing ahead");
	if (Car)
	{
		// Height is dropped, so rolling down a slope adds nothing. It is the straight line from
		// the start, not the length of the path driven.
		Distance = FVector2D(Car->GetActorLocation() - *CarValue).Size();
		Diagnosis = ProbeAhead(Car);
	}
	const float Speed = SpeedKmh(Car);
	Report(TEXT("car: W drives"), Car && Distance > MinDriveDistance && Speed > MinDriveSpeed, FString::Printf(TEXT("%.0f cm, %.0f km/h, %s"), Distance, Speed, *Diagnosis));
	// Released only after distance, probe and speed are taken, and also when the check failed, so
	// the key does not stay down for the steps that follow.
	InjectKey(EKeys::W, false);
	return true;
}

// The start yaw travels in the X of the shared vector; Y and Z are unused here. The steering key
// stays down until CheckCarSteer.
bool UKestraneShotSubsystem::BeginCarSteer(const TSharedPtr<FVector>& CarValue, const FKey& Key)
{
	*CarValue = FVector(PawnYaw(GetInputPawn()), 0.0f, 0.0f);
	InjectKey(Key, true);
	return true;
}

bool UKestraneShotSubsystem::CheckCarSteer(const TSharedPtr<FVector>& CarValue, const FKey& Key, const FString& CheckName, float Sign)
{
	// A plain difference of yaws breaks at the seam: turning from 179 to -178 degrees is 3
	// degrees, but subtracting gives -357.
	const float Change = WrapYawChange(PawnYaw(GetInputPawn()) - CarValue->X);
	// Sign is 1 for a turn to greater yaw and -1 for the other way. With -1, a change of -12 gives
	// 12 and passes, while 12 gives -12 and fails as a turn in the wrong direction.
	Report(CheckName, Change * Sign > MinSteer, FString::Printf(TEXT("%.1f degrees"), Change));
	InjectKey(Key, false);
	InjectKey(EKeys::W, false);
	return true;
}

// Expects the car to be moving with W held. Swaps W for S and keeps the speed at that moment in X
// for CheckCarBrakes, which releases S.
bool UKestraneShotSubsystem::BeginCarBrake(const TSharedPtr<FVector>& CarValue)
{
	InjectKey(EKeys::W, false);
	InjectKey(EKeys::S, true);
	*CarValue = FVector(SpeedKmh(Cast<AKestraneExampleCar>(GetInputPawn())), 0.0f, 0.0f);
	return true;
}

bool UKestraneShotSubsystem::CheckCarBrakes(const TSharedPtr<FVector>& CarValue)
{
	const float Now = SpeedKmh(Cast<AKestraneExampleCar>(GetInputPawn()));
	// From 40 km/h the car must be below 37. Without a car both readings are 0, and 0 is not below
	// -3, so the check fails.
	Report(TEXT("car: S brakes"), Now < CarValue->X - MinBraking, FString::Printf(TEXT("%.0f -> %.0f km/h"), CarValue->X, Now));
	InjectKey(EKeys::S, false);
	return true;
}

// Needs LastFingerprint taken just before the R press, by StoreLastFingerprint; an older one would
// differ even if R had done nothing.
bool UKestraneShotSubsystem::CheckCarReroll()
{
	const FString Fingerprint = NetworkFingerprint(GetInputWorld());
	Report(TEXT("car: R makes a new network"), !Fingerprint.Equals(LastFingerprint, ESearchCase::IgnoreCase), Fingerprint);
	const AKestraneExampleCar* const Car = Cast<AKestraneExampleCar>(GetInputPawn());
	// MeasureGroundClearance also answers -1 when it finds no ground, so the test for more than 0
	// below covers both a missing car and a missing road surface.
	const float Clearance = Car ? MeasureGroundClearance(Car) : -1.0f;
	Report(TEXT("car: still driving, on the new road"), Car && Car->IsOnRoad() && Clearance > 0.0f && Clearance < MaxCarClearance, FString::Printf(TEXT("%.0f cm above the ground"), Clearance));
	return true;
}

bool UKestraneShotSubsystem::CheckCarHandLaidMessage()
{
	const FString Title = GetMessageTitle();
	Report(TEXT("car: R on a hand-laid map says so on screen"), Title.Contains(TEXT("hand-laid"), ESearchCase::IgnoreCase), Title);
	return true;
}

bool UKestraneShotSubsystem::CheckCarResetToRoad()
{
	const AKestraneExampleCar* const Car = Cast<AKestraneExampleCar>(GetInputPawn());
	Report(TEXT("car: T puts it back on the road"), Car && Car->IsOnRoad(), FString());
	return true;
}

bool UKestraneShotSubsystem::CheckLeavesCar()
{
	const AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(GetInputPawn());
	Report(TEXT("E gets out"), Character != nullptr, FString());
	if (Character)
	{
		const uint8 Required = bHasNetwork ? NetworkMapTutorial : HandLaidTutorial;
		// Each required bit must be set, while extra bits do no harm: with 31 required, flags 63
		// pass, but 47 fails because the bit of value 16 is missing.
		Report(TEXT("tutorial steps all ticked by real input"), (Character->TutorialFlags & Required) == Required, FString::Printf(TEXT("flags %d"), Character->TutorialFlags));
	}
	return true;
}

// Puts the visitor on the first bridge found, so that the R press after it starts from there. All
// looks happen within this one step, and the result goes to ReportNoBridge through bBridgeFound.
bool UKestraneShotSubsystem::FindBridgeStart(const TSharedPtr<bool>& bBridgeFound)
{
	UWorld* const World = GetInputWorld();
	// The first look takes the network as it stands; regenerating happens only after a look
	// without success.
	for (int32 Attempt = 0; Attempt < BridgeAttempts && !*bBridgeFound; ++Attempt)
	{
		TArray<AKestraneRoad*> Roads;
		if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
		{
			// Fetched again on each look, because regenerating may have replaced the roads of the
			// look before.
			Registry->GetRoads(Roads);
		}
		for (const AKestraneRoad* const Road : Roads)
		{
			if (Road->BridgeSpans.Num() == 0)
			{
				continue;
			}
			const FKestraneSpan& Span = Road->BridgeSpans[0];
			// The middle of the span: from 2000 to 3000 the visitor goes to 2500, well away from
			// both ends of the bridge.
			const FVector Deck = Road->GetSurfaceLocation((Span.Start + Span.End) * 0.5f, 0.0f);
			if (APawn* const Pawn = GetInputPawn())
			{
				Pawn->SetActorLocation(Deck + FVector(0.0f, 0.0f, BridgeStandHeight), false, nullptr, ETeleportType::TeleportPhysics);
			}
			*bBridgeFound = true;
			break;
		}
		if (!*bBridgeFound && World)
		{
			for (TActorIterator<AKestraneNetwork> It(World); It; ++It)
			{
				// Attempt 0 uses seed 1000, attempt 1 seed 1037, attempt 2 seed 1074, so each run
				// of the test tries the same networks in the same order.
				It->GenerateFromSeed(BridgeSeedStart + BridgeSeedStep * Attempt);
			}
		}
	}
	return true;
}

bool UKestraneShotSubsystem::ReportNoBridge(const TSharedPtr<bool>& bBridgeFound)
{
	if (!*bBridgeFound)
	{
		// Goes straight into Lines instead of through Report: without a bridge there was nothing
		// to judge, so this is neither a pass nor a failure.
		Lines.Add(TEXT("SKIP  R on a bridge: no bridge in 12 seeds"));
	}
	return true;
}
