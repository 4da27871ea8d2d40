#pragma once

#include "CoreMinimal.h"
#include "Engine/NetMode.h"
#include "Engine/WorldNetDriver.h"
#include "NetTransport.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <map>
#include <memory>

class AActor;
class FNetBufferReader;
class UFunction;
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
 *
 * Joining: a client that connects is told the server's map (its short name, which must be a
 * plain name of letters, digits, '_' and '-', else the client leaves) and joins: at once
 * with the world it was started with (InitConnect), or, started without one, when JoinWorld gives
 * it the world the map was loaded into. Only a client that has joined gets actors, a player and
 * remote calls.
 *
 * Players: when a client joins a server world with a game mode, the game mode logs it in
 * (Login, PostLogin) with a player controller that is not local on the server. The controller
 * goes to that client only (bOnlyRelevantToOwner), where it is the local player controller; the
 * actors it owns (its pawn) have the autonomous proxy role there, and the client's copy of the
 * controller possesses the client's copy of the pawn whenever the server's possesses another
 * (APlayerController::ClientRestart). When the client leaves, its controller, player state and
 * pawn are destroyed.
 *
 * Remote calls (reliable; a function's FUNC_Net flags): a Server function called on a client for
 * an actor that the client's player controller owns goes to the server and runs there on the
 * server's copy; on the server it runs at once. A Client function called on the server for an
 * actor owned by a remote player's controller goes to that client and runs there; elsewhere (the
 * listen server's own player, an actor nobody owns, a client) it runs at once. A Server call for
 * an actor this client does not own is dropped with a warning, and so, on the server, is a call
 * from any connection other than the one that owns the actor. NetMulticast functions run locally
 * only. Parameters travel as replicated values do; calls go out at the end of the frame, after
 * the actor updates, in the order they were made.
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

	/**
	 * Starts a client that has no world yet: it connects over the transport and learns the
	 * server's map (GetServerMapName); JoinWorld then joins the world that map was loaded into.
	 * False as InitListen.
	 */
	bool InitPendingConnect(TSharedPtr<INetTransport> InTransport, FString& OutError);

	/**
	 * A pending client joins World, where the server's map is loaded (before play begins, as
	 * InitConnect). False, with the reason in OutError, before the server's welcome, for a world
	 * with a net driver or another map, or a driver that is not a pending client.
	 */
	bool JoinWorld(UWorld* InWorld, FString& OutError);

	/** Client: the short name of the map the server plays, once it has said; empty before. */
	const FString& GetServerMapName() const { return ServerMapName; }

	/**
	 * Client: why the link to the server is gone ("the server went away", "the server did not
	 * answer", a map name it will not load); empty while it is up or still being made.
	 */
	const FString& GetServerLostReason() const { return ServerLostReason; }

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
	virtual int32 GetFunctionCallspace(AActor* Actor, UFunction* Function) override;
	virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms) override;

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
	/** The client's world takes its net mode and its replicated level actors give up authority. */
	static void BecomeClientWorld(UWorld* InWorld);

	/** The class's replicated properties, lifetime list and notifies, made on first use. */
	const FClassLayout& GetClassLayout(UClass* Class);

	// Server
	void UpdateServerActors();
	void SendToConnection(FConnection& Connection);
	void SendPossession(FConnection& Connection);
	void SendWelcome(FConnection& Connection);
	void LoginPlayer(FConnection& Connection);
	void LogoutPlayer(FConnection& Connection);
	/** The connection of the remote player whose controller owns Actor, or null. */
	FConnection* FindOwningConnection(const AActor* Actor) const;
	FServerActor* FindServerActor(const AActor* Actor) const;
	void ReceiveClientMessage(FNetPeerId Peer, const TArray<uint8>& Message);

	// Client
	void ReceiveMessage(const TArray<uint8>& Message);
	void ReceiveWelcome(FNetBufferReader& Reader);
	void SendJoin();
	/** The NetGUID the server gave the client's copy Actor, or 0. */
	uint32 FindClientGUID(const AActor* Actor) const;

	// Both
	/** Sends the connection's queued remote calls. */
	void SendRemoteCalls(FConnection& Connection);
	/** Reads and runs a remote call of Function flag Required (FUNC_NetServer or FUNC_NetClient) on Actor. */
	void ReceiveRemoteCall(AActor* Actor, FNetBufferReader& Reader, EFunctionFlags Required, const TCHAR* From);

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
	/** Client: the server's map from its welcome. */
	FString ServerMapName;
	/** Client: the server link came up once. */
	bool bServerLinkUp = false;
	FString ServerLostReason;
};
