// New networks and placement on the network: the R and N keys and the requests they lead to.

#include "Example/KestraneExampleCharacter.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneNewNetwork.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"

namespace
{
	/** Players are spread along the road by the low three bits of their PlayerId, this far apart, cm. */
	constexpr float PlayerSpacing = 450.0f;
	/** A flying character is kept at least this high above the ground, cm. */
	constexpr float FlyingClearance = 300.0f;
	/** The flying character's ground trace starts this far above it and reaches this far down, cm. */
	constexpr float FlyingTraceUp = 50000.0f;
	constexpr float FlyingTraceDistance = 100000.0f;
	/** The ground trace under a road spot starts this far above it and reaches this far down, cm. */
	constexpr float SpotTraceUp = 3000.0f;
	constexpr float SpotTraceDistance = 6000.0f;
	/** A placed character drops from this far above the ground onto it, cm. */
	constexpr float DropHeight = 30.0f;
	/** The placed player looks along the road, this many degrees down. */
	constexpr float PlacedPitch = -6.0f;
}

void AKestraneExampleCharacter::NewNetworkKey()
{
	const APlayerController* const Player = Cast<APlayerController>(GetController());
	const bool bShift = Player && (Player->IsInputKeyDown(EKeys::LeftShift) || Player->IsInputKeyDown(EKeys::RightShift));
	RequestNewNetwork(bShift);
}

void AKestraneExampleCharacter::RequestNewNetwork(bool bPreviousSeed)
{
	UWorld* const World = GetWorld();
	if (FindNetwork(World) == nullptr)
	{
		if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
		{
			HUD->ShowMessage(NSLOCTEXT("KestraneExamples", "NoSeedTitle", "This map is hand-laid: it has no seed"),
				NSLOCTEXT("KestraneExamples", "NoSeedText", "Press M for the Seeded World, where R makes a new road network."));
		}
		return;
	}
	TutorialFlags |= TutorialNewNetwork;
	// A client only asks: the new plan comes back by replication.
	if (HasAuthority())
	{
		RegenerateNetwork(World, bPreviousSeed);
	}
	else
	{
		ServerNewNetwork(bPreviousSeed);
	}
}

void AKestraneExampleCharacter::ServerNewNetwork_Implementation(bool bPreviousSeed)
{
	RegenerateNetwork(GetWorld(), bPreviousSeed);
}

void AKestraneExampleCharacter::PlaceOnNetwork()
{
	UWorld* const World = GetWorld();
	if (World == nullptr || !HasAuthority())
	{
		return;
	}
	UCharacterMovementComponent* const Movement = GetCharacterMovement();
	const FVector Location = GetActorLocation();
	FHitResult Hit;
	if (Movement->MovementMode == MOVE_Flying)
	{
		// A flyer keeps flying; it is only lifted clear of the ground.
		if (TraceExampleGround(World, Location + FVector(0.0f, 0.0f, FlyingTraceUp), this, Hit, FlyingTraceDistance) && Location.Z < Hit.ImpactPoint.Z + FlyingClearance)
		{
			SetActorLocation(FVector(Location.X, Location.Y, Hit.ImpactPoint.Z + FlyingClearance), false, nullptr, ETeleportType::TeleportPhysics);
		}
		return;
	}
	const APlayerState* const State = GetPlayerState();
	const float OffsetAlong = static_cast<float>(State ? State->GetPlayerId() & 7 : 0) * PlayerSpacing;
	float Yaw = 0.0f;
	AKestraneRoad* Road = nullptr;
	float Distance = 0.0f;
	if (!FindRoadSpot(this, Location, OffsetAlong, true, Yaw, Road, Distance))
	{
		return;
	}
	const FVector Point = Road->GetSurfaceLocation(Distance, 0.0f);
	float GroundZ = Point.Z;
	if (TraceExampleGround(World, Point + FVector(0.0f, 0.0f, SpotTraceUp), this, Hit, SpotTraceDistance) && Hit.ImpactPoint.Z > GroundZ)
	{
		GroundZ = Hit.ImpactPoint.Z;
	}
	Movement->StopMovementImmediately();
	Movement->SetMovementMode(MOVE_Falling);
	const UCapsuleComponent* const Capsule = GetCapsuleComponent();
	const float HalfHeight = Capsule->GetUnscaledCapsuleHalfHeight() * Capsule->GetComponentScale().Z;
	SetActorLocation(FVector(Point.X, Point.Y, GroundZ + HalfHeight + DropHeight), false, nullptr, ETeleportType::TeleportPhysics);
	if (APlayerController* const Player = Cast<APlayerController>(GetController()))
	{
		Player->ClientSetRotation(FRotator(PlacedPitch, Yaw, 0.0f));
	}
}
