#pragma once

#include "CoreMinimal.h"
#include "NetTransport.h"

#include <memory>

/**
 * A transport inside one process, joining a server world and client worlds for tests: a server
 * end made by CreateServer, and a client end for each ConnectClient. A message is copied into the
 * other end's queue at once and comes out of its next Poll. Both ends see Connected first;
 * Disconnect, or destroying an end, gives the other end Disconnected.
 */
class NET_API FInMemoryNetTransport : public INetTransport
{
public:
	/** A server end with no clients yet. */
	static TSharedPtr<FInMemoryNetTransport> CreateServer();

	/** A new client end joined to this server end (null when this is a client end); clients get ids 1, 2, ... */
	TSharedPtr<FInMemoryNetTransport> ConnectClient();

	virtual ~FInMemoryNetTransport() override;

	virtual bool Send(FNetPeerId Peer, const TArray<uint8>& Message) override;
	virtual bool Poll(FNetTransportEvent& OutEvent) override;
	virtual void Disconnect(FNetPeerId Peer) override;

	struct FEndpoint;

	/** Use CreateServer and ConnectClient. */
	explicit FInMemoryNetTransport(std::shared_ptr<FEndpoint> InEndpoint);

private:
	std::shared_ptr<FEndpoint> Endpoint;
};
