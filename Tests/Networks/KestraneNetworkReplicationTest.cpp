#include "Networks/KestraneNetwork.h"

#include "KestraneTestFieldGround.h"
#include "KestraneTestNetworkListener.h"
#include "NetTestFixture.h"
#include "NetworkFingerprint.h"
#include "Road/KestraneRoad.h"

#include <cmath>

/**
 * A server and a client world joined in one process, both loading a map with hilly ground and
 * a network (six random nodes over 400 m, generated at BeginPlay where it has authority).
 */
class KestraneNetworkReplicationTest : public FNetWorldsTest
{
protected:
	void SetUp() override
	{
		FNetWorldsTest::SetUp();
		FPaths::SetProjectDir(FPaths::GetPath(FString(__FILE__)) + TEXT("/Data/"));
	}

	void StartNetworks()
	{
		for (UWorld* World : {ServerWorld, ClientWorld})
		{
			FString Error;
			ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("/Game/Maps/NetworkReplication"), Error)) << ToUtf8(Error);
			FindActor<AKestraneTestFieldGround>(World, TEXT("Ground"))->Field = [](float X, float Y, float& OutHeight)
			{
				OutHeight = 400.0f * std::sin(X * 0.00025f) * std::cos(Y * 0.0003f);
				return true;
			};
		}
		ServerNetwork = FindActor<AKestraneNetwork>(ServerWorld, TEXT("Network"));
		ClientNetwork = FindActor<AKestraneNetwork>(ClientWorld, TEXT("Network"));
		ASSERT_TRUE(ServerNetwork && ClientNetwork);
		ClientListener = NewObject<UKestraneTestNetworkListener>();
		ClientNetwork->OnGenerated.AddDynamic(ClientListener, &UKestraneTestNetworkListener::HandleGenerated);
		Start(NM_ListenServer, false);
	}

	AKestraneNetwork* ServerNetwork = nullptr;
	AKestraneNetwork* ClientNetwork = nullptr;
	UKestraneTestNetworkListener* ClientListener = nullptr;
};

TEST_F(KestraneNetworkReplicationTest, TheClientBuildsTheServersNetworkFromItsPlan)
{
	StartNetworks();
	ASSERT_TRUE(ServerNetwork->bGenerated);
	ASSERT_FALSE(ServerNetwork->Roads.IsEmpty());
	EXPECT_FALSE(ClientNetwork->bGenerated) << "without authority BeginPlay generates nothing";

	// The plan arrives at the start of the client's next frame; its timers, later in that frame, build it.
	TickBoth();
	EXPECT_EQ(ClientListener->Calls, 1) << "two plan notifies in one update, one build";
	TickBoth();
	EXPECT_EQ(ClientListener->Calls, 1);
	EXPECT_EQ(NetworkFingerprint(*ClientNetwork), NetworkFingerprint(*ServerNetwork));
	EXPECT_EQ(CountActors<AKestraneRoad>(ClientWorld), ServerNetwork->Roads.Num());

	// A new seed: Seed and both plan arrays change in one frame, and one rebuild follows.
	ServerNetwork->GenerateFromSeed(11);
	ServerNetwork->GenerateFromSeed(12);
	TickBoth(3);
	EXPECT_EQ(ClientListener->Calls, 2);
	EXPECT_EQ(ClientNetwork->Seed, 12);
	EXPECT_EQ(NetworkFingerprint(*ClientNetwork), NetworkFingerprint(*ServerNetwork));
}

TEST_F(KestraneNetworkReplicationTest, AnEmptyServerPlanClearsTheClientsNetwork)
{
	StartNetworks();
	TickBoth(2);
	ASSERT_FALSE(ClientNetwork->Roads.IsEmpty());

	// Fewer than two nodes plan nothing; the server's network is cleared, and so is the client's.
	ServerNetwork->NodeCount = 1;
	ServerNetwork->Generate();
	ASSERT_TRUE(ServerNetwork->PlannedRoads.IsEmpty());
	TickBoth(2);
	EXPECT_TRUE(ClientNetwork->PlannedRoads.IsEmpty());
	EXPECT_TRUE(ClientNetwork->Roads.IsEmpty());
	EXPECT_EQ(CountActors<AKestraneRoad>(ClientWorld), 0);
	EXPECT_EQ(NetworkFingerprint(*ClientNetwork), NetworkFingerprint(*ServerNetwork));
}
