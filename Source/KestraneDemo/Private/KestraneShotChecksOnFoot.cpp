// Input test checks on foot and on the map: walking, looking, jumping, standing on the network,
// flying, the hand-laid message, showcases, the road surface, rain and the next map.

#include "KestraneShotSubsystem.h"

#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "KestraneInputReport.h"
#include "KestraneMaterialCheck.h"
#include "Library/KestraneLibrary.h"
#include "Materials/MaterialInterface.h"
#include "Road/KestraneRoad.h"

namespace
{
	/** Walks shorter than this fail, cm. */
	constexpr float MinWalk = 100.0f;
	/** Turns smaller than this fail, degrees. */
	constexpr float MinTurn = 0.5f;
	/** Jumps lower than this fail, cm. */
	constexpr float MinRise = 20.0f;
	/** Standing on the ground: clearance below this, cm, and a road nearer than MaxRoadDistance. */
	constexpr float MaxStandingClearance = 300.0f;
	constexpr float MaxRoadDistance = 1500.0f;
	/** How far G looks for the nearest road, cm (as the character's NextSurface does). */
	constexpr float SurfaceSearchDistance = 6000.0f;
	/** Rain must wet the roads beyond this, and drying take off more than MinDrying. */
	constexpr float MinWetness = 0.25f;
	constexpr float MinDrying = 0.2f;
	/** The material check wants at least this many of the plug-in's materials in use. */
	constexpr int32 MinMaterials = 6;
	/** How long M has to open the next map, s. */
	constexpr float NextMapTimeout = 25.0f;

	// Gives "none" both when no road is in reach and when the road has no surface material.
	// OutRoad, if wanted, is written in either case and tells the two apart: it is null only
	// without a road.
	FString SurfaceNameNear(const APawn* Pawn, AKestraneRoad** OutRoad = nullptr)
	{
		AKestraneRoad* Road = nullptr;
		if (Pawn)
		{
			float Distance = 0.0f;
			float Lateral = 0.0f;
			FVector Surface = FVector::ZeroVector;
			Road = UKestraneLibrary::FindNearestRoad(const_cast<APawn*>(Pawn), Pawn->GetActorLocation(), SurfaceSearchDistance, Distance, Lateral, Surface);
		}
		if (OutRoad)
		{
			*OutRoad = Road;
		}
		const UMaterialInterface* const Material = Road ? Road->GetSurfaceMaterial() : nullptr;
		return Material ? Material->GetName() : FString(TEXT("none"));
	}
}

// Queues a walk of 0.9 s with the key held. Direction is relative to the view, X forward and Y
// right. The last wait lets the character come to rest, so that its remaining speed does not count
// for the next walk.
void UKestraneShotSubsystem::AddWalkCheck(const FString& CheckName, const FKey& Key, const FVector& Direction)
{
	const TSharedPtr<FKestraneWalkState> State = MakeShared<FKestraneWalkState>();
	AddStep([this, Key, State, Direction](float) { return BeginWalk(Key, State, Direction); });
	AddWait(0.9f);
	AddStep([this, Key, State, CheckName](float) { return CheckWalk(Key, State, CheckName); });
	AddWait(0.3f);
}

// Fixes the start and the expected direction before the key goes down; CheckWalk releases the key
// and measures against both.
bool UKestraneShotSubsystem::BeginWalk(const FKey& Key, const TSharedPtr<FKestraneWalkState>& State, const FVector& Direction)
{
	const APlayerController* const Controller = GetInputController();
	const APawn* const Pawn = GetInputPawn();
	State->StartLocation = Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
	const float Yaw = Controller ? Controller->GetControlRotation().Yaw : 0.0f;
	// Only the yaw is used, so looking up or down does not tilt the direction. At yaw 90, forward
	// (1, 0, 0) becomes (0, 1, 0).
	State->WalkDirection = FRotator(0.0f, Yaw, 0.0f).RotateVector(Direction);
	InjectKey(Key, true);
	return true;
}

bool UKestraneShotSubsystem::CheckWalk(const FKey& Key, const TSharedPtr<FKestraneWalkState>& State, const FString& CheckName)
{
	InjectKey(Key, false);
	const APawn* const Pawn = GetInputPawn();
	const FVector Moved = Pawn ? Pawn->GetActorLocation() - State->StartLocation : FVector::ZeroVector;
	// The dot product counts only movement in the expected direction: with direction (0, 1), a
	// move of (30, 250) gives 250. Sliding sideways adds nothing, and walking the wrong way gives
	// a negative value that fails.
	const float Along = Moved.X * State->WalkDirection.X + Moved.Y * State->WalkDirection.Y;
	Report(CheckName, Along > MinWalk, FString::Printf(TEXT("moved %.0f cm that way"), Along));
	return true;
}

bool UKestraneShotSubsystem::BeginMouseTurn(const TSharedPtr<float>& LookValue)
{
	APlayerController* const Controller = GetInputController();
	*LookValue = Controller ? Controller->GetControlRotation().Yaw : 0.0f;
	if (Controller)
	{
		// Mouse movement goes to the controller as one axis event, because unlike a key it has no
		// pressed state to hold and release.
		Controller->InputAxis(EKeys::MouseX, 4.0f, 0.016f, 1, false);
	}
	return true;
}

bool UKestraneShotSubsystem::CheckMouseTurn(const TSharedPtr<float>& LookValue)
{
	const APlayerController* const Controller = GetInputController();
	// Either direction counts, so the check does not depend on the sign of the mouse axis. Without
	// a controller the change is 0 and the check fails.
	const float Change = Controller ? FMath::Abs(WrapYawChange(Controller->GetControlRotation().Yaw - *LookValue)) : 0.0f;
	Report(TEXT("mouse turns the view"), Change > MinTurn, FString::Printf(TEXT("%.1f degrees"), Change));
	return true;
}

// LookValue now holds the start height instead of the yaw. That works only because CheckMouseTurn
// has already read the yaw when this step runs.
bool UKestraneShotSubsystem::BeginJump(const TSharedPtr<float>& LookValue)
{
	const APawn* const Pawn = GetInputPawn();
	*LookValue = Pawn ? Pawn->GetActorLocation().Z : 0.0f;
	InjectKey(EKeys::SpaceBar, true);
	return true;
}

bool UKestraneShotSubsystem::CheckJump(const TSharedPtr<float>& LookValue)
{
	const APawn* const Pawn = GetInputPawn();
	// This is the height at this very moment, not the peak of the jump, so the wait after
	// BeginJump has to end while the character is still in the air.
	const float Height = Pawn ? Pawn->GetActorLocation().Z : 0.0f;
	InjectKey(EKeys::SpaceBar, false);
	Report(TEXT("Space jumps"), Height > *LookValue + MinRise, FString::Printf(TEXT("rose %.0f cm"), Height - *LookValue));
	return true;
}

// Gives the height of the actor's own location above whatever lies below it, or -1 without an
// actor, a world or a hit. A character's location is the centre of its capsule, so even standing
// on the ground it reads well above 0.
float UKestraneShotSubsystem::MeasureGroundClearance(const AActor* Actor)
{
	const UWorld* const World = Actor ? Actor->GetWorld() : nullptr;
	if (!World)
	{
		return -1.0f;
	}
	const FVector Location = Actor->GetActorLocation();
	FHitResult Hit;
	const FCollisionQueryParams Params(FName(TEXT("KestraneHarness")), true, Actor);
	// The trace starts 20 cm higher, so an actor whose origin lies right on the surface or
	// slightly under it still finds it, and reaches 200 m down. The actor itself is ignored, or it
	// would hit its own body.
	if (!World->LineTraceSingleByChannel(Hit, Location + FVector(0.0f, 0.0f, 20.0f), Location - FVector(0.0f, 0.0f, 20000.0f), ECC_Visibility, Params) || !Hit.bBlockingHit)
	{
		return -1.0f;
	}
	return Location.Z - Hit.ImpactPoint.Z;
}

// Passes only if ground is close below, the pawn stands and a road is near. The road condition
// catches a visitor left on open terrain after a reroll, where the ground alone would be enough.
bool UKestraneShotSubsystem::CheckOnGround(const FString& CheckName)
{
	APawn* const Pawn = GetInputPawn();
	const float Clearance = MeasureGroundClearance(Pawn);
	AKestraneRoad* Road = nullptr;
	float RoadDistance = -1.0f;
	float Along = 0.0f;
	if (Pawn)
	{
		float Lateral = 0.0f;
		FVector Surface = FVector::ZeroVector;
		Road = UKestraneLibrary::FindNearestRoad(Pawn, Pawn->GetActorLocation(), 0.0f, Along, Lateral, Surface);
		if (Road)
		{
			// Measured in the horizontal plane, as the height is already judged by the clearance.
			// It stays -1 in the report when there is no road.
			RoadDistance = FVector2D(Pawn->GetActorLocation() - Surface).Size();
		}
	}
	const ACharacter* const Character = Cast<ACharacter>(Pawn);
	// Only a character with a movement component can fail here, when it falls or flies; any other
	// pawn, such as the car, counts as standing.
	const bool bStanding = !Character || !Character->GetCharacterMovement() || Character->GetCharacterMovement()->MovementMode == MOVE_Walking;
	const bool bPass = Pawn && Clearance >= 0.0f && Clearance < MaxStandingClearance && bStanding && Road && RoadDistance < MaxRoadDistance;
	// Only added to the report text; being on a bridge does not change the result.
	const bool bBridge = Road && Road->IsBridgeAt(Along);
	Report(CheckName, bPass, FString::Printf(TEXT("%.0f cm above the ground, %.0f cm from a road%s%s"), Clearance, RoadDistance, bStanding ? TEXT("") : TEXT(", not standing"), bBridge ? TEXT(", bridge") : TEXT("")));
	return true;
}

bool UKestraneShotSubsystem::CheckPawnUnderControl(const FString& MapName)
{
	Lines.Add(FString::Printf(TEXT("map %s"), *MapName));
	Report(TEXT("a pawn is under control"), GetInputPawn() != nullptr, FString());
	return true;
}

bool UKestraneShotSubsystem::CheckFlies()
{
	const AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(GetInputPawn());
	Report(TEXT("F flies"), Character && Character->IsFlying(), FString());
	return true;
}

bool UKestraneShotSubsystem::CheckHandLaidMessage()
{
	const FString Title = GetMessageTitle();
	Report(TEXT("R on a hand-laid map says so on screen"), Title.Contains(TEXT("hand-laid"), ESearchCase::IgnoreCase), Title);
	return true;
}

bool UKestraneShotSubsystem::CheckShowcaseJump()
{
	// The banner must be the first showcase's own: any title would also pass on the banner of an
	// earlier key (a new network, the hand-laid note), which stays readable for 6 s.
	const FString Title = GetMessageTitle();
	TArray<AKestraneExampleShowcase*> Showcases;
	GetShowcasesInOrder(GetInputWorld(), Showcases);
	// The count is tested first, since a map without showcases has no element 0. The empty title
	// is turned down separately below, because it would equal the title of a showcase without one.
	const bool bShowcaseTitle = Showcases.Num() > 0 && Title.Equals(Showcases[0]->Title.ToString(), ESearchCase::IgnoreCase);
	Report(TEXT("1 jumps to a showcase point"), !Title.IsEmpty() && bShowcaseTitle, Title);
	return true;
}

// Brings the visitor back from the showcase point to where the car checks can begin. It judges
// nothing: without a character or a target it changes no position and the script goes on.
bool UKestraneShotSubsystem::PutBackOnNetwork()
{
	AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(GetInputPawn());
	if (!Character)
	{
		return true;
	}
	if (Character->IsFlying())
	{
		// ToggleFly switches both ways, so it may be called only while flying; otherwise it would
		// start a flight. Still flying, the character would hang above the target instead of
		// dropping to it.
		Character->ToggleFly();
	}
	bool bHasTarget = false;
	FVector Target = FVector::ZeroVector;
	// A hand-laid map uses its first player start. A network map, or a hand-laid one without a
	// start, falls through to the nearest road.
	if (!bHasNetwork)
	{
		TActorIterator<APlayerStart> Start(Character->GetWorld());
		if (Start)
		{
			Target = Start->GetActorLocation();
			bHasTarget = true;
		}
	}
	if (!bHasTarget)
	{
		float Along = 0.0f;
		float Lateral = 0.0f;
		FVector Surface = FVector::ZeroVector;
		if (UKestraneLibrary::FindNearestRoad(Character, Character->GetActorLocation(), 0.0f, Along, Lateral, Surface))
		{
			// Starts above the surface so that the capsule does not begin inside the road; the
			// character falls the rest during the wait that follows.
			Target = Surface + FVector(0.0f, 0.0f, 150.0f);
			bHasTarget = true;
		}
	}
	if (bHasTarget)
	{
		Character->SetActorLocation(Target, false, nullptr, ETeleportType::TeleportPhysics);
	}
	return true;
}

bool UKestraneShotSubsystem::RecordSurfaceName(const TSharedPtr<FString>& SurfaceName)
{
	*SurfaceName = SurfaceNameNear(GetInputPawn());
	return true;
}

bool UKestraneShotSubsystem::CheckNextSurface(const TSharedPtr<FString>& SurfaceName)
{
	AKestraneRoad* Road = nullptr;
	const FString Now = SurfaceNameNear(GetInputPawn(), &Road);
	// A new name alone is not enough: the road must also carry an override material and still have
	// chunk meshes to show it on.
	const bool bPass = Road && !Now.Equals(*SurfaceName, ESearchCase::IgnoreCase) && Road->SurfaceMaterialOverride && Road->ChunkMeshes.Num() > 0;
	Report(TEXT("G gives the nearest road its next surface"), bPass, *SurfaceName + TEXT(" -> ") + Now);
	return true;
}

// Besides judging the rain, this stores the wet value that CheckRoadsDryAndMaterials needs later
// as its starting point.
bool UKestraneShotSubsystem::CheckRainStarts(const TSharedPtr<float>& Wetness)
{
	*Wetness = UKestraneLibrary::GetRoadWetness(GetInputWorld(), nullptr);
	Report(TEXT("P starts the rain: the roads get wet"), *Wetness > MinWetness, FString::Printf(TEXT("wetness %.2f"), *Wetness));
	return true;
}

bool UKestraneShotSubsystem::CheckRoadsDryAndMaterials(const TSharedPtr<float>& Wetness)
{
	UWorld* const World = GetInputWorld();
	const float Now = UKestraneLibrary::GetRoadWetness(World, nullptr);
	// Compared with the wetness stored in the rain, not with 0: from 0.60 the roads must be below
	// 0.40, so they need not be fully dry yet.
	Report(TEXT("P again: the roads dry"), Now < *Wetness - MinDrying, FString::Printf(TEXT("wetness %.2f -> %.2f"), *Wetness, Now));
	int32 MaterialCount = 0;
	const int32 Problems = CheckMaterials(World, MaterialCount);
	// Zero problems would also be the result of finding no materials, so a minimum count is
	// required as well.
	Report(TEXT("every Kestrane material on screen renders (no default material)"), Problems == 0 && MaterialCount >= MinMaterials, FString::Printf(TEXT("%d materials, %d problems"), MaterialCount, Problems));
	return true;
}

// Returning false keeps this step running, so the check is repeated until the map changes or the
// time is up. An empty name does not count as a new map.
bool UKestraneShotSubsystem::CheckNextMap(float InStepTime, const FString& StartMapName)
{
	const FString Current = GetInputMapName(GetInputWorld());
	if (!Current.IsEmpty() && !Current.Equals(StartMapName, ESearchCase::IgnoreCase))
	{
		Report(TEXT("M opens the next map"), true, Current);
		return true;
	}
	if (InStepTime > NextMapTimeout)
	{
		Report(TEXT("M opens the next map"), false, Current);
		return true;
	}
	return false;
}
