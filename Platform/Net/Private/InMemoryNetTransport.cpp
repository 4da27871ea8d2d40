/*
 * Carries net messages between endpoints inside one process: sending copies the message straight
 * into the inbox of the other end, and Poll takes events out in the order they came in. A server
 * endpoint makes its clients through ConnectClient, which links both ends and queues a Connected
 * event at each. A transport object owns its endpoint, while links hold the other end weakly, so
 * two linked ends do not keep each other alive. Nothing here locks, so linked ends must share one
 * thread.
 */
#include "InMemoryNetTransport.h"

#include <deque>
#include <map>

struct FInMemoryNetTransport::FEndpoint
{
	/** The other end of a link and the id this end has there. */
	struct FLink
	{
		std::weak_ptr<FEndpoint> Other;
		// For the first client, the server's link 1 holds ServerPeer here, and the client's link
		// ServerPeer holds 1.
		FNetPeerId IdThere = 0;
	};

	std::deque<FNetTransportEvent> Inbox;
	/** Ordered by peer id, so a broken end tells its peers in id order. */
	std::map<FNetPeerId, FLink> Links;
	FNetPeerId NextClientId = 1;
	bool bServer = false;

	void Push(ENetTransportEventType Type, FNetPeerId Peer, const TArray<uint8>* Message = nullptr)
	{
		FNetTransportEvent& Event = Inbox.emplace_back();
		Event.Type = Type;
		Event.Peer = Peer;
		if (Message)
		{
			Event.Message = *Message;
		}
	}

	/** Breaks the link to Peer at both ends; the other end hears of it. */
	void Unlink(FNetPeerId Peer)
	{
		const auto Found = Links.find(Peer);
		if (Found == Links.end())
		{
			return;
		}
		// Copied because the erase destroys the entry, and IdThere is still needed after it.
		const FLink Link = Found->second;
		Links.erase(Found);
		if (const std::shared_ptr<FEndpoint> Other = Link.Other.lock())
		{
			Other->Links.erase(Link.IdThere);
			Other->Push(ENetTransportEventType::Disconnected, Link.IdThere);
		}
	}
};

FInMemoryNetTransport::FInMemoryNetTransport(std::shared_ptr<FEndpoint> InEndpoint)
	: Endpoint(MoveTemp(InEndpoint))
{
}

FInMemoryNetTransport::~FInMemoryNetTransport()
{
	while (!Endpoint->Links.empty())
	{
		// Unlink erases the entry it is given, so the loop starts again from begin() until none is
		// left.
		Endpoint->Unlink(Endpoint->Links.begin()->first);
	}
}

TSharedPtr<FInMemoryNetTransport> FInMemoryNetTransport::CreateServer()
{
	std::shared_ptr<FEndpoint> Server = std::make_shared<FEndpoint>();
	Server->bServer = true;
	return MakeShared<FInMemoryNetTransport>(MoveTemp(Server));
}

TSharedPtr<FInMemoryNetTransport> FInMemoryNetTransport::ConnectClient()
{
	if (!Endpoint->bServer)
	{
		return nullptr;
	}
	std::shared_ptr<FEndpoint> Client = std::make_shared<FEndpoint>();
	// Ids count up and are not reused, so late events of a departed client cannot be taken for a
	// new one's.
	const FNetPeerId ClientId = Endpoint->NextClientId++;
	Endpoint->Links[ClientId] = FEndpoint::FLink{Client, ServerPeer};
	Client->Links[ServerPeer] = FEndpoint::FLink{Endpoint, ClientId};
	Endpoint->Push(ENetTransportEventType::Connected, ClientId);
	Client->Push(ENetTransportEventType::Connected, ServerPeer);
	return MakeShared<FInMemoryNetTransport>(MoveTemp(Client));
}

bool FInMemoryNetTransport::Send(FNetPeerId Peer, const TArray<uint8>& Message)
{
	const auto Found = Endpoint->Links.find(Peer);
	if (Found == Endpoint->Links.end())
	{
		return false;
	}
	const std::shared_ptr<FEndpoint> Other = Found->second.Other.lock();
	if (!Other)
	{
		return false;
	}
	Other->Push(ENetTransportEventType::Message, Found->second.IdThere, &Message);
	return true;
}

bool FInMemoryNetTransport::Poll(FNetTransportEvent& OutEvent)
{
	if (Endpoint->Inbox.empty())
	{
		return false;
	}
	OutEvent = MoveTemp(Endpoint->Inbox.front());
	Endpoint->Inbox.pop_front();
	return true;
}

void FInMemoryNetTransport::Disconnect(FNetPeerId Peer)
{
	Endpoint->Unlink(Peer);
}
