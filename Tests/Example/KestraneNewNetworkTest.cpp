#include "Example/KestraneNewNetwork.h"

#include "Components/CapsuleComponent.h"
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleCharacter.h"
#include "ExamplePlayWorld.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

// The road spot search on a road of the default 4000 cm spline, turned to run along +Y.
class FindRoadSpotTest : public FGameWorldTest
{
protected:
	AKestraneRoad* SpawnRoad(float Length = 4000.0f) { return ExamplePlay::SpawnRoad(World, FVector::ZeroVector, Length, nullptr, 90.0f); }
};

TEST_F(FindRoadSpotTest, SpotsStayInsideTheRoadAndOffItsBridges)
{
	struct FCase
	{
		const char* Name;
		float Length;
		/** Distance along the road of the location asked about, and the offset along. */
		float Along;
		float Offset;
		TArray<FKestraneSpan> Bridges;
		bool bAvoidBridges;
		float Expected;
	};
	const FCase Cases[] = {
		{"on the road", 4000.0f, 1000.0f, 450.0f, {}, true, 1450.0f},
		{"past the end", 4000.0f, 3500.0f, 1350.0f, {}, true, 3700.0f},
		{"before the start", 4000.0f, 200.0f, -1000.0f, {}, true, 300.0f},
		{"shorter than 600 cm", 500.0f, 400.0f, 0.0f, {}, true, 300.0f},
		// 1500 and 1900 ahead, 1100 back are on the bridge; 2300 ahead is not.
		{"off a bridge, ahead first", 4000.0f, 1500.0f, 0.0f, {{1000.0f, 2000.0f}}, true, 2300.0f},
		{"ends of a span count as bridge", 4000.0f, 1600.0f, 0.0f, {{1200.0f, 2000.0f}, {2000.0f, 2400.0f}}, true, 800.0f},
		{"bridges ignored", 4000.0f, 1500.0f, 0.0f, {{1000.0f, 2000.0f}}, false, 1500.0f},
		// Wanted 3150 cm past the end onto a bridge: the search walks back from the end it keeps.
		{"far past the end onto a bridge", 4000.0f, 3500.0f, 3150.0f, {{3000.0f, 4000.0f}}, true, 2900.0f},
	};
	for (const FCase& Case : Cases)
	{
		AKestraneRoad* const Road = SpawnRoad(Case.Length);
		ASSERT_NEAR(Road->StartDistance, 0.0, 0.01) << Case.Name;
		ASSERT_NEAR(Road->EndDistance, Case.Length, 0.01) << Case.Name;
		Road->BridgeSpans = Case.Bridges;
		float Yaw = 0.0f;
		AKestraneRoad* Found = nullptr;
		float Distance = -1.0f;
		ASSERT_TRUE(FindRoadSpot(World, FVector(120.0f, Case.Along, 50.0f), Case.Offset, Case.bAvoidBridges, Yaw, Found, Distance)) << Case.Name;
		EXPECT_EQ(Found, Road) << Case.Name;
		EXPECT_NEAR(Distance, Case.Expected, 0.5f) << Case.Name;
		EXPECT_NEAR(Yaw, 90.0f, 0.01f) << Case.Name;
		Road->Destroy();
	}
}

TEST_F(FindRoadSpotTest, ABridgeAllAlongKeepsTheLastSpotTriedAndNoRoadFindsNothing)
{
	float Yaw = -1.0f;
	AKestraneRoad* Found = nullptr;
	float Distance = -1.0f;
	EXPECT_FALSE(FindRoadSpot(World, FVector::ZeroVector, 0.0f, true, Yaw, Found, Distance));
	EXPECT_EQ(Found, nullptr);
	EXPECT_EQ(Distance, -1.0f);

	AKestraneRoad* const Road = SpawnRoad();
	Road->BridgeSpans = {{0.0f, 4000.0f}};
	ASSERT_TRUE(FindRoadSpot(World, FVector(0.0f, 2000.0f, 0.0f), 0.0f, true, Yaw, Found, Distance));
	EXPECT_TRUE(Road->IsBridgeAt(Distance));
	EXPECT_GE(Distance, 300.0f);
	EXPECT_LE(Distance, 3700.0f);
}

// The example game on a floor: the game mode's example character, a player whose keys the tests press.
class KestraneNewNetworkTest : public FExamplePlayWorld
{
protected:
	/** R, with Left Shift held around it when bShift, then one frame. */
	void PressR(bool bShift = false)
	{
		if (bShift)
		{
			Press(EKeys::LeftShift);
		}
		Tap(EKeys::R);
		if (bShift)
		{
			Release(EKeys::LeftShift);
		}
	}

	/** The character's centre placed over the road at Distance: the surface, the half height and the 30 cm drop above it. */
	static FVector PlacedAt(const AKestraneRoad& Road, float Distance, const AKestraneExampleCharacter& Placed)
	{
		const FVector Point = Road.GetSurfaceLocation(Distance, 0.0f);
		return FVector(Point.X, Point.Y, FMath::Max(Point.Z, 0.0f) + Placed.GetCapsuleComponent()->GetScaledCapsuleHalfHeight() + 30.0f);
	}
};

TEST_F(KestraneNewNetworkTest, RTwiceWithinTheDebounceRegeneratesOnceAndAgainAfterIt)
{
	AKestraneNetwork* const Network = ExamplePlay::SpawnSmallNetwork(World);
	ASSERT_NE(StartPlay(), nullptr);
	const int32 StartSeed = Network->Seed;

	PressR();
	const int32 FirstSeed = Network->Seed;
	EXPECT_NE(FirstSeed, StartSeed);
	EXPECT_EQ(Network->PreviousSeed, StartSeed);
	EXPECT_EQ(Character->TutorialFlags & AKestraneExampleCharacter::TutorialNewNetwork, AKestraneExampleCharacter::TutorialNewNetwork);
	ASSERT_FALSE(Network->Roads.IsEmpty());

	// 0.5 s of game time later: dropped. 0.8 s after the first: a second network.
	TickFor(0.5f - Frame);
	PressR();
	EXPECT_EQ(Network->Seed, FirstSeed);
	TickFor(0.3f - Frame);
	PressR();
	EXPECT_NE(Network->Seed, FirstSeed);
	EXPECT_EQ(Network->PreviousSeed, FirstSeed);

	// Another world is never held back by this world's last request.
	UWorld* const Other = UWorld::CreateWorld(EWorldType::Game, false);
	ExamplePlay::SpawnFloor(Other);
	AKestraneNetwork* const OtherNetwork = ExamplePlay::SpawnSmallNetwork(Other);
	Other->BeginPlay();
	RegenerateNetwork(Other, false);
	EXPECT_EQ(OtherNetwork->PreviousSeed, 1);
	Other->DestroyWorld(false);
}

TEST_F(KestraneNewNetworkTest, ShiftRWithoutAPreviousSeedMakesANewNetworkThenSwapsBack)
{
	AKestraneNetwork* const Network = ExamplePlay::SpawnSmallNetwork(World);
	ASSERT_NE(StartPlay(), nullptr);
	const int32 StartSeed = Network->Seed;

	PressR(true);
	const int32 RandomSeed = Network->Seed;
	EXPECT_NE(RandomSeed, StartSeed);
	EXPECT_EQ(Network->PreviousSeed, StartSeed);

	TickFor(0.8f);
	PressR(true);
	EXPECT_EQ(Network->Seed, StartSeed);
	EXPECT_EQ(Network->PreviousSeed, RandomSeed);
	// The swapped seed's plan is built.
	TArray<FKestranePlannedRoad> Roads;
	TArray<FKestranePlannedNode> Nodes;
	Network->Plan(Roads, Nodes);
	ASSERT_EQ(Network->Roads.Num(), Roads.Num());
	EXPECT_EQ(Network->PlannedRoads.Num(), Roads.Num());
}

TEST_F(KestraneNewNetworkTest, ANewNetworkPutsThePlayerOnItsRoadsAndAHandLaidMapDoesNothing)
{
	ASSERT_NE(StartPlay(), nullptr);
	Character->SetActorLocation(FVector(500.0f, 700.0f, 200.0f));
	// A hand-laid map: no network, no tutorial step, the character stays.
	PressR();
	EXPECT_EQ(Character->TutorialFlags & AKestraneExampleCharacter::TutorialNewNetwork, 0);

	AKestraneNetwork* const Network = ExamplePlay::SpawnSmallNetwork(World);
	PressR();
	ASSERT_FALSE(Network->Roads.IsEmpty());
	float Yaw = 0.0f;
	AKestraneRoad* Road = nullptr;
	float Distance = 0.0f;
	// The player's id (the first is 256) has low bits 0: no offset along the road.
	ASSERT_TRUE(FindRoadSpot(World, FVector(500.0f, 700.0f, 200.0f), 0.0f, true, Yaw, Road, Distance));
	const FVector Expected = PlacedAt(*Road, Distance, *Character);
	EXPECT_NEAR(FVector::Dist(Character->GetActorLocation(), Expected), 0.0f, 1.0f);
	EXPECT_EQ(Character->GetCharacterMovement()->MovementMode, MOVE_Falling);
	EXPECT_NEAR(Player->GetControlRotation().Pitch, -6.0f, 1e-3f);
	EXPECT_NEAR(FRotator::NormalizeAxis(Player->GetControlRotation().Yaw - Yaw), 0.0f, 1e-3f);
}

TEST_F(KestraneNewNetworkTest, PlayersSpreadAlongTheRoadByTheLowBitsOfTheirIds)
{
	ASSERT_NE(StartPlay(), nullptr);
	AKestraneRoad* const Road = Spawn<AKestraneRoad>();
	Road->Rebuild();
	struct FCase
	{
		int32 PlayerId;
		float Expected;
	};
	// Asked from 1000 cm along: 3 and 11 share their low three bits.
	const FCase Cases[] = {{3, 2350.0f}, {11, 2350.0f}, {8, 1000.0f}};
	for (const FCase& Case : Cases)
	{
		Character->GetPlayerState()->SetPlayerId(Case.PlayerId);
		Character->SetActorLocation(FVector(1000.0f, 200.0f, 300.0f));
		Character->GetCharacterMovement()->Velocity = FVector(300.0f, 0.0f, -500.0f);
		Character->PlaceOnNetwork();
		const FVector Expected = PlacedAt(*Road, Case.Expected, *Character);
		EXPECT_NEAR(FVector::Dist(Character->GetActorLocation(), Expected), 0.0f, 1.0f) << Case.PlayerId;
		EXPECT_EQ(Character->GetCharacterMovement()->Velocity, FVector::ZeroVector) << Case.PlayerId;
		EXPECT_NEAR(Player->GetControlRotation().Yaw, 0.0f, 1e-3f) << Case.PlayerId;
	}
}

TEST_F(KestraneNewNetworkTest, AFlyingCharacterIsOnlyLiftedClearOfTheGround)
{
	ASSERT_NE(StartPlay(), nullptr);
	Spawn<AKestraneRoad>()->Rebuild();
	Character->GetCharacterMovement()->SetMovementMode(MOVE_Flying);
	struct FCase
	{
		float Z;
		float Expected;
	};
	const FCase Cases[] = {{200.0f, 300.0f}, {500.0f, 500.0f}};
	for (const FCase& Case : Cases)
	{
		// Beside the road, over the bare floor.
		Character->SetActorLocation(FVector(1000.0f, 3000.0f, Case.Z));
		Character->PlaceOnNetwork();
		EXPECT_NEAR(Character->GetActorLocation().Z, Case.Expected, 0.01f) << Case.Z;
		EXPECT_NEAR(Character->GetActorLocation().Y, 3000.0f, 0.01f) << Case.Z;
		EXPECT_EQ(Character->GetCharacterMovement()->MovementMode, MOVE_Flying) << Case.Z;
	}
}

// A listen server and a client joined in memory, the client playing the example character.
class KestraneNewNetworkNetTest : public FExampleNetWorlds
{
};

TEST_F(KestraneNewNetworkNetTest, AClientsRReachesTheServerAndTheNewNetworkComesBack)
{
	ExamplePlay::SpawnFloor(ServerWorld);
	AKestraneNetwork* const ServerNetwork = ExamplePlay::SpawnSmallNetwork(ServerWorld);
	ServerNetwork->Generate();
	Start(NM_ListenServer, false);
	TickBoth(3);
	AKestraneNetwork* const ClientNetwork = FindActor<AKestraneNetwork>(ClientWorld, *ServerNetwork->GetName());
	ASSERT_NE(ClientNetwork, nullptr);
	APlayerController* const ClientPlayer = ClientWorld->GetFirstLocalPlayerController();
	ASSERT_NE(ClientPlayer, nullptr);
	AKestraneExampleCharacter* const ClientCharacter = ClientPlayer->GetPawn<AKestraneExampleCharacter>();
	ASSERT_NE(ClientCharacter, nullptr);
	AKestraneExampleCharacter* const ServerCharacter = FindActor<AKestraneExampleCharacter>(ServerWorld, *ClientCharacter->GetName());
	ASSERT_NE(ServerCharacter, nullptr);
	ASSERT_EQ(ClientNetwork->Seed, 1);
	const int32 StartRoads = ClientNetwork->Roads.Num();
	ASSERT_GT(StartRoads, 0);

	ClientPlayer->SetControlRotation(FRotator::ZeroRotator);
	ExamplePlay::PressAndRelease(ClientPlayer, EKeys::R);
	ClientWorld->Tick(ExamplePlay::Frame);
	// The client's own character takes the tutorial step at once; the server's copy does not.
	EXPECT_EQ(ClientCharacter->TutorialFlags & AKestraneExampleCharacter::TutorialNewNetwork, AKestraneExampleCharacter::TutorialNewNetwork);
	EXPECT_EQ(ClientNetwork->Seed, 1);

	TickBoth(3);
	EXPECT_NE(ServerNetwork->Seed, 1);
	EXPECT_EQ(ServerNetwork->PreviousSeed, 1);
	EXPECT_EQ(ServerCharacter->TutorialFlags & AKestraneExampleCharacter::TutorialNewNetwork, 0);
	EXPECT_EQ(ClientNetwork->Seed, ServerNetwork->Seed);
	EXPECT_EQ(ClientNetwork->Roads.Num(), ServerNetwork->Roads.Num());
	ASSERT_EQ(ClientNetwork->PlannedRoads.Num(), ServerNetwork->PlannedRoads.Num());
	for (int32 Index = 0; Index < ClientNetwork->PlannedRoads.Num(); ++Index)
	{
		EXPECT_EQ(ClientNetwork->PlannedRoads[Index].Points, ServerNetwork->PlannedRoads[Index].Points) << Index;
	}
	// The server placed its copy of the player on the new network and turned the client's view along the road.
	EXPECT_NEAR(ClientPlayer->GetControlRotation().Pitch, -6.0f, 1e-3f);
}
