/*
 * Checks how the example character jumps to showcases, cycles a road's surface and steps through
 * the map tour, and how the game mode takes a network's seed from the command line. The showcase
 * and surface tests share one floor world; those that use the character call StartPlay first,
 * because it fills in Player and Character. The map tour test builds a world per case and gives
 * them all one game instance, from which the requested travel is read. The seed test replaces the
 * fixture's world for each case and sets the command line before SetGameMode.
 */
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleGameMode.h"
#include "Example/KestraneExampleShowcase.h"
#include "ExamplePlayWorld.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Library/KestraneLibrary.h"
#include "Materials/Material.h"
#include "Misc/CommandLine.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	/** The example game played on a wide floor, with showcases where a test puts them. */
	class ExampleShowcaseTest : public FExamplePlayWorld
	{
	protected:
		// The returned pointer lets a test set bFly or bDriveHere afterwards, which must happen
		// before the jump that depends on it.
		AKestraneExampleShowcase* SpawnShowcase(int32 Order, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
		{
			AKestraneExampleShowcase* const Showcase = Spawn<AKestraneExampleShowcase>(Location, Rotation);
			Showcase->Order = Order;
			Showcase->Title = FText::FromString(FString::Printf(TEXT("Showcase %d"), Order));
			return Showcase;
		}
	};

	// Callers pass different names, so the surfaces are separate objects that a pointer comparison
	// can tell apart.
	UMaterial* NewMaterial(const TCHAR* Name)
	{
		return NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), FName(Name));
	}
}

TEST_F(ExampleShowcaseTest, ShowcasesComeLowestOrderFirstAndNoWorldGivesNone)
{
	// Spawned as 5, 1, 3, so the expected 1, 3, 5 cannot come from spawn order.
	SpawnShowcase(5, FVector(100.0f, 0.0f, 0.0f));
	SpawnShowcase(1, FVector(200.0f, 0.0f, 0.0f));
	SpawnShowcase(3, FVector(300.0f, 0.0f, 0.0f));
	// Order 0 would come first if a destroyed showcase were still listed.
	AKestraneExampleShowcase* const Going = SpawnShowcase(0, FVector::ZeroVector);
	Going->Destroy();

	TArray<AKestraneExampleShowcase*> Showcases;
	// A leftover entry shows that the array is emptied before it is filled; otherwise the count
	// would be 4, not 3.
	Showcases.Add(nullptr);
	GetShowcasesInOrder(World, Showcases);
	ASSERT_EQ(Showcases.Num(), 3);
	EXPECT_EQ(Showcases[0]->Order, 1);
	EXPECT_EQ(Showcases[1]->Order, 3);
	EXPECT_EQ(Showcases[2]->Order, 5);
	EXPECT_EQ(Showcases[0]->GetRootComponent()->GetName(), TEXT("Root"));
	EXPECT_FALSE(Showcases[0]->PrimaryActorTick.bCanEverTick);

	// Equal orders: both are listed, in either order.
	SpawnShowcase(3, FVector(400.0f, 0.0f, 0.0f));
	// The array still holds the three earlier results, so a count of 4 rather than 7 again depends
	// on it being emptied.
	GetShowcasesInOrder(World, Showcases);
	ASSERT_EQ(Showcases.Num(), 4);
	EXPECT_EQ(Showcases[1]->Order, 3);
	EXPECT_EQ(Showcases[2]->Order, 3);
	EXPECT_NE(Showcases[1], Showcases[2]);

	// A null world must clear the four old entries too, not just return early.
	GetShowcasesInOrder(nullptr, Showcases);
	EXPECT_EQ(Showcases.Num(), 0);
}

TEST_F(ExampleShowcaseTest, AnIndexOutsideTheListDoesNothing)
{
	ASSERT_NE(StartPlay(), nullptr);
	const FVector Start = Character->GetActorLocation();
	Press(EKeys::One);
	World->Tick(Frame);
	EXPECT_EQ(Character->TutorialFlags & AKestraneExampleCharacter::TutorialShowcase, 0) << "no showcases";

	// Five showcases make 0 to 4 the valid indices, so -1 and 5 lie just outside at either end.
	// The nearest is over 1000 cm from the start, so a mistaken jump would clearly fail the 1 cm
	// check.
	for (int32 Order = 1; Order <= 5; ++Order)
	{
		SpawnShowcase(Order, FVector(1000.0f * Order, 0.0f, 500.0f));
	}
	for (const int32 Index : {-1, 5, 8})
	{
		Character->JumpToShowcase(Index);
		EXPECT_EQ(Character->TutorialFlags & AKestraneExampleCharacter::TutorialShowcase, 0) << Index;
		EXPECT_LT(FVector::Dist(Character->GetActorLocation(), Start), 1.0f) << Index;
	}
}

TEST_F(ExampleShowcaseTest, AFlyingShowcaseHoldsTheVisitorThereLookingItsWayAPlainOneDropsIt)
{
	ASSERT_NE(StartPlay(), nullptr);
	const FVector High(3000.0f, 2000.0f, 1500.0f);
	const FRotator View(-20.0f, 135.0f, 0.0f);
	// Spawned first but with order 2, this one is at index 1, which the Two key reaches; the plain
	// showcase of order 1 is at index 0.
	SpawnShowcase(2, High, View)->bFly = true;
	SpawnShowcase(1, FVector(-3000.0f, 0.0f, 800.0f), FRotator(0.0f, -90.0f, 0.0f));
	// Gives the visitor a speed the jump has to cancel: 500 cm/s kept up over the 30 frames below
	// would carry it about 250 cm away.
	Character->GetCharacterMovement()->Velocity = FVector(500.0f, 0.0f, 0.0f);

	Press(EKeys::Two);
	World->Tick(Frame);
	EXPECT_NE(Character->TutorialFlags & AKestraneExampleCharacter::TutorialShowcase, 0);
	EXPECT_TRUE(Character->IsFlying());
	EXPECT_NEAR(Character->GetCharacterMovement()->MaxAcceleration, 12000.0f, 1e-3f) << "flying speeds";
	// Half a second of frames. A falling character would sink roughly 120 cm in that time under
	// Unreal's default gravity, so staying within 1 cm shows that it is held up.
	for (int32 Frames = 0; Frames < 30; ++Frames)
	{
		World->Tick(Frame);
	}
	EXPECT_LT(FVector::Dist(Character->GetActorLocation(), High), 1.0f) << "at rest where it arrived";
	EXPECT_NEAR(Player->GetControlRotation().Pitch, View.Pitch, 1e-3f);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, View.Yaw, 1e-3f);

	// Called directly, and checked before any tick, so gravity has not yet changed the zero
	// velocity or the height of 800.
	Character->JumpToShowcase(0);
	EXPECT_EQ(Character->GetCharacterMovement()->MovementMode, MOVE_Falling);
	EXPECT_EQ(Character->GetCharacterMovement()->Velocity, FVector::ZeroVector);
	EXPECT_NEAR(Character->GetActorLocation().Z, 800.0f, 1e-3f);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, -90.0f, 1e-3f);
	// The drop from 800 to 94.15 takes about 1.2 s at default gravity; 90 frames give 1.5 s,
	// enough to land.
	for (int32 Frames = 0; Frames < 90; ++Frames)
	{
		World->Tick(Frame);
	}
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 1.0f) << "dropped to the floor";
}

TEST_F(ExampleShowcaseTest, ADriveHereShowcaseWithoutACarClassArrivesOnFootAndWithOneRaisesTheVisitorIntoACar)
{
	ASSERT_NE(StartPlay(), nullptr);
	const FVector Spot(2000.0f, 0.0f, 300.0f);
	SpawnShowcase(1, Spot, FRotator(0.0f, 45.0f, 0.0f))->bDriveHere = true;

	Character->CarClass = nullptr;
	Character->JumpToShowcase(0);
	EXPECT_LT(FVector::Dist(Character->GetActorLocation(), Spot), 1e-3f);
	EXPECT_EQ(Character->GetCharacterMovement()->MovementMode, MOVE_Falling);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 45.0f, 1e-3f);

	// With a car class: raised 120 cm, then into a car that is put on the road's lane.
	const AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector, 6000.0f);
	// The same showcase is used again, now with a car class. The character ends at Z 300 + 120 =
	// 420, while the car goes to the road, so the two are checked at different places.
	Character->CarClass = AKestraneExampleCar::StaticClass();
	Character->JumpToShowcase(0);
	EXPECT_LT(FVector::Dist(Character->GetActorLocation(), Spot + FVector(0.0f, 0.0f, 120.0f)), 1e-3f);
	const AKestraneExampleCar* const Car = Player->GetPawn<AKestraneExampleCar>();
	ASSERT_NE(Car, nullptr) << "the player drives";
	// Possession moves from the character to the car: the character loses its controller, and the
	// car keeps it as Driver.
	EXPECT_EQ(Car->Driver, Character);
	EXPECT_EQ(Character->GetController(), nullptr);
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface = FVector::ZeroVector;
	EXPECT_EQ(UKestraneLibrary::FindNearestRoad(World, Car->GetActorLocation(), 200.0f, Distance, Lateral, Surface), Road) << "on the road";
	// The road runs along yaw 0 and the showcase faces 45, so this tells the road's direction from
	// the showcase's.
	EXPECT_NEAR(Car->GetActorRotation().Yaw, 0.0f, 1.0f) << "along the road";
}

TEST_F(ExampleShowcaseTest, GCyclesTheNearestRoadsSurfaceThroughTheList)
{
	ASSERT_NE(StartPlay(), nullptr);
	UMaterial* const S1 = NewMaterial(TEXT("M_Test_S1"));
	UMaterial* const S2 = NewMaterial(TEXT("M_Test_S2"));
	UMaterial* const S3 = NewMaterial(TEXT("M_Test_S3"));
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>(GetTransientPackage());
	// The profile supplies the surface while the road has no override. S2 is the last entry of
	// {S1, S2}, so the first step wraps to S1, and the next two give S2 and S1.
	Profile->SurfaceMaterial = S2;
	AKestraneRoad* const Road = SpawnRoad(FVector::ZeroVector, 4000.0f, Profile);
	Character->SetActorLocation(FVector(1000.0f, 300.0f, StandingZ));

	// Nothing with an empty cycle.
	Press(EKeys::G);
	World->Tick(Frame);
	EXPECT_EQ(Road->SurfaceMaterialOverride, nullptr);

	Character->SurfaceCycle = {S1, S2};
	const UMaterialInterface* const Expected[] = {S1, S2, S1};
	for (const UMaterialInterface* Surface : Expected)
	{
		Character->NextSurface();
		EXPECT_EQ(Road->SurfaceMaterialOverride, Surface);
		EXPECT_EQ(Road->GetSurfaceMaterial(), Surface);
	}

	// A surface that is not in the cycle moves to its first entry.
	Road->SurfaceMaterialOverride = S3;
	Character->NextSurface();
	EXPECT_EQ(Road->SurfaceMaterialOverride, S1);

	// Beyond 6000 cm from the road's surface nothing changes.
	Character->SetActorLocation(FVector(1000.0f, 8000.0f, StandingZ));
	// The current surface is S1, so a step that did take effect would show as S2.
	Character->NextSurface();
	EXPECT_EQ(Road->SurfaceMaterialOverride, S1);
}

// The map tour, in worlds that live in their maps' packages and are played by one game instance.
class ExampleNextMapTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GameInstance = NewObject<UGameInstance>(GetTransientPackage());
		// The fixture's plain pointer does not keep the object alive for the garbage collector;
		// the root set does until TearDown.
		GameInstance->AddToRoot();
	}

	void TearDown() override
	{
		// Must come before the collection, since a rooted object would survive it.
		GameInstance->RemoveFromRoot();
		CollectGarbage();
	}

	UGameInstance* GameInstance = nullptr;
};

TEST_F(ExampleNextMapTest, MOpensTheMapAfterTheCurrentOneInTheTour)
{
	// Stands for no pending travel, and must differ from the empty string, which one case expects
	// as a real destination.
	const TCHAR* const None = TEXT("(no travel)");
	struct FCase
	{
		const char* Name;
		const TCHAR* Package;
		const TCHAR* Prefix;
		ENetMode NetMode;
		TArray<FString> TourMaps;
		const TCHAR* Expected;
	};
	const TArray<FString> ABC = {TEXT("/Game/Maps/A.A"), TEXT("/Game/Maps/B.B"), TEXT("/Game/Maps/C.C")};
	// In the repeated entry case, A is at indices 0 and 2: going on from 2 gives C, while going on
	// from 0 would give B. In the prefix case, UEDPIE_0_B loses its prefix despite the different
	// letter case and leaves B, whose successor is C.
	const FCase Cases[] = {
		{"B opens C", TEXT("/Game/Maps/B"), TEXT(""), NM_Standalone, ABC, TEXT("/Game/Maps/C")},
		{"C opens A", TEXT("/Game/Maps/C"), TEXT(""), NM_Standalone, ABC, TEXT("/Game/Maps/A")},
		{"not in the list opens A", TEXT("/Game/Maps/D"), TEXT(""), NM_Standalone, ABC, TEXT("/Game/Maps/A")},
		{"letter case is ignored", TEXT("/game/MAPS/b"), TEXT(""), NM_ListenServer, ABC, TEXT("/Game/Maps/C")},
		{"the editor's play prefix is removed", TEXT("/Game/Maps/UEDPIE_0_B"), TEXT("uedpie_0_"), NM_Standalone, ABC, TEXT("/Game/Maps/C")},
		{"the last matching entry decides", TEXT("/Game/Maps/A"), TEXT(""), NM_Standalone, {TEXT("/Game/Maps/A"), TEXT("/Game/Maps/B"), TEXT("/Game/Maps/A"), TEXT("/Game/Maps/C")}, TEXT("/Game/Maps/C")},
		{"an empty entry opens the empty name", TEXT("/Game/Maps/A"), TEXT(""), NM_Standalone, {TEXT("/Game/Maps/A"), TEXT("")}, TEXT("")},
		{"an empty tour does nothing", TEXT("/Game/Maps/A"), TEXT(""), NM_Standalone, {}, None},
		{"a client only hears that the host changes maps", TEXT("/Game/Maps/B"), TEXT(""), NM_Client, ABC, None},
	};
	for (const FCase& Case : Cases)
	{
		// The world lives in the package the case names and takes its last part as its own name,
		// so /Game/Maps/B holds a world called B.
		UWorld* const World = UWorld::CreateWorld(EWorldType::Game, true, FName(*FPaths::GetBaseFilename(Case.Package)), CreatePackage(Case.Package));
		World->SetGameInstance(GameInstance);
		World->SetNetMode(Case.NetMode);
		World->StreamingLevelsPrefix = Case.Prefix;
		AKestraneExampleCharacter* const Character = World->SpawnActor<AKestraneExampleCharacter>();
		ASSERT_NE(Character, nullptr) << Case.Name;
		for (const FString& Map : Case.TourMaps)
		{
			Character->TourMaps.Add(TSoftObjectPtr<UWorld>(FSoftObjectPath(Map)));
		}

		Character->NextMap();
		// The game instance outlives the case, so the cases that expect no travel also depend on
		// earlier requests having been taken.
		EXPECT_EQ(GameInstance->HasPendingTravel() ? GameInstance->TakeTravelURL() : FString(None), FString(Case.Expected)) << Case.Name;
		World->DestroyWorld();
	}
}

// The example game mode: the example character for every player and the command line's seed.
class ExampleGameModeTest : public FWorldFixture
{
protected:
	ExampleGameModeTest()
		: FWorldFixture(EWorldType::Game, false)
	{
	}

	void TearDown() override
	{
		// The command line is shared by the whole process, so a seed left here would reach later
		// tests.
		FCommandLine::Set(TEXT(""));
		FWorldFixture::TearDown();
	}
};

TEST_F(ExampleGameModeTest, KestraneSeedGivesTheFirstNetworkItsSeedBeforePlayBegins)
{
	const AKestraneExampleGameMode* const Defaults = GetDefault<AKestraneExampleGameMode>();
	EXPECT_EQ(Defaults->DefaultPawnClass.Get(), AKestraneExampleCharacter::StaticClass());

	struct FCase
	{
		const TCHAR* CommandLine;
		int32 Expected;
	};
	// An expected 1 is the network's own seed, left alone because no switch matched; 0 comes from
	// a matched switch whose value has no digits. Reading skips a leading space, accepts a minus
	// sign and stops at the first other character, so 31x gives 31.
	const FCase Cases[] = {
		{TEXT("Network -KestraneSeed=42"), 42},
		{TEXT("Network -KestraneSeed=-7 -nullrhi"), -7},
		{TEXT("Network -KestraneSeed= 12"), 12},
		{TEXT("Network -kestraneseed=31x"), 31},
		{TEXT("Network -KestraneSeed=abc"), 0},
		{TEXT("Network \"-KestraneSeed=9\""), 9},
		{TEXT("Network -XKestraneSeed=5"), 1},
		{TEXT("Network"), 1},
	};
	for (const FCase& Case : Cases)
	{
		// A new world brings a network whose seed is untouched, so one case's value cannot pass
		// for the next one's.
		World->DestroyWorld(false);
		World = UWorld::CreateWorld(EWorldType::Game, false);
		AKestraneNetwork* const Network = ExamplePlay::SpawnWaitingNetwork(World);
		// If the default were not 1, the cases without a matching switch would prove nothing.
		ASSERT_EQ(Network->Seed, 1);

		FCommandLine::Set(Case.CommandLine);
		FString Error;
		ASSERT_TRUE(World->SetGameMode(AKestraneExampleGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(Network->Seed, Case.Expected) << TCHAR_TO_UTF8(Case.CommandLine);
		// Shows that the seed was already in place when SetGameMode returned, before a network
		// could generate on BeginPlay.
		EXPECT_FALSE(World->HasBegunPlay());
	}

	// A map without a network ignores the switch.
	World->DestroyWorld(false);
	World = UWorld::CreateWorld(EWorldType::Game, false);
	FCommandLine::Set(TEXT("-KestraneSeed=42"));
	FString Error;
	// With no network to receive the 42, setting the game mode must still succeed.
	EXPECT_TRUE(World->SetGameMode(AKestraneExampleGameMode::StaticClass(), FString(), Error)) << TCHAR_TO_UTF8(*Error);
}
