#pragma once

#include "CoreMinimal.h"
#include "Engine/NetMode.h"
#include "Engine/WorldNetDriver.h"
#include "NetTransport.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <map>
#include <memory>

class AActor;
class UClass;
class UWorld;

/**
 * Replicates a server world's actors to client worlds over a transport. A server driver serves
 * its world to every connected client; a client driver joins its world to one server. Attached
 * to its world, it runs inside the world's frame (see IWorldNetDriver): it receives at the start
 * of the frame, before the actor ticks, and sends at the end, after the actor ticks and timers.
 *
 * Server: every actor of the world's active levels with bReplicates, not being destroyed, is
 * replicated to every client (there is no distance relevancy here, so bAlwaysRelevant changes
 * nothing yet). A net startup actor (loaded with the map) is matched on the client by its level
 * and name; any other is spawned on the client with the same class, name (when free there) and
 * transform. The properties its class registers in GetLifetimeReplicatedProps go to a client
 * when they first replicate and then whenever their bytes differ from those last sent to it;
 * several changes in one frame go as one update. An actor the server destroys, or that stops
 * replicating, is destroyed on the clients.
 *
 * Client: an update's values are all applied before any notify runs; then each property whose
 * value changed gets its ReplicatedUsing function called, in RepIndex order (a property that
 * arrives with the value the client has already applies nothing and runs no notify). A spawned
 * actor gets its first values before FinishSpawning (construction, then BeginPlay when play has
 * begun) and its notifies after. Replicated copies have the simulated proxy role and the server
 * the authority role; the client's own actors keep their authority. A malformed message is
 * dropped whole with an error in the log.
 */
class NET_API FNetDriver : public IWorldNetDriver
{
public:
	FNetDriver();
	virtual ~FNetDriver() override;
	FNetDriver(const FNetDriver&) = delete;
	FNetDriver& operator=(const FNetDriver&) = delete;

	/**
	 * Serves World over Transport: the world's net mode becomes InNetMode (NM_ListenServer or
	 * NM_DedicatedServer) and this driver its net driver. False, with the reason in OutError and
	 * nothing changed, for a missing world or transport, another net mode, a world that has a net
	 * driver, or a driver already started.
	 */
	bool InitListen(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, ENetMode InNetMode, FString& OutError);

	/**
	 * Joins World to the server at the transport's ServerPeer: the world's net mode becomes
	 * NM_Client and its replicated net startup actors give up their authority (a map loaded later
	 * does so as it loads). Connect before play begins, as a client does, so those actors begin play
	 * without authority. False as InitListen.
	 */
	bool InitConnect(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, FString& OutError);

	/** Detaches from the world (which keeps its net mode and actors) and drops the transport. */
	void Shutdown();

	bool IsServer() const { return Mode == EMode::Server; }
	bool IsClient() const { return Mode == EMode::Client; }
	/** Server: clients connected now. Client: 1 while the server link is up. */
	int32 GetNumConnections() const { return static_cast<int32>(Connections.size()); }
	UWorld* GetWorld() const { return World.Get(); }

	/** See IWorldNetDriver. */
	virtual void TickDispatch(float DeltaSeconds) override;
	virtual void TickFlush(float DeltaSeconds) override;

	struct FClassLayout;
	struct FServerActor;
	struct FConnection;

private:
	enum class EMode : uint8
	{
		None,
		Server,
		Client,
	};

	bool Attach(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, FString& OutError);

	/** The class's replicated properties, lifetime list and notifies, made on first use. */
	const FClassLayout& GetClassLayout(UClass* Class);

	// Server
	void UpdateServerActors();
	void SendToConnection(FConnection& Connection);

	// Client
	void ReceiveMessage(const TArray<uint8>& Message);

	EMode Mode = EMode::None;
	TWeakObjectPtr<UWorld> World;
	TSharedPtr<INetTransport> Transport;
	std::map<const UClass*, std::unique_ptr<FClassLayout>> ClassLayouts;
	/** Server: the replicated actors in the order they were first seen. */
	TArray<std::unique_ptr<FServerActor>> ServerActors;
	uint32 NextNetGUID = 1;
	/** Server: one per client. Client: the server (ServerPeer). */
	std::map<FNetPeerId, std::unique_ptr<FConnection>> Connections;
	/** Client: the local copy of each actor the server opened (null when it could not be made). */
	std::map<uint32, TWeakObjectPtr<AActor>> ClientActors;
};
