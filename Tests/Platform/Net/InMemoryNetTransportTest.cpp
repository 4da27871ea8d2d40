/*
 * Checks the in-memory transport by making client ends from a server end and draining the events
 * each side has queued. No waiting is needed: what one end does can be read by the other's next
 * Poll, so the tests simply act, drain and compare.
 */
#include "CoreMinimal.h"
#include "InMemoryNetTransport.h"

#include <gtest/gtest.h>

namespace
{
	TArray<FNetTransportEvent> Drain(INetTransport& Transport)
	{
		TArray<FNetTransportEvent> Events;
		FNetTransportEvent Event;
		// Polls until the queue is empty, so a second call returns only what came in between.
		while (Transport.Poll(Event))
		{
			Events.Add(Event);
		}
		return Events;
	}
}

TEST(InMemoryNetTransportTest, ClientsJoinAndMessagesArriveWholeInOrder)
{
	const TSharedPtr<FInMemoryNetTransport> Server = FInMemoryNetTransport::CreateServer();
	const TSharedPtr<FInMemoryNetTransport> First = Server->ConnectClient();
	const TSharedPtr<FInMemoryNetTransport> Second = Server->ConnectClient();
	// Only a server end can make clients; a client end answers with null.
	EXPECT_FALSE(First->ConnectClient().IsValid());

	// Ids count up from 1 in the order of joining.
	const TArray<FNetTransportEvent> Joined = Drain(*Server);
	ASSERT_EQ(Joined.Num(), 2);
	EXPECT_EQ(Joined[0].Type, ENetTransportEventType::Connected);
	EXPECT_EQ(Joined[0].Peer, 1);
	EXPECT_EQ(Joined[1].Peer, 2);
	// Takes the client's own Connected event out of the way, so Received below starts with the
	// first message.
	ASSERT_EQ(Drain(*First).Num(), 1);

	const TArray<uint8> Big = [] { TArray<uint8> Bytes; for (int32 Index = 0; Index < 100000; ++Index) { Bytes.Add(static_cast<uint8>(Index * 7)); } return Bytes; }();
	EXPECT_TRUE(Server->Send(1, {1, 2, 3}));
	EXPECT_TRUE(Server->Send(1, Big));
	EXPECT_TRUE(Server->Send(1, {}));
	// Only peers 1 and 2 have joined.
	EXPECT_FALSE(Server->Send(3, {9}));
	EXPECT_TRUE(Second->Send(INetTransport::ServerPeer, {4}));

	const TArray<FNetTransportEvent> Received = Drain(*First);
	ASSERT_EQ(Received.Num(), 3);
	EXPECT_EQ(Received[0].Message, (TArray<uint8>{1, 2, 3}));
	EXPECT_EQ(Received[1].Message, Big);
	EXPECT_TRUE(Received[2].Message.IsEmpty());
	EXPECT_EQ(Received[0].Peer, INetTransport::ServerPeer);
	const TArray<FNetTransportEvent> FromSecond = Drain(*Server);
	ASSERT_EQ(FromSecond.Num(), 1);
	EXPECT_EQ(FromSecond[0].Peer, 2);
	// The single event is the Connected from joining: nothing sent to peer 1 ended up here.
	EXPECT_EQ(Drain(*Second).Num(), 1);
	EXPECT_TRUE(Drain(*Second).IsEmpty());
}

TEST(InMemoryNetTransportTest, EitherEndLeavingIsSeenByTheOther)
{
	const TSharedPtr<FInMemoryNetTransport> Server = FInMemoryNetTransport::CreateServer();
	TSharedPtr<FInMemoryNetTransport> First = Server->ConnectClient();
	const TSharedPtr<FInMemoryNetTransport> Second = Server->ConnectClient();
	// The events from joining are emptied first, so the counts below cover departures alone.
	Drain(*Server);
	Drain(*First);
	Drain(*Second);

	Server->Disconnect(2);
	const TArray<FNetTransportEvent> Dropped = Drain(*Second);
	ASSERT_EQ(Dropped.Num(), 1);
	EXPECT_EQ(Dropped[0].Type, ENetTransportEventType::Disconnected);
	EXPECT_FALSE(Second->Send(INetTransport::ServerPeer, {1}));
	EXPECT_FALSE(Server->Send(2, {1}));

	// First is the only owner, so the reset destroys that client end. The single event drained
	// next also shows that the server got none for peer 2, which it dropped itself.
	First = nullptr;
	const TArray<FNetTransportEvent> Left = Drain(*Server);
	ASSERT_EQ(Left.Num(), 1);
	EXPECT_EQ(Left[0].Type, ENetTransportEventType::Disconnected);
	EXPECT_EQ(Left[0].Peer, 1);
	EXPECT_FALSE(Server->Send(1, {1}));
}
