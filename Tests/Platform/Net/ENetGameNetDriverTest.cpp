/*
 * Runs a listening and a connecting IGameNetDriver in one process and checks joining, replication,
 * remote calls and the loss of either side. Network progress happens inside TickUntil, which ticks
 * both sides in turn until a condition holds, so a test changes something on one side and then
 * waits for it on the other. Join keeps a fixed order: connect, load the map, wait for the server
 * to name its map, join, begin play. Until the client has a world to tick, TickConnect drives its
 * connection.
 */
#include "CoreMinimal.h"
#include "Content/MapLoader.h"
#include "ENetGameNetDriver.h"
#include "Engine/GameNetDriver.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include "NetTestFixture.h"
#include "TestNetActor.h"
#include "TestNetGameMode.h"
#include "TestNetPawn.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// A listen server and a client that starts without a world, over ENet on loopback, as the game's
// two processes run them.
class ENetGameNetDriverTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Must come before LoadMap, so that /Game paths resolve into the test data.
		FPaths::SetProjectDir(NetTestDataDir());
		ServerWorld = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("ServerWorld")));
		FString Error;
		ASSERT_TRUE(FMapLoader::LoadMap(ServerWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
		ASSERT_TRUE(ServerWorld->SetGameMode(ATestNetGameMode::StaticClass(), FString(), Error)) << ToUtf8(Error);
		Server = CreateGameNetDriver();
		Client = CreateGameNetDriver();
		ASSERT_TRUE(Server && Client) << "the Net module installs the game's network side as it loads";
		// Port 0 lets the system pick a free port, which the tests read back with GetPort;
		// concurrent runs then do not compete for one number.
		ASSERT_TRUE(Server->Listen(ServerWorld, 0, Error)) << ToUtf8(Error);
		ServerWorld->BeginPlay();
	}

	void TearDown() override
	{
		// The drivers were handed raw pointers to the worlds, so they go before the worlds are
		// destroyed.
		Client.reset();
		Server.reset();
		ServerWorld->DestroyWorld(false);
		// Still null in a test that never joins.
		if (ClientWorld)
		{
			ClientWorld->DestroyWorld(false);
		}
		CollectGarbage();
		FPaths::SetProjectDir(FString());
	}

	/** Frames of both sides (the client's world once it has one) until Done holds; false after 10 s. */
	template <typename PredicateType>
	bool TickUntil(PredicateType&& Done)
	{
		// The limit is real time, not the sum of the tick steps. Done is tested before the
		// deadline, so a condition that already holds returns true without a tick.
		const double Deadline = FPlatformTime::Seconds() + 10.0;
		while (!Done())
		{
			if (FPlatformTime::Seconds() > Deadline)
			{
				return false;
			}
			// Server stays non-null after Shutdown, so the server's world keeps ticking then; only
			// resetting the pointer would stop it.
			if (ServerWorld && Server)
			{
				ServerWorld->Tick(1.0f / 60.0f);
			}
			if (ClientWorld)
			{
				ClientWorld->Tick(1.0f / 60.0f);
			}
			else if (Client)
			{
				Client->TickConnect(1.0f / 60.0f);
			}
			// Gives the loopback traffic time to arrive instead of spinning.
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return true;
	}

	/** Connects, loads the map the server names into a new client world and joins with it. */
	void Join()
	{
		FString Error;
		// Success means only that the attempt has started: the server has not been ticked yet and
		// could not have answered.
		ASSERT_TRUE(Client->Connect(TEXT("127.0.0.1"), Server->GetPort(), 5.0, Error)) << ToUtf8(Error);
		ClientWorld = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("ClientWorld")));
		ASSERT_TRUE(FMapLoader::LoadMap(ClientWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
		EXPECT_FALSE(Client->Join(ClientWorld, Error)) << "not before the server has named its map";
		UWorld* const Loaded = ClientWorld;
		// Hides the loaded world so that TickUntil takes its TickConnect branch; ticking a world
		// that has not joined would not drive the connection. It is put back before Join.
		ClientWorld = nullptr;
		ASSERT_TRUE(TickUntil([&] { return !Client->GetServerMapName().IsEmpty(); }));
		ClientWorld = Loaded;
		EXPECT_EQ(Client->GetServerMapName(), TEXT("NetTestMap"));
		ASSERT_TRUE(Client->Join(ClientWorld, Error)) << ToUtf8(Error);
		EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
		ClientWorld->BeginPlay();
	}

	static ATestNetPawn* PawnOf(const UWorld* World)
	{
		// Null until both the controller and its pawn have arrived, which lets the tests use it as
		// a condition to wait for.
		const APlayerController* const Controller = World->GetFirstLocalPlayerController();
		return Controller ? Cast<ATestNetPawn>(Controller->GetPawn()) : nullptr;
	}

	UWorld* ServerWorld = nullptr;
	UWorld* ClientWorld = nullptr;
	std::unique_ptr<IGameNetDriver> Server;
	std::unique_ptr<IGameNetDriver> Client;
};

TEST_F(ENetGameNetDriverTest, AClientJoinsTheServersMapGetsItsPlayerAndCallsGoBothWays)
{
	Join();
	ATestNetActor* const ServerFirst = FindNetTestActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
	const ATestNetActor* const ClientFirst = FindNetTestActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	ASSERT_TRUE(ServerFirst && ClientFirst);
	// Set after the join, so the client cannot have these values from loading the map; they must
	// come over the network.
	ServerFirst->Count = 41;
	ServerFirst->Label = TEXT("over the wire");

	// The level actor is matched by name; the player's controller, pawn and possession reach the client.
	ASSERT_TRUE(TickUntil([&] { return ClientFirst->Count == 41 && PawnOf(ClientWorld) != nullptr; }));
	EXPECT_EQ(ClientFirst->Label, TEXT("over the wire"));
	EXPECT_EQ(CountNetTestActors<ATestNetActor>(ClientWorld), 2) << "no copies beside the map's own";
	ATestNetPawn* const ClientPawn = PawnOf(ClientWorld);
	EXPECT_EQ(ClientPawn->GetLocalRole(), ROLE_AutonomousProxy);
	// The pawn was spawned during play, yet it is found on the server by its client name: both
	// copies carry the same one.
	ATestNetPawn* const ServerPawn = FindNetTestActor<ATestNetPawn>(ServerWorld, *ClientPawn->GetName());
	ASSERT_NE(ServerPawn, nullptr);
	// To the server this controller belongs to a remote player, while on the client the same
	// player is local.
	EXPECT_FALSE(Cast<APlayerController>(ServerPawn->GetController())->IsLocalController());

	// Reliable remote calls both ways.
	ClientPawn->ServerNote(TEXT("ping"), 3);
	ServerPawn->ClientNote(5);
	// Each call is recorded by the pawn on the receiving side. Comparing whole arrays below also
	// shows that each ran exactly once.
	ASSERT_TRUE(TickUntil([&] { return !ServerPawn->Calls.IsEmpty() && !ClientPawn->Calls.IsEmpty(); }));
	EXPECT_EQ(ServerPawn->Calls, (TArray<FString>{TEXT("Server ping 3")}));
	EXPECT_EQ(ClientPawn->Calls, (TArray<FString>{TEXT("Client 5")}));
	EXPECT_TRUE(Client->GetServerLostReason().IsEmpty());

	// The server goes: the client is told why.
	Server->Shutdown();
	ASSERT_TRUE(TickUntil([&] { return !Client->GetServerLostReason().IsEmpty(); }));
	EXPECT_EQ(Client->GetServerLostReason(), TEXT("the server went away"));
}

TEST_F(ENetGameNetDriverTest, AClientThatGoesTakesItsPlayerWithIt)
{
	Join();
	ASSERT_TRUE(TickUntil([&] { return PawnOf(ClientWorld) != nullptr; }));
	ASSERT_EQ(CountNetTestActors<ATestNetPawn>(ServerWorld), 1);

	// Destroying the driver is how the client leaves here. Its world stays and goes on ticking,
	// while the server removes the pawn and the controller.
	Client.reset();
	ASSERT_TRUE(TickUntil([&] { return CountNetTestActors<ATestNetPawn>(ServerWorld) == 0; }));
	EXPECT_EQ(ServerWorld->GetNumPlayerControllers(), 0);
}

TEST_F(ENetGameNetDriverTest, AClientWithNoServerGivesUpWithTheReason)
{
	// Read before Shutdown, to have a port on which nothing listens any more.
	const int32 Port = Server->GetPort();
	Server->Shutdown();
	FString Error;
	// ENet runs over UDP, so starting a connection succeeds even with no one at the other end. The
	// failure shows up later, as the reason, and a time limit of 0 brings it on quickly.
	ASSERT_TRUE(Client->Connect(TEXT("127.0.0.1"), Port, 0.0, Error)) << ToUtf8(Error);
	ASSERT_TRUE(TickUntil([&] { return !Client->GetServerLostReason().IsEmpty(); }));
	EXPECT_EQ(Client->GetServerLostReason(), TEXT("the server did not answer"));
	EXPECT_TRUE(Client->GetServerMapName().IsEmpty());
	// Having given up does not make the driver new again: a second Connect on it is refused.
	EXPECT_FALSE(Client->Connect(TEXT("127.0.0.1"), Port, 0.0, Error)) << "a started client";
	// A fresh driver, so that the refusal comes from the host name, which does not resolve, and
	// not from an earlier start.
	EXPECT_FALSE(CreateGameNetDriver()->Connect(TEXT("no such host.invalid"), Port, 0.0, Error));
}
