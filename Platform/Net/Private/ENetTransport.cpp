/*
 * Carries whole messages over ENet, as a server with up to MaxClients clients or as a client of
 * one server, and reports what happens as a queue of events. Poll drives it: when the queue is
 * empty it services the socket, whose handlers push Connected, Message and Disconnected events and
 * start the client's next attempt. Retries therefore advance only while Poll is called. Destroying
 * the transport says farewell to its peers, which can hold the caller for about CloseSeconds.
 */
#include "ENetTransport.h"

#include "Containers/StringConv.h"
#include "HAL/PlatformTime.h"

#include <enet/enet.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>

DEFINE_LOG_CATEGORY_STATIC(LogNetTransport, Log, All);

namespace
{
	/** The one channel every message travels on. */
	constexpr enet_uint8 Channel = 0;
	/** How long a closing end waits for its queued messages and farewells to go out, seconds. */
	constexpr double CloseSeconds = 0.25;

	enet_uint32 ToMilliseconds(double Seconds)
	{
		return static_cast<enet_uint32>(Seconds * 1000.0);
	}

	/** ENet's process-wide start, once; it needs no shutdown on the platforms built here. */
	bool InitializeENet(FString& OutError)
	{
		// Tried once per process: a failed start is remembered, and later calls fail with the same
		// text.
		static const bool bInitialized = enet_initialize() == 0;
		if (!bInitialized)
		{
			OutError = TEXT("ENet could not be initialised");
		}
		return bInitialized;
	}

	bool IsValidPort(int32 Port)
	{
		// Port 0 passes, so Listen can let the system pick a free port, which GetPort then tells;
		// Connect refuses 0 itself.
		return Port >= 0 && Port <= 65535;
	}
}

struct FENetTransport::FState
{
	ENetHost* Host = nullptr;
	bool bServer = false;
	std::deque<FNetTransportEvent> Events;

	// Server: the connected peers by id.
	std::map<FNetPeerId, ENetPeer*> Peers;
	// Starts at 1 because a peer whose data is null reads as id 0, which means no id.
	FNetPeerId NextPeerId = 1;

	// Client: the server, its address, and the attempts.
	ENetPeer* ServerPeer = nullptr;
	ENetAddress ServerAddress{};
	bool bConnected = false;
	/** The link is over (failed, closed or dropped): nothing more is reported. */
	bool bClosed = false;
	double RetryDeadline = 0.0;
	int32 Attempts = 0;
	FString ServerName;

	~FState()
	{
		if (Host)
		{
			Close();
			enet_host_destroy(Host);
		}
	}

	void Push(ENetTransportEventType Type, FNetPeerId Peer, TArray<uint8>&& Message = TArray<uint8>())
	{
		FNetTransportEvent& Event = Events.emplace_back();
		Event.Type = Type;
		Event.Peer = Peer;
		Event.Message = MoveTemp(Message);
	}

	// The id is kept in the data pointer's own bits; nothing is allocated or pointed at.
	static FNetPeerId IdOf(const ENetPeer* Peer)
	{
		return static_cast<FNetPeerId>(reinterpret_cast<intptr_t>(Peer->data));
	}

	ENetPeer* FindPeer(FNetPeerId Peer) const
	{
		if (bServer)
		{
			const auto Found = Peers.find(Peer);
			return Found != Peers.end() ? Found->second : nullptr;
		}
		// INetTransport::ServerPeer is the id callers use, the bare ServerPeer is ENet's peer.
		// Until the link is up the client finds no peer, so Send returns false.
		return Peer == INetTransport::ServerPeer && bConnected ? ServerPeer : nullptr;
	}

	void StartAttempt()
	{
		++Attempts;
		ServerPeer = enet_host_connect(Host, &ServerAddress, 1, 0);
		if (ServerPeer == nullptr)
		{
			UE_LOG(LogNetTransport, Error, TEXT("Cannot start a connection to %s"), *ServerName);
			bClosed = true;
			Push(ENetTransportEventType::Disconnected, INetTransport::ServerPeer);
			return;
		}
		const enet_uint32 Attempt = ToMilliseconds(ConnectAttemptSeconds);
		// With minimum and maximum equal, ENet gives up on an unanswered attempt after that time;
		// the 0 keeps its default resend limit.
		enet_peer_timeout(ServerPeer, 0, Attempt, Attempt);
	}

	/** Takes in everything the socket has and turns it into events. */
	void Service()
	{
		ENetEvent Event;
		while (Host && enet_host_service(Host, &Event, 0) > 0)
		{
			switch (Event.type)
			{
			case ENET_EVENT_TYPE_CONNECT:
				OnConnect(Event.peer);
				break;
			case ENET_EVENT_TYPE_DISCONNECT:
				OnDisconnect(Event.peer);
				break;
			case ENET_EVENT_TYPE_RECEIVE:
				OnReceive(Event.peer, Event.packet);
				// A received packet belongs to this side; OnReceive has copied its bytes, so it
				// can go.
				enet_packet_destroy(Event.packet);
				break;
			case ENET_EVENT_TYPE_NONE:
				break;
			}
		}
	}

	void OnConnect(ENetPeer* Peer)
	{
		const enet_uint32 Timeout = ToMilliseconds(LinkTimeoutSeconds);
		if (bServer)
		{
			const FNetPeerId Id = NextPeerId++;
			Peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(Id));
			Peers[Id] = Peer;
			enet_peer_timeout(Peer, 0, Timeout, Timeout);
			Push(ENetTransportEventType::Connected, Id);
			return;
		}
		if (Peer != ServerPeer || bClosed)
		{
			return;
		}
		bConnected = true;
		// Replaces the limit StartAttempt set, which was meant for connecting only.
		enet_peer_timeout(Peer, 0, Timeout, Timeout);
		UE_LOG(LogNetTransport, Log, TEXT("Connected to %s after %d attempt(s)"), *ServerName, Attempts);
		Push(ENetTransportEventType::Connected, INetTransport::ServerPeer);
	}

	void OnDisconnect(ENetPeer* Peer)
	{
		if (bServer)
		{
			// A peer that never finished connecting, or that this end let go, has no id.
			const FNetPeerId Id = IdOf(Peer);
			if (Id > 0 && Peers.erase(Id) > 0)
			{
				Push(ENetTransportEventType::Disconnected, Id);
			}
			// ENet reuses peer slots, so an id left here could be taken for that of a later
			// client.
			Peer->data = nullptr;
			return;
		}
		if (Peer != ServerPeer || bClosed)
		{
			return;
		}
		ServerPeer = nullptr;
		// An established link that drops is final; only failed attempts are retried. The deadline
		// is checked when an attempt ends: with 10 retry seconds, one failing at 9 s starts
		// another, which may run past the deadline.
		if (bConnected || FPlatformTime::Seconds() >= RetryDeadline)
		{
			if (!bConnected)
			{
				UE_LOG(LogNetTransport, Warning, TEXT("No answer from %s after %d attempt(s)"), *ServerName, Attempts);
			}
			bConnected = false;
			bClosed = true;
			Push(ENetTransportEventType::Disconnected, INetTransport::ServerPeer);
			return;
		}
		StartAttempt();
	}

	void OnReceive(ENetPeer* Peer, const ENetPacket* Packet)
	{
		const FNetPeerId Id = bServer ? IdOf(Peer) : INetTransport::ServerPeer;
		// Drops messages from a peer already let go: Disconnect cleared its data, so its id reads
		// 0, or on the client ServerPeer no longer matches.
		if ((bServer && (Id <= 0 || !Peers.count(Id))) || (!bServer && (Peer != ServerPeer || !bConnected)))
		{
			return;
		}
		TArray<uint8> Message;
		Message.SetNumUninitialized(static_cast<int32>(Packet->dataLength));
		if (Packet->dataLength > 0)
		{
			std::memcpy(Message.GetData(), Packet->data, Packet->dataLength);
		}
		Push(ENetTransportEventType::Message, Id, MoveTemp(Message));
	}

	/** Lets every peer go: queued messages first, then the farewell, waiting a moment for both. */
	void Close()
	{
		Peers.clear();
		ServerPeer = nullptr;
		bConnected = false;
		bClosed = true;
		int32 Remaining = 0;
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			ENetPeer* Peer = &Host->peers[Index];
			Peer->data = nullptr;
			if (Peer->state == ENET_PEER_STATE_CONNECTED || Peer->state == ENET_PEER_STATE_DISCONNECT_LATER)
			{
				// Sends the farewell after the queued messages. Remaining counts the peers whose
				// disconnect event the loop below waits for.
				enet_peer_disconnect_later(Peer, 0);
				++Remaining;
			}
			else if (Peer->state == ENET_PEER_STATE_DISCONNECTING)
			{
				++Remaining;
			}
		}
		enet_host_flush(Host);
		const double Deadline = FPlatformTime::Seconds() + CloseSeconds;
		ENetEvent Event;
		while (Remaining > 0 && FPlatformTime::Seconds() < Deadline)
		{
			// Waits at most 10 ms at a time, so the deadline is checked often even when nothing
			// arrives.
			const int32 Result = enet_host_service(Host, &Event, 10);
			if (Result < 0)
			{
				break;
			}
			if (Result > 0 && Event.type == ENET_EVENT_TYPE_DISCONNECT)
			{
				--Remaining;
			}
			else if (Result > 0 && Event.type == ENET_EVENT_TYPE_RECEIVE)
			{
				enet_packet_destroy(Event.packet);
			}
		}
		// A peer that did not answer in time (its side is busy, or gone), or is still half connected,
		// gets the farewell unacknowledged.
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			if (Host->peers[Index].state != ENET_PEER_STATE_DISCONNECTED)
			{
				enet_peer_disconnect_now(&Host->peers[Index], 0);
			}
		}
	}
};

FENetTransport::FENetTransport(std::unique_ptr<FState> InState)
	: State(MoveTemp(InState))
{
}

// Defaulted here, where FState is complete, as unique_ptr needs to delete it.
FENetTransport::~FENetTransport() = default;

TSharedPtr<FENetTransport> FENetTransport::Listen(int32 Port, FString& OutError)
{
	if (!InitializeENet(OutError))
	{
		return nullptr;
	}
	if (!IsValidPort(Port))
	{
		OutError = FString::Printf(TEXT("%d is not a port"), Port);
		return nullptr;
	}
	ENetAddress Address{};
	Address.host = ENET_HOST_ANY;
	Address.port = static_cast<enet_uint16>(Port);
	auto State = std::make_unique<FState>();
	State->bServer = true;
	// One channel and no bandwidth limits. On failure Host stays null, and the FState destructor
	// then skips closing.
	State->Host = enet_host_create(&Address, MaxClients, 1, 0, 0);
	if (State->Host == nullptr)
	{
		OutError = FString::Printf(TEXT("cannot listen on port %d (is it in use?)"), Port);
		return nullptr;
	}
	return MakeShared<FENetTransport>(MoveTemp(State));
}

TSharedPtr<FENetTransport> FENetTransport::Connect(const FString& Host, int32 Port, double RetrySeconds, FString& OutError)
{
	if (!InitializeENet(OutError))
	{
		return nullptr;
	}
	if (!IsValidPort(Port) || Port == 0)
	{
		OutError = FString::Printf(TEXT("%d is not a server port"), Port);
		return nullptr;
	}
	auto State = std::make_unique<FState>();
	State->ServerName = FString::Printf(TEXT("%s:%d"), *Host, Port);
	if (Host.IsEmpty() || enet_address_set_host(&State->ServerAddress, TCHAR_TO_UTF8(*Host)) != 0)
	{
		OutError = FString::Printf(TEXT("the server address %s does not resolve"), *Host);
		return nullptr;
	}
	State->ServerAddress.port = static_cast<enet_uint16>(Port);
	// Without an address the host accepts no incoming connections; its single peer slot allows one
	// attempt at a time.
	State->Host = enet_host_create(nullptr, 1, 1, 0, 0);
	if (State->Host == nullptr)
	{
		OutError = TEXT("cannot open a socket");
		return nullptr;
	}
	// A negative time counts as 0: the deadline has passed when the first attempt fails, so there
	// is no second.
	State->RetryDeadline = FPlatformTime::Seconds() + FMath::Max(RetrySeconds, 0.0);
	// Needs Host, ServerAddress and RetryDeadline set. If the attempt cannot start, Connect still
	// returns a transport, and the failure comes as a Disconnected event from Poll.
	State->StartAttempt();
	return MakeShared<FENetTransport>(MoveTemp(State));
}

int32 FENetTransport::GetPort() const
{
	// Asks the socket, so it gives the real port after listening on 0, and on a client the local
	// port, not the server's.
	ENetAddress Address{};
	if (enet_socket_get_address(State->Host->socket, &Address) != 0)
	{
		return 0;
	}
	return Address.port;
}

int32 FENetTransport::GetConnectAttempts() const
{
	return State->Attempts;
}

bool FENetTransport::Send(FNetPeerId Peer, const TArray<uint8>& Message)
{
	ENetPeer* Target = State->FindPeer(Peer);
	if (Target == nullptr)
	{
		return false;
	}
	// ENet copies the bytes, so the caller may drop Message after the call. Reliable packets on
	// the one channel arrive in the order sent.
	ENetPacket* Packet = enet_packet_create(Message.GetData(), static_cast<size_t>(Message.Num()), ENET_PACKET_FLAG_RELIABLE);
	if (Packet == nullptr)
	{
		return false;
	}
	if (enet_peer_send(Target, Channel, Packet) != 0)
	{
		// ENet owns the packet only once it is queued; after a failure it must be destroyed here.
		enet_packet_destroy(Packet);
		UE_LOG(LogNetTransport, Error, TEXT("A message of %d bytes to peer %d could not be queued"), Message.Num(), Peer);
		return false;
	}
	// True means queued, not delivered; the message leaves with the next Flush or socket service.
	return true;
}

bool FENetTransport::Poll(FNetTransportEvent& OutEvent)
{
	if (State->Events.empty())
	{
		State->Service();
	}
	if (State->Events.empty())
	{
		return false;
	}
	OutEvent = MoveTemp(State->Events.front());
	State->Events.pop_front();
	return true;
}

// Reports no Disconnected event for this peer, as OnDisconnect no longer recognises it. Events
// queued before the call still come out of Poll.
void FENetTransport::Disconnect(FNetPeerId Peer)
{
	ENetPeer* Target = State->FindPeer(Peer);
	if (Target == nullptr)
	{
		return;
	}
	// Forgotten here at once; the farewell goes after what is queued.
	Target->data = nullptr;
	if (State->bServer)
	{
		State->Peers.erase(Peer);
	}
	else
	{
		State->ServerPeer = nullptr;
		State->bConnected = false;
		State->bClosed = true;
	}
	enet_peer_disconnect_later(Target, 0);
	enet_host_flush(State->Host);
}

void FENetTransport::Flush()
{
	enet_host_flush(State->Host);
}
