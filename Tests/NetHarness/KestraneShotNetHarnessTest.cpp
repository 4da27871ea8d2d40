#include "CoreMinimal.h"
#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "EngineTestFixture.h"
#include "GameFramework/PlayerController.h"
#include "KestraneShotSubsystem.h"
#include "Misc/CommandLine.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// The network run's timing, driven tick by tick on a game instance whose subsystem read the
// given switches; the world stands for what replication brought.
class KestraneShotNetHarnessTest : public FGameWorldTest
{
protected:
	void TearDown() override
	{
		for (UGameInstance* Instance : Instances)
		{
			Instance->Shutdown();
			Instance->RemoveFromRoot();
		}
		FCommandLine::Set(TEXT(""));
		UKestraneShotSubsystem::FirstRoadsTime = -1.0f;
		FGameWorldTest::TearDown();
	}

	/** A game instance on World, made with CommandLine; its harness subsystem. */
	UKestraneShotSubsystem* MakeHarness(const TCHAR* CommandLine)
	{
		FCommandLine::Set(CommandLine);
		UGameInstance* const Instance = NewObject<UGameInstance>(GetTransientPackage(), UGameInstance::StaticClass());
		Instance->AddToRoot();
		Instance->Init();
		Instance->SetWorld(World);
		Instances.Add(Instance);
		return Instance->GetSubsystem<UKestraneShotSubsystem>();
	}

	AKestraneNetwork* SpawnNetwork(int32 Seed)
	{
		FActorSpawnParameters Parameters;
		Parameters.bDeferConstruction = true;
		AKestraneNetwork* const Network = World->SpawnActor<AKestraneNetwork>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
		Network->bGenerateOnBeginPlay = false;
		Network->Seed = Seed;
		Network->FinishSpawning(FTransform::Identity);
		return Network;
	}

	/** Ticks Harness in steps of Delta until TotalTime reaches Until (within one step); false once the tick returned false. */
	static bool TickTo(UKestraneShotSubsystem* Harness, float Until, float Delta = 0.1f)
	{
		while (Harness->TotalTime < Until)
		{
			if (!Harness->TickNetHarness(Delta))
			{
				return false;
			}
		}
		return true;
	}

	TArray<UGameInstance*> Instances;
};

TEST_F(KestraneShotNetHarnessTest, TheServerSeedsEveryNetworkOnceAfterSixSecondsAndQuitsAt190)
{
	UKestraneShotSubsystem* const Harness = MakeHarness(TEXT("-KestraneNet=SERVER"));
	ASSERT_NE(Harness, nullptr);
	AKestraneNetwork* const First = SpawnNetwork(1);
	AKestraneNetwork* const Second = SpawnNetwork(2);
	ASSERT_TRUE(TickTo(Harness, 5.95f));
	EXPECT_EQ(First->Seed, 1);
	ASSERT_TRUE(TickTo(Harness, 6.05f));
	EXPECT_TRUE(Harness->bNetSeeded);
	EXPECT_EQ(First->Seed, UKestraneShotSubsystem::NetSeed);
	EXPECT_EQ(Second->Seed, UKestraneShotSubsystem::NetSeed);
	First->Seed = 7;
	ASSERT_TRUE(TickTo(Harness, 189.5f, 0.5f));
	EXPECT_EQ(First->Seed, 7) << "seeded once";
	EXPECT_FALSE(Harness->TickNetHarness(0.6f));
	EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(KestraneShotNetHarnessTest, TheClientPressesFiveSecondsAfterTheSeededNetworksRoadsReachedIt)
{
	UKestraneShotSubsystem* const Harness = MakeHarness(TEXT("-KestraneNet=client"));
	ASSERT_NE(Harness, nullptr);
	World->SetNetMode(NM_Client);
	APlayerController* const Player = World->SpawnActor<APlayerController>();
	AKestraneNetwork* const Network = SpawnNetwork(1);
	World->SpawnActor<AKestraneRoad>();

	// The map's own network is there first: a press now would be overwritten by the server's seeding.
	ASSERT_TRUE(TickTo(Harness, 9.95f));
	EXPECT_LT(UKestraneShotSubsystem::FirstRoadsTime, 0.0f);
	EXPECT_FALSE(Harness->bNetPressIssued);

	// The seeded network arrives at 10 s: R goes down in the first tick past 15 s, up 0.2 s later.
	Network->Seed = UKestraneShotSubsystem::NetSeed;
	ASSERT_TRUE(TickTo(Harness, 10.05f));
	const float FirstRoads = UKestraneShotSubsystem::FirstRoadsTime;
	EXPECT_FLOAT_EQ(FirstRoads, Harness->TotalTime);
	ASSERT_TRUE(TickTo(Harness, FirstRoads + 4.85f));
	EXPECT_FALSE(Harness->bNetPressIssued);
	ASSERT_TRUE(TickTo(Harness, FirstRoads + 5.05f));
	EXPECT_TRUE(Harness->bNetPressIssued);
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::R));
	const float PressTime = Harness->NetPressTime;
	EXPECT_GT(PressTime, FirstRoads + 5.0f);
	EXPECT_LT(PressTime, FirstRoads + 5.11f);
	ASSERT_TRUE(TickTo(Harness, PressTime + 0.25f));
	EXPECT_FALSE(Harness->bNetKeyHeld);
	EXPECT_TRUE(Harness->bNetKeyReleased);
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::R));

	// Quits in the first tick more than 7 s after the press.
	EXPECT_TRUE(TickTo(Harness, PressTime + 6.85f));
	EXPECT_FALSE(TickTo(Harness, PressTime + 7.2f));
	EXPECT_GT(Harness->TotalTime, PressTime + 7.0f);
	EXPECT_LT(Harness->TotalTime, PressTime + 7.11f);
	EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(KestraneShotNetHarnessTest, ClientsShareTheFirstRoadsTimeAndWithoutAPlayerQuitAt100)
{
	World->SetNetMode(NM_Client);
	UKestraneShotSubsystem* const First = MakeHarness(TEXT("-KestraneNet="));
	UKestraneShotSubsystem* const Second = MakeHarness(TEXT("-KestraneNet=client"));
	ASSERT_TRUE(First && Second);

	// Without a network, roads alone start the count; the second instance keeps the first's time.
	ASSERT_TRUE(TickTo(First, 2.95f));
	EXPECT_LT(UKestraneShotSubsystem::FirstRoadsTime, 0.0f);
	World->SpawnActor<AKestraneRoad>();
	ASSERT_TRUE(TickTo(First, 3.0f));
	const float FirstRoads = UKestraneShotSubsystem::FirstRoadsTime;
	EXPECT_FLOAT_EQ(FirstRoads, First->TotalTime);
	ASSERT_TRUE(TickTo(Second, FirstRoads + 4.85f));
	EXPECT_FLOAT_EQ(UKestraneShotSubsystem::FirstRoadsTime, FirstRoads);
	EXPECT_FALSE(Second->bNetPressIssued);
	ASSERT_TRUE(TickTo(Second, FirstRoads + 5.05f));
	EXPECT_TRUE(Second->bNetPressIssued) << "5 s after the first instance's roads";
	EXPECT_FALSE(Second->bNetKeyHeld) << "no player: the press counts as issued, nothing is pressed";
	EXPECT_TRUE(TickTo(Second, 99.5f, 0.5f));
	EXPECT_FALSE(Second->TickNetHarness(0.6f));
}
