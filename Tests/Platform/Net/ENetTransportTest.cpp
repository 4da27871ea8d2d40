/*
 * Runs real ENet transports against each other over loopback within one process. Nothing arrives
 * by itself: a test has to keep polling both ends for a connection, a message or a departure to
 * get through, so the waits are loops that drain every end into event arrays until a condition
 * over those arrays holds or a deadline passes. Assertions then check order, peer id and payload
 * in the arrays. Ports are found by listening on 0 and reading GetPort, and a transport leaves
 * when its last shared pointer is reset.
 */
#include "CoreMinimal.h"
#include "ENetTransport.h"
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Two ENet transports in one process over loopback.
namespace
{
	/** Polls both ends until Done holds or Seconds pass; false on the timeout. */
	template <typename PredicateType>
	bool PumpUntil(TArray<FENetTransport*> Ends, TArray<FNetTransportEvent>& ServerEvents, TArray<FNetTransportEvent>& ClientEvents, PredicateType&& Done, double Seconds = 5.0)
	{
		// Taken once, so Seconds bounds the whole wait and not each round.
		const double Deadline = FPlatformTime::Seconds() + Seconds;
		// The condition is tested ahead of the deadline, so events gathered in the last round
		// still count when time has run out meanwhile.
		while (!Done())
		{
			if (FPlatformTime::Seconds() > Deadline)
			{
				return false;
			}
			FNetTransportEvent Event;
			// Position picks the array: index 0 is the server and later entries are clients. A
			// test without a server yet passes nullptr first, which keeps its client at index 1.
			for (int32 Index = 0; Index < Ends.Num(); ++Index)
			{
				if (Ends[Index] == nullptr)
				{
					continue;
				}
				while (Ends[Index]->Poll(Event))
				{
					(Index == 0 ? ServerEvents : ClientEvents).Add(Event);
				}
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return true;
	}

	int32 CountOf(const TArray<FNetTransportEvent>& Events, ENetTransportEventType Type)
	{
		int32 Count = 0;
		for (const FNetTransportEvent& Event : Events)
		{
			Count += Event.Type == Type ? 1 : 0;
		}
		return Count;
	}

	/** A port that was free a moment ago (0 when none could be had). */
	int32 FreePort()
	{
		FString Error;
		// The probe lives until the return, after the port number has been read. Its release frees
		// the port, so a caller can find nobody there or listen on it later.
		const TSharedPtr<FENetTransport> Probe = FENetTransport::Listen(0, Error);
		return Probe ? Probe->GetPort() : 0;
	}

	TArray<uint8> Pattern(int32 Num, int32 Seed)
	{
		TArray<uint8> Bytes;
		Bytes.SetNumUninitialized(Num);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			// The cast keeps the low byte, so values wrap: with Seed 2, index 8 gives 250 and
			// index 9 gives 281 - 256 = 25.
			Bytes[Index] = static_cast<uint8>(Index * 31 + Seed);
		}
		return Bytes;
	}
}

TEST(ENetTransportTest, ConnectExchangeReliableMessagesBothWaysAndSeeTheClientLeave)
{
	FString Error;
	const TSharedPtr<FENetTransport> Server = FENetTransport::Listen(0, Error);
	ASSERT_TRUE(Server.IsValid()) << ToUtf8(Error);
	const int32 Port = Server->GetPort();
	ASSERT_GT(Port, 0);
	TSharedPtr<FENetTransport> Client = FENetTransport::Connect(TEXT("127.0.0.1"), Port, 5.0, Error);
	ASSERT_TRUE(Client.IsValid()) << ToUtf8(Error);
	// Neither end has been polled, so the handshake cannot be complete although Connect already
	// returned a valid transport.
	EXPECT_FALSE(Client->Send(INetTransport::ServerPeer, {1})) << "nothing goes before the link is up";

	TArray<FNetTransportEvent> OnServer, OnClient;
	// Exact counts are awaited, so a missing event runs into the timeout and fails here.
	ASSERT_TRUE(PumpUntil({Server.Get(), Client.Get()}, OnServer, OnClient, [&] { return OnServer.Num() == 1 && OnClient.Num() == 1; }));
	EXPECT_EQ(OnServer[0].Type, ENetTransportEventType::Connected);
	EXPECT_EQ(OnServer[0].Peer, 1);
	EXPECT_EQ(OnClient[0].Type, ENetTransportEventType::Connected);
	EXPECT_EQ(OnClient[0].Peer, INetTransport::ServerPeer);
	EXPECT_FALSE(Server->Send(2, {9})) << "an unknown peer";

	// Many messages each way, one larger than a datagram, one empty: each arrives once, whole, in order.
	const TArray<TArray<uint8>> ToClient = {Pattern(3, 1), Pattern(200000, 2), {}, Pattern(1, 3)};
	// Every non-empty message has its own length and seed, so swapped or mixed payloads cannot
	// compare equal.
	const TArray<TArray<uint8>> ToServer = {Pattern(70000, 4), Pattern(5, 5)};
	for (const TArray<uint8>& Message : ToClient)
	{
		EXPECT_TRUE(Server->Send(1, Message));
	}
	for (const TArray<uint8>& Message : ToServer)
	{
		EXPECT_TRUE(Client->Send(INetTransport::ServerPeer, Message));
	}
	Server->Flush();
	Client->Flush();
	// The Connected events are dropped so that index N in each array is message N. Nothing has
	// been polled since the sends, so no message is lost with them.
	OnServer.Reset();
	OnClient.Reset();
	ASSERT_TRUE(PumpUntil({Server.Get(), Client.Get()}, OnServer, OnClient, [&] { return OnServer.Num() == ToServer.Num() && OnClient.Num() == ToClient.Num(); }));
	for (int32 Index = 0; Index < ToClient.Num(); ++Index)
	{
		EXPECT_EQ(OnClient[Index].Type, ENetTransportEventType::Message);
		EXPECT_TRUE(OnClient[Index].Message == ToClient[Index]) << "message " << Index;
	}
	for (int32 Index = 0; Index < ToServer.Num(); ++Index)
	{
		EXPECT_EQ(OnServer[Index].Peer, 1);
		EXPECT_TRUE(OnServer[Index].Message == ToServer[Index]) << "message " << Index;
	}

	// A client that goes lets what it queued arrive first, then the server sees it leave. The
	// server is served meanwhile, as it would be in its own process.
	EXPECT_TRUE(Client->Send(INetTransport::ServerPeer, {7, 7}));
	OnServer.Reset();
	// OnServer belongs to this thread until the join. Only the server is polled here, so the
	// client is not touched from two threads; OnClient is passed just to fill the parameter.
	std::thread ServerSide([&] { PumpUntil({Server.Get()}, OnServer, OnClient, [&] { return CountOf(OnServer, ENetTransportEventType::Disconnected) == 1; }); });
	// Resetting the only pointer destroys the client on this thread. The serving thread has to be
	// started before this, or nobody would answer while the client leaves.
	Client = nullptr;
	ServerSide.join();
	// The thread drops the result of PumpUntil, so a timeout there shows up as a wrong count here.
	ASSERT_EQ(OnServer.Num(), 2);
	EXPECT_TRUE(OnServer[0].Message == TArray<uint8>({7, 7}));
	EXPECT_EQ(OnServer[1].Type, ENetTransportEventType::Disconnected);
	EXPECT_EQ(OnServer[1].Peer, 1);
	EXPECT_FALSE(Server->Send(1, {1}));
}

TEST(ENetTransportTest, DisconnectOrAServerThatGoesIsSeenByTheOtherSide)
{
	FString Error;
	TSharedPtr<FENetTransport> Server = FENetTransport::Listen(0, Error);
	ASSERT_TRUE(Server.IsValid()) << ToUtf8(Error);
	const TSharedPtr<FENetTransport> First = FENetTransport::Connect(TEXT("localhost"), Server->GetPort(), 5.0, Error);
	const TSharedPtr<FENetTransport> Second = FENetTransport::Connect(TEXT("127.0.0.1"), Server->GetPort(), 5.0, Error);
	ASSERT_TRUE(First.IsValid() && Second.IsValid()) << ToUtf8(Error);
	TArray<FNetTransportEvent> OnServer, OnFirst, OnSecond;
	// Does the work of PumpUntil for three ends with an array each. Server is captured by
	// reference and tested in every round, so the same lambda keeps working after the server has
	// been reset.
	const auto Pump = [&](auto&& Done, double Seconds = 5.0) {
		const double Deadline = FPlatformTime::Seconds() + Seconds;
		while (!Done() && FPlatformTime::Seconds() < Deadline)
		{
			FNetTransportEvent Event;
			while (Server && Server->Poll(Event)) { OnServer.Add(Event); }
			while (First->Poll(Event)) { OnFirst.Add(Event); }
			while (Second->Poll(Event)) { OnSecond.Add(Event); }
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return Done();
	};
	ASSERT_TRUE(Pump([&] { return OnServer.Num() == 2 && OnFirst.Num() == 1 && OnSecond.Num() == 1; }));

	// The server drops the first client: that client hears of it, the server does not report it again.
	const FNetPeerId FirstId = OnServer[0].Peer;
	// Ids follow the order in which the server reported the links, which need not be the order of
	// the Connect calls. Either client may be the one dropped, so the waits below add up both
	// counts.
	Server->Disconnect(FirstId);
	EXPECT_FALSE(Server->Send(FirstId, {1}));
	ASSERT_TRUE(Pump([&] { return CountOf(OnFirst, ENetTransportEventType::Disconnected) + CountOf(OnSecond, ENetTransportEventType::Disconnected) == 1; }));
	// A condition that never holds turns this into a plain wait of 0.1 seconds, time enough for an
	// unwanted report to show. The false result is expected and ignored.
	Pump([] { return false; }, 0.1);
	EXPECT_EQ(CountOf(OnServer, ENetTransportEventType::Disconnected), 0);

	// The server goes: the client still linked hears of it.
	Server = nullptr;
	ASSERT_TRUE(Pump([&] { return CountOf(OnFirst, ENetTransportEventType::Disconnected) + CountOf(OnSecond, ENetTransportEventType::Disconnected) == 2; }));
	// The sum of 2 could also come from one client reporting twice; one each rules that out.
	EXPECT_EQ(CountOf(OnFirst, ENetTransportEventType::Disconnected), 1);
	EXPECT_EQ(CountOf(OnSecond, ENetTransportEventType::Disconnected), 1);
}

TEST(ENetTransportTest, AClientKeepsTryingUntilTheServerIsUp)
{
	// Nobody listens on the port yet.
	FString Error;
	const int32 Port = FreePort();
	ASSERT_GT(Port, 0);
	// The budget of 20 seconds covers both waits of 10 seconds below, so the client does not give
	// up in between.
	const TSharedPtr<FENetTransport> Client = FENetTransport::Connect(TEXT("127.0.0.1"), Port, 20.0, Error);
	ASSERT_TRUE(Client.IsValid()) << ToUtf8(Error);
	TArray<FNetTransportEvent> OnServer, OnClient;
	// A second attempt means the first one failed and was followed by a retry.
	ASSERT_TRUE(PumpUntil({nullptr, Client.Get()}, OnServer, OnClient, [&] { return Client->GetConnectAttempts() >= 2; }, 10.0));
	EXPECT_TRUE(OnClient.IsEmpty()) << "a failed attempt is not reported while the budget lasts";

	// Same port, same client object: the link can only come from one of the client's own retries.
	const TSharedPtr<FENetTransport> Server = FENetTransport::Listen(Port, Error);
	ASSERT_TRUE(Server.IsValid()) << ToUtf8(Error);
	ASSERT_TRUE(PumpUntil({Server.Get(), Client.Get()}, OnServer, OnClient, [&] { return OnServer.Num() == 1 && OnClient.Num() == 1; }, 10.0));
	EXPECT_EQ(OnClient[0].Type, ENetTransportEventType::Connected);
	EXPECT_EQ(OnServer[0].Type, ENetTransportEventType::Connected);
}

TEST(ENetTransportTest, AClientGivesUpWhenItsBudgetIsSpentAndBadAddressesAreRefused)
{
	FString Error;
	const int32 Port = FreePort();
	ASSERT_GT(Port, 0);
	// A budget of zero still allows one attempt. Its failure arrives later as an event, not as a
	// null result here.
	const TSharedPtr<FENetTransport> Client = FENetTransport::Connect(TEXT("127.0.0.1"), Port, 0.0, Error);
	ASSERT_TRUE(Client.IsValid()) << ToUtf8(Error);
	TArray<FNetTransportEvent> OnServer, OnClient;
	ASSERT_TRUE(PumpUntil({nullptr, Client.Get()}, OnServer, OnClient, [&] { return !OnClient.IsEmpty(); }, 5.0));
	EXPECT_EQ(OnClient[0].Type, ENetTransportEventType::Disconnected) << "without a Connected before it";
	EXPECT_EQ(Client->GetConnectAttempts(), 1);

	// Ports must lie in 1 to 65535 to connect, so both 0 and 70000 are refused at once; for
	// Listen, 0 asks for a free port and -1 is refused.
	EXPECT_FALSE(FENetTransport::Connect(TEXT("127.0.0.1"), 0, 1.0, Error).IsValid());
	EXPECT_FALSE(FENetTransport::Connect(TEXT("127.0.0.1"), 70000, 1.0, Error).IsValid());
	EXPECT_FALSE(FENetTransport::Connect(FString(), 7777, 1.0, Error).IsValid());
	EXPECT_FALSE(FENetTransport::Listen(-1, Error).IsValid());

	// A port that is taken cannot be listened on.
	const TSharedPtr<FENetTransport> Taken = FENetTransport::Listen(0, Error);
	ASSERT_TRUE(Taken.IsValid());
	// Error may still hold text from the refusals above; emptied, it proves that this failure
	// writes its own.
	Error.Empty();
	EXPECT_FALSE(FENetTransport::Listen(Taken->GetPort(), Error).IsValid());
	EXPECT_FALSE(Error.IsEmpty());
}
