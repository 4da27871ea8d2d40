#pragma once

#include "CoreMinimal.h"
#include "NetTransport.h"

#include <memory>

/**
 * A transport between processes on ENet (UDP): one reliable, ordered channel per peer. A server
 * end listens on a port of every address of the machine and knows each client that connects
 * under its own id (1, 2, ... in the order they connected); a client end connects to one server.
 * Nothing happens between calls: Poll does the socket work (sending what waits, receiving,
 * timeouts), Flush sends at once.
 *
 * A client keeps trying for its retry budget: an attempt that gets no answer within
 * ConnectAttemptSeconds is dropped and another made, until the budget has passed since Connect;
 * then Poll reports Disconnected without a Connected before it. A link whose other side stops
 * answering for LinkTimeoutSeconds is reported Disconnected (a long frame on the other side, a
 * map being built, stays well inside that). Destroying an end, or Disconnect, lets what was
 * queued go out first (for at most a quarter of a second) and the other side sees Disconnected.
 */
class NET_API FENetTransport : public INetTransport
{
public:
	/** Seconds one connection attempt waits for the server to answer. */
	static constexpr double ConnectAttemptSeconds = 1.0;
	/** Seconds of silence after which a link counts as broken. */
	static constexpr double LinkTimeoutSeconds = 30.0;
	/** The most clients a server end serves at once; later ones are turned away. */
	static constexpr int32 MaxClients = 32;

	/** A server end on Port of every address (0 takes a free port; GetPort tells which). Null, with OutError, when the port cannot be had. */
	static TSharedPtr<FENetTransport> Listen(int32 Port, FString& OutError);

	/**
	 * A client end connecting to Host (a name or an IPv4 address) on Port, trying again until
	 * RetrySeconds have passed. Null, with OutError, for a host that does not resolve or a bad port.
	 */
	static TSharedPtr<FENetTransport> Connect(const FString& Host, int32 Port, double RetrySeconds, FString& OutError);

	virtual ~FENetTransport() override;

	/** The local port: the one listened on, or the client's own. */
	int32 GetPort() const;
	/** Client: connection attempts made so far. */
	int32 GetConnectAttempts() const;

	virtual bool Send(FNetPeerId Peer, const TArray<uint8>& Message) override;
	virtual bool Poll(FNetTransportEvent& OutEvent) override;
	virtual void Disconnect(FNetPeerId Peer) override;
	virtual void Flush() override;

	struct FState;

	/** Use Listen and Connect. */
	explicit FENetTransport(std::unique_ptr<FState> InState);

private:
	std::unique_ptr<FState> State;
};
