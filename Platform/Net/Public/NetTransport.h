#pragma once

// INetTransport: what carries a net driver's messages between machines. A message is bytes.

#include "CoreMinimal.h"

/** A peer of a transport: the server sees each client under its own id; a client sees the server as ServerPeer. */
using FNetPeerId = int32;

/** What a transport reports, in the order it happened. */
enum class ENetTransportEventType : uint8
{
	/** Peer joined: messages can go to it from now on. */
	Connected,
	/** Message came from Peer. */
	Message,
	/** Peer left, or the link to it broke: no more messages either way. */
	Disconnected,
};

struct FNetTransportEvent
{
	ENetTransportEventType Type = ENetTransportEventType::Message;
	FNetPeerId Peer = 0;
	TArray<uint8> Message;
};

/**
 * One machine's end of the links to its peers. Messages are reliable and ordered: each arrives
 * once, whole, in the order it was sent to that peer. Poll never blocks. A client end whose
 * server never answered reports Disconnected without a Connected before it.
 */
class INetTransport
{
public:
	/** The id under which a client's transport knows the server. */
	static constexpr FNetPeerId ServerPeer = 0;

	virtual ~INetTransport() = default;

	/** Queues Message for Peer; false (nothing sent) when Peer is not connected. */
	virtual bool Send(FNetPeerId Peer, const TArray<uint8>& Message) = 0;

	/** Takes the next event into OutEvent; false when none waits. */
	virtual bool Poll(FNetTransportEvent& OutEvent) = 0;

	/** Drops the link to Peer; Peer sees Disconnected. Nothing for an unknown peer. */
	virtual void Disconnect(FNetPeerId Peer) = 0;

	/** Sends what Send queued without waiting for the next Poll; nothing for a transport that delivers at once. */
	virtual void Flush() {}
};
