#include "Example/KestraneExampleCar.h"

#include "EngineUtils.h"
#include "Example/KestraneNewNetwork.h"
#include "ExampleCarTestWorld.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Networks/KestraneNetwork.h"

namespace
{
	int32 CountCars(UWorld* World)
	{
		int32 Count = 0;
		for (TActorIterator<AKestraneExampleCar> It(World); It; ++It)
		{
			++Count;
		}
		return Count;
	}
}

// The player's character stands at the origin of the floor, facing +X.
class ExampleCarEnterTest : public FExampleCarWorld
{
protected:
	void SetUp() override
	{
		FExampleCarWorld::SetUp();
		ASSERT_NE(StartPlay(), nullptr);
		TickFor(0.1f);
	}
};

TEST_F(ExampleCarEnterTest, EEntersTheNearestFreeCarCloserThan3000Cm)
{
	struct FCase
	{
		const char* Name;
		/** Distances (cm, along +Y) of the cars in spawn order; a negative one has another controller. */
		TArray<float> Cars;
		/** Which car is entered; INDEX_NONE for a new one. */
		int32 Entered;
	};
	const FCase Cases[] = {
		{"the nearer of two", {2000.0f, 1000.0f}, 1},
		{"the first of equals", {1500.0f, 1500.0f}, 0},
		{"3000 cm is too far", {3000.0f}, INDEX_NONE},
		{"a driven car is skipped", {-1000.0f, 2000.0f}, 1},
	};
	for (const FCase& Case : Cases)
	{
		TArray<AKestraneExampleCar*> Cars;
		for (int32 Index = 0; Index < Case.Cars.Num(); ++Index)
		{
			// Level with the character; the first car on its left, the others on its right.
			const float Side = Index == 0 ? -1.0f : 1.0f;
			Cars.Add(SpawnCar(FVector(0.0f, Side * FMath::Abs(Case.Cars[Index]), StandingZ)));
			if (Case.Cars[Index] < 0.0f)
			{
				World->SpawnActor<APlayerController>()->Possess(Cars.Last());
			}
		}
		Character->TutorialFlags = 0;
		Tap(EKeys::E);
		AKestraneExampleCar* const Driven = PlayerCar();
		ASSERT_NE(Driven, nullptr) << Case.Name;
		if (Case.Entered == INDEX_NONE)
		{
			EXPECT_EQ(Cars.Find(Driven), INDEX_NONE) << Case.Name << ": a new car";
		}
		else
		{
			EXPECT_EQ(Driven, Cars[Case.Entered]) << Case.Name;
		}
		EXPECT_EQ(Driven->Driver, Character) << Case.Name;
		EXPECT_EQ(Character->TutorialFlags, AKestraneExampleCharacter::TutorialCar) << Case.Name;

		// Out again, and the cars go.
		Tap(EKeys::E);
		ASSERT_EQ(Player->GetPawn(), Character) << Case.Name;
		for (TActorIterator<AKestraneExampleCar> It(World); It; ++It)
		{
			if (AController* const Other = It->GetController())
			{
				Other->Destroy();
			}
			It->Destroy();
		}
		Character->SetActorLocationAndRotation(FVector(0.0f, 0.0f, StandingZ), FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
		TickFor(0.5f);
	}
}

TEST_F(ExampleCarEnterTest, InTheCarTheCharacterRidesHiddenWithoutCollisionOrMovementAndThePlayerDrives)
{
	AKestraneExampleCar* const Car = Character->DriveNearestCar();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Car->Driver, Character);
	EXPECT_TRUE(Character->IsHidden());
	EXPECT_FALSE(Character->GetActorEnableCollision());
	EXPECT_EQ(Movement()->MovementMode, MOVE_None);
	EXPECT_EQ(Character->GetController(), nullptr);
	EXPECT_EQ(Car->GetController(), Player);
	EXPECT_EQ(Player->GetPawn(), Car);

	// Without a road the new car stands 400 cm ahead at the character's height, facing its way.
	EXPECT_NEAR(Car->GetActorLocation().X, 400.0f, 0.01f);
	EXPECT_NEAR(Car->GetActorLocation().Z, StandingZ, 0.01f);
	EXPECT_NEAR(Car->GetActorRotation().Yaw, Character->GetActorRotation().Yaw, 1e-3f);

	// Hidden and without collision, the character is in nobody's way: the car drives through it.
	Car->SetActorLocation(Character->GetActorLocation() - FVector(400.0f, 0.0f, 0.0f));
	FHitResult Hit;
	Car->AddActorWorldOffset(FVector(800.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_FALSE(Hit.bBlockingHit);
}

TEST_F(ExampleCarEnterTest, ANewCarIsSpawnedOnTheNearestRoadAndPutOnItsLane)
{
	struct FCase
	{
		const char* Name;
		/** Where the road along +X passes the character, sideways (cm). */
		float RoadY;
		/** Where along the road the car is put. */
		float Along;
	};
	// Within 6000 cm the car spawns on the road where it passes the character; further away it
	// spawns 400 cm ahead and is then put on the road where it passes the car.
	for (const FCase& Case : {FCase{"road within 6000 cm", 3000.0f, 5000.0f}, FCase{"road further away", 9000.0f, 5400.0f}})
	{
		AKestraneRoad* const Road = SpawnRoad(FVector(-5000.0f, Case.RoadY, 0.0f), 10000.0f);
		AKestraneExampleCar* const Car = Character->DriveNearestCar();
		ASSERT_NE(Car, nullptr) << Case.Name;
		// The right-hand lane centre of the fallback profile (one 300 cm lane a side), 90 cm up.
		const FVector Lane = Road->GetSurfaceLocation(Case.Along, 150.0f);
		EXPECT_NEAR(FVector::Dist(Car->GetActorLocation(), Lane + FVector(0.0f, 0.0f, 90.0f)), 0.0f, 0.5f) << Case.Name;
		EXPECT_NEAR(Car->GetActorRotation().Yaw, 0.0f, 1e-3f) << Case.Name;
		EXPECT_NEAR(Car->GraceUntil, World->GetTimeSeconds() + 1.5f, 1e-4f) << Case.Name;
		Car->Exit();
		Car->Destroy();
		Road->Destroy();
		Character->SetActorLocationAndRotation(FVector(0.0f, 0.0f, StandingZ), FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
		TickFor(0.5f);
	}
}

TEST_F(ExampleCarEnterTest, WithoutAUsableCarClassNothingHappens)
{
	for (UClass* const Class : {static_cast<UClass*>(nullptr), AActor::StaticClass()})
	{
		Character->CarClass = Class;
		Tap(EKeys::E);
		EXPECT_EQ(Player->GetPawn(), Character);
		EXPECT_EQ(CountCars(World), 0);
		EXPECT_EQ(Character->TutorialFlags & AKestraneExampleCharacter::TutorialCar, 0);
		EXPECT_FALSE(Character->IsHidden());
	}
	// A free car nearby needs no class.
	SpawnCar(FVector(1000.0f, 0.0f, HoverZ));
	EXPECT_NE(Character->DriveNearestCar(), nullptr);

	// Without a controller (it drives the car now) the character gets into nothing.
	AKestraneExampleCar* const Car = PlayerCar();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Character->DriveNearestCar(), nullptr);
	EXPECT_EQ(PlayerCar(), Car);
}

TEST_F(ExampleCarEnterTest, EGetsOutToTheCarsLeftFacingItsHeading)
{
	Tap(EKeys::E);
	AKestraneExampleCar* const Car = PlayerCar();
	ASSERT_NE(Car, nullptr);
	// Turned to 30 degrees, pitched a little, on the floor.
	const FVector Where(2000.0f, 1000.0f, HoverZ);
	Car->SetActorLocationAndRotation(Where, FRotator(5.0f, 30.0f, 0.0f), false, nullptr, ETeleportType::TeleportPhysics);
	Car->Speed = 800.0f;
	Player->SetControlRotation(FRotator(-20.0f, 100.0f, 0.0f));
	Tap(EKeys::E);

	ASSERT_EQ(Player->GetPawn(), Character);
	EXPECT_EQ(Car->GetController(), nullptr);
	EXPECT_EQ(Car->Driver, nullptr);
	EXPECT_EQ(Car->Speed, 0.0f);
	EXPECT_FALSE(Character->IsHidden());
	EXPECT_TRUE(Character->GetActorEnableCollision());
	// The view faces the car's heading, level.
	EXPECT_NEAR(Player->GetControlRotation().Pitch, 0.0f, 1e-3f);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 30.0f, 1e-3f);
	EXPECT_NEAR(Player->GetControlRotation().Roll, 0.0f, 1e-3f);
	// 320 cm to the car's left (its right vector leans with the car's roll only; here there is none), 100 cm above the floor, falling.
	const FVector Left = -FRotator(0.0f, 30.0f, 0.0f).RotateVector(FVector(0.0f, 1.0f, 0.0f));
	const FVector Out = Character->GetActorLocation();
	EXPECT_NEAR(Out.X, Where.X + 320.0f * Left.X, 0.5f);
	EXPECT_NEAR(Out.Y, Where.Y + 320.0f * Left.Y, 0.5f);
	EXPECT_NEAR(Out.Z, 100.0f, 0.5f);
	EXPECT_EQ(Movement()->MovementMode, MOVE_Falling);

	// Over a drop of more than 1450 cm the character starts 150 cm above the spot.
	Tap(EKeys::E);
	ASSERT_EQ(PlayerCar(), Car);
	const FVector HighUp(2000.0f, 1000.0f, 1600.0f);
	Car->SetActorLocationAndRotation(HighUp, FRotator::ZeroRotator, false, nullptr, ETeleportType::TeleportPhysics);
	Car->Exit();
	EXPECT_NEAR(Character->GetActorLocation().Z, HighUp.Z + 150.0f, 0.01f);
	EXPECT_NEAR(Character->GetActorLocation().Y, HighUp.Y - 320.0f, 0.01f);

	// Nothing without a driver or without a controller.
	Car->Exit();
	EXPECT_EQ(Player->GetPawn(), Character);
}

TEST_F(ExampleCarEnterTest, OnFootAgainTheCharacterHasItsWalkingAcceleration)
{
	// Flying (12000, or 40000 fast) and then driving must not leave the flying acceleration on foot.
	Tap(EKeys::F);
	ASSERT_TRUE(Character->IsFlying());
	ASSERT_NEAR(Movement()->MaxAcceleration, 12000.0f, 1e-3f);
	Tap(EKeys::E);
	ASSERT_NE(PlayerCar(), nullptr);
	Tap(EKeys::E);
	ASSERT_EQ(Player->GetPawn(), Character);
	EXPECT_FALSE(Character->IsFlying());
	EXPECT_NEAR(Movement()->MaxAcceleration, 3000.0f, 1e-3f);
	TickFor(1.0f);
	EXPECT_EQ(Movement()->MovementMode, MOVE_Walking) << "it lands";
}

TEST_F(ExampleCarEnterTest, PlaceOnRoadPutsTheCarOnTheFirstLaneOfItsTravelSide)
{
	struct FCase
	{
		const char* Name;
		bool bLeftHandTraffic;
		int32 LanesPerSide;
		/** Signed offset of the spot from the centre line, cm (positive to the right). */
		float Lateral;
	};
	const FCase Cases[] = {
		{"right-hand traffic", false, 2, 175.0f},
		{"left-hand traffic", true, 2, -175.0f},
		{"no lane on the right", false, 0, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->bLeftHandTraffic = Case.bLeftHandTraffic;
		Profile->LanesPerSide = Case.LanesPerSide;
		// Running along +Y: its right is -X.
		AKestraneRoad* const Road = SpawnRoad(FVector(0.0f, -4000.0f, 0.0f), 8000.0f, Profile, 90.0f);
		AKestraneExampleCar* const Car = SpawnCar(FVector(600.0f, 1000.0f, 500.0f), 200.0f);
		Car->Speed = 900.0f;
		Car->VerticalSpeed = -300.0f;
		ASSERT_TRUE(Car->PlaceOnRoad(false, 0.0f)) << Case.Name;
		const FVector Spot = Road->GetSurfaceLocation(5000.0f, Case.Lateral) + FVector(0.0f, 0.0f, 90.0f);
		EXPECT_NEAR(FVector::Dist(Car->GetActorLocation(), Spot), 0.0f, 0.5f) << Case.Name;
		EXPECT_NEAR(Car->GetActorLocation().X, -Case.Lateral, 0.5f) << Case.Name;
		EXPECT_NEAR(Car->GetActorRotation().Yaw, 90.0f, 1e-3f) << Case.Name << ": along the road's distance, either side";
		EXPECT_NEAR(Car->GetActorRotation().Pitch, 0.0f, 1e-3f) << Case.Name;
		EXPECT_EQ(Car->Speed, 0.0f) << Case.Name;
		EXPECT_EQ(Car->VerticalSpeed, 0.0f) << Case.Name;
		Car->Destroy();
		Road->Destroy();
	}

	// In a world without roads nothing changes.
	AKestraneExampleCar* const Car = SpawnCar(FVector(600.0f, 1000.0f, 500.0f), 200.0f);
	Car->Speed = 900.0f;
	Car->GraceUntil = 0.25f;
	EXPECT_FALSE(Car->PlaceOnRoad(false, 0.0f));
	EXPECT_EQ(Car->GetActorLocation(), FVector(600.0f, 1000.0f, 500.0f));
	EXPECT_EQ(Car->Speed, 900.0f);
	EXPECT_EQ(Car->GraceUntil, 0.25f);
}

TEST_F(ExampleCarEnterTest, TKeepsACarOnItsBridgeWhileANewNetworkPutsCarsOffBridgesApart)
{
	AKestraneRoad* const Road = SpawnRoad(FVector(0.0f, 0.0f, 0.0f), 10000.0f);
	Road->BridgeSpans = {{3000.0f, 4600.0f}};
	Tap(EKeys::E);
	AKestraneExampleCar* const Car = PlayerCar();
	ASSERT_NE(Car, nullptr);
	Car->SetActorLocation(FVector(4000.0f, 500.0f, 300.0f), false, nullptr, ETeleportType::TeleportPhysics);
	Tap(EKeys::T);
	EXPECT_NEAR(Car->GetActorLocation().X, 4000.0f, 1.0f) << "T keeps the spot on the bridge";

	// With bridge avoidance, and 700 cm further along for the next car.
	Car->SetActorLocation(FVector(4000.0f, 500.0f, 300.0f), false, nullptr, ETeleportType::TeleportPhysics);
	ASSERT_TRUE(Car->PlaceOnRoad(true, 0.0f));
	// 4000, then 4400 on the bridge and 3600 back, then 4800 off it.
	EXPECT_NEAR(Car->GetActorLocation().X, 4800.0f, 1.0f) << "off the bridge, ahead first";
	Car->SetActorLocation(FVector(1000.0f, 500.0f, 300.0f), false, nullptr, ETeleportType::TeleportPhysics);
	ASSERT_TRUE(Car->PlaceOnRoad(true, 700.0f));
	EXPECT_NEAR(Car->GetActorLocation().X, 1700.0f, 1.0f);
}

TEST_F(ExampleCarEnterTest, ANewNetworkPutsEveryCarOnARoadOffTheBridges700CmApart)
{
	AKestraneNetwork* const Network = ExamplePlay::SpawnSmallNetwork(World);
	Network->Generate();

	const FVector Start(1000.0f, 1000.0f, 300.0f);
	AKestraneExampleCar* const Cars[2] = {SpawnCar(Start), SpawnCar(Start)};
	for (AKestraneExampleCar* const Car : Cars)
	{
		Car->Speed = 500.0f;
	}
	RegenerateNetwork(World, false);
	ASSERT_GT(Network->Roads.Num(), 0);

	float Distances[2] = {0.0f, 0.0f};
	AKestraneRoad* Roads[2] = {nullptr, nullptr};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		float Yaw = 0.0f;
		AKestraneRoad*& Road = Roads[Index];
		ASSERT_TRUE(FindRoadSpot(World, Start, 700.0f * static_cast<float>(Index), true, Yaw, Road, Distances[Index]));
		EXPECT_NEAR(FVector::Dist(Cars[Index]->GetActorLocation(), Road->GetLaneCenter(0, true, Distances[Index]) + FVector(0.0f, 0.0f, 90.0f)), 0.0f, 0.5f) << Index;
		EXPECT_NEAR(Cars[Index]->GetActorRotation().Yaw, Yaw, 1e-3f) << Index;
		EXPECT_EQ(Cars[Index]->Speed, 0.0f) << Index;
	}
	// The new network's seed comes from the clock: the second car stands further along unless
	// both spots were kept at the same end of their road.
	float Yaw = 0.0f;
	AKestraneRoad* FarRoad = nullptr;
	float FarDistance = 0.0f;
	ASSERT_TRUE(FindRoadSpot(World, Start, 1.0e9f, true, Yaw, FarRoad, FarDistance));
	const bool bBothAtTheEnd = Roads[0] == Roads[1] && Distances[0] == FarDistance;
	EXPECT_TRUE(Distances[0] != Distances[1] || bBothAtTheEnd) << Distances[0] << " " << Distances[1];
}

// A listen server and a client joined in memory, the client playing the example character.
class ExampleCarClientTest : public FExampleNetWorlds
{
};

TEST_F(ExampleCarClientTest, OnAClientEGetsNoCar)
{
	Start(NM_ListenServer, false);
	TickBoth(10);
	APlayerController* const ClientPlayer = ClientWorld->GetFirstLocalPlayerController();
	ASSERT_NE(ClientPlayer, nullptr);
	AKestraneExampleCharacter* const ClientCharacter = ClientPlayer->GetPawn<AKestraneExampleCharacter>();
	ASSERT_NE(ClientCharacter, nullptr);
	ExamplePlay::PressAndRelease(ClientPlayer, EKeys::E);
	TickBoth(5);
	EXPECT_EQ(ClientPlayer->GetPawn(), ClientCharacter);
	EXPECT_EQ(ClientCharacter->TutorialFlags & AKestraneExampleCharacter::TutorialCar, 0);
	EXPECT_FALSE(ClientCharacter->IsHidden());
	EXPECT_EQ(CountCars(ClientWorld), 0);
	EXPECT_EQ(CountCars(ServerWorld), 0);
	EXPECT_EQ(ClientCharacter->DriveNearestCar(), nullptr);
}
