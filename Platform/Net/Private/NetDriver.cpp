/*
 * Replicates actors from a server's world to its clients' worlds over a message transport, and
 * carries remote calls both ways. On a server, TickDispatch takes in joins and calls, and
 * TickFlush serializes the lifetime properties of the replicated actors once a frame and sends a
 * joined connection what differs from the bytes it last got. On a client, TickDispatch opens,
 * updates and closes actors named by NetGUID, and TickFlush sends the queued remote calls. A
 * connection passes from Welcome to Join to login, and gets no actors before Join. A flush sends
 * actors, then possession, then remote calls, since the later messages name actors that the
 * earlier ones open.
 */
#include "NetDriver.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"
#include "NetBuffer.h"
#include "NetPropertySerializer.h"
#include "UObject/Class.h"
#include "UObject/Function.h"
#include "UObject/FunctionParameterBlock.h"
#include "UObject/Property.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <new>
#include <set>

DEFINE_LOG_CATEGORY_STATIC(LogNet, Log, All);

namespace
{
	/** The kinds of message a server sends. */
	enum class ENetMessage : uint8
	{
		/** An actor comes into a client's view: who it is, then all its replicated values. */
		OpenActor = 1,
		/** The values of an open actor that changed. */
		UpdateActor = 2,
		/** An open actor is gone. */
		CloseActor = 3,
		/** A remote call (either way): the actor, the function's name, its parameter values. */
		RemoteCall = 4,
		/** To a player's client: its controller and the pawn it possesses (0 for none). */
		Possess = 5,
		/** To a client that connected: the map the server plays. Nothing else comes until it joins. */
		Welcome = 6,
		/** From a client: it plays the server's map and is ready for its actors and its player. */
		Join = 7,
	};

	/** A map's short name: letters, digits, '_' and '-', so that a client loads it only from its own maps. */
	bool IsPlainMapName(const FString& Name)
	{
		// "Arena_01" passes, while "../Arena" fails at its first character.
		if (Name.IsEmpty())
		{
			return false;
		}
		for (const TCHAR Char : Name)
		{
			const bool bPlain = (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z')) || (Char >= TEXT('0') && Char <= TEXT('9'))
				|| Char == TEXT('_') || Char == TEXT('-');
			if (!bPlain)
			{
				return false;
			}
		}
		return true;
	}

	/** The parameters that travel with a remote call: all but the return value. */
	bool IsSentParameter(const FProperty* Property)
	{
		// Sender and receiver both filter with this test while walking the function's properties,
		// so the parameter bytes line up without names or a count in the message.
		return Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm);
	}

	/** A value of a property in memory of its own, constructed and destroyed with it. */
	class FPropertyValue
	{
	public:
		// The memory comes from the aligned operator new, so the destructor has to free it with
		// the same alignment. InitializeValue runs before anything can read into it, because types
		// such as strings and arrays must be constructed before they are assigned.
		explicit FPropertyValue(const FProperty* InProperty)
			: Property(InProperty)
			, Memory(::operator new(static_cast<size_t>(FMath::Max(InProperty->GetSize(), 1)), std::align_val_t(static_cast<size_t>(FMath::Max(InProperty->GetMinAlignment(), 1)))))
		{
			Property->InitializeValue(Memory);
		}
		~FPropertyValue()
		{
			Property->DestroyValue(Memory);
			::operator delete(Memory, std::align_val_t(static_cast<size_t>(FMath::Max(Property->GetMinAlignment(), 1))));
		}
		// A copy would destroy the value and free its memory a second time.
		FPropertyValue(const FPropertyValue&) = delete;
		FPropertyValue& operator=(const FPropertyValue&) = delete;

		void* Get() const { return Memory; }

	private:
		// Not owned: the property has to outlive this value, as the destructor still calls it.
		const FProperty* Property;
		void* Memory;
	};

	/** One value of a received update, read but not yet applied, with its bytes in the message. */
	struct FReceivedValue
	{
		uint16 RepIndex = 0;
		// Held by pointer because FPropertyValue can be neither copied nor moved, while the
		// entries live in a growing array.
		std::unique_ptr<FPropertyValue> Value;
		// Start and End are offsets from the start of the message, End being one past the last
		// byte. In an UpdateActor message the first value follows 1 byte of type, 4 of NetGUID, 2
		// of count and 2 of RepIndex, so 4 bytes of value give Start 9 and End 13.
		int32 Start = 0;
		int32 End = 0;
	};

	bool SameBytes(const TArray<uint8>& A, const uint8* B, int32 Num)
	{
		// The test for zero keeps memcmp from being called with the null pointers that empty
		// arrays may have.
		return A.Num() == Num && (Num == 0 || std::memcmp(A.GetData(), B, static_cast<size_t>(Num)) == 0);
	}

	void WriteTransform(FNetBufferWriter& Writer, const FTransform& Transform)
	{
		const FQuat& Rotation = Transform.GetRotation();
		const FVector& Translation = Transform.GetTranslation();
		const FVector& Scale = Transform.GetScale3D();
		// Ten floats, 40 bytes, in the order in which ReadTransform indexes them; a change to one
		// needs the same change in the other.
		for (const float Value : {Rotation.X, Rotation.Y, Rotation.Z, Rotation.W, Translation.X, Translation.Y, Translation.Z, Scale.X, Scale.Y, Scale.Z})
		{
			Writer.Write(Value);
		}
	}

	bool ReadTransform(FNetBufferReader& Reader, FTransform& OutTransform)
	{
		// Floats that could not be read stay zero and the transform is assigned all the same, so
		// the caller has to look at the result or at the reader's error flag.
		float Values[10] = {};
		for (float& Value : Values)
		{
			Reader.Read(Value);
		}
		OutTransform = FTransform(FQuat(Values[0], Values[1], Values[2], Values[3]), FVector(Values[4], Values[5], Values[6]), FVector(Values[7], Values[8], Values[9]));
		return !Reader.IsError();
	}

	/** The actor of that name and class in the world's level of that name, not being destroyed; null when there is none. */
	AActor* FindStartupActor(UWorld* World, FName LevelName, FName ActorName, const UClass* Class)
	{
		for (ULevel* Level : World->GetLevels())
		{
			if (Level == nullptr || Level->GetFName() != LevelName)
			{
				continue;
			}
			for (AActor* Actor : Level->Actors)
			{
				// The class is part of the match because the caller goes on to write values
				// through that class's layout; a namesake of an unrelated class would have other
				// properties at those places. An actor of a derived class matches too.
				if (Actor && Actor->GetFName() == ActorName && Actor->IsA(Class) && !Actor->IsPendingKillPending())
				{
					return Actor;
				}
			}
		}
		return nullptr;
	}
}

// What replication needs to know of one class, built once by GetClassLayout. Properties,
// Serializable and Notifies run parallel, and Lifetime holds indices into them: with three
// registered properties of which number 1 cannot travel, Lifetime is {0, 2}. Messages carry bare
// RepIndex values, so server and client must list a class's properties in the same order.
struct FNetDriver::FClassLayout
{
	/** The class's replicated properties by RepIndex. */
	TArray<FProperty*> Properties;
	/** By RepIndex: whether the value can travel. */
	TArray<bool> Serializable;
	/** By RepIndex: the notify to run after a change, or null. */
	TArray<UFunction*> Notifies;
	/** What the class registers in GetLifetimeReplicatedProps and can travel, in RepIndex order. */
	TArray<uint16> Lifetime;
};

// The server's record of one replicated actor, which messages name by its NetGUID. A gone entry
// stays in the list until the end of the flush, so that the connections that have the actor open
// can still be sent a CloseActor.
struct FNetDriver::FServerActor
{
	// Weak, so replication does not keep the actor alive; UpdateServerActors turns a dead pointer
	// into bGone.
	TWeakObjectPtr<AActor> Actor;
	uint32 NetGUID = 0;
	// Owned by ClassLayouts through a unique_ptr, so the address holds while layouts of other
	// classes are added.
	const FClassLayout* Layout = nullptr;
	/** This frame's bytes of each lifetime property, in the layout's Lifetime order. */
	TArray<TArray<uint8>> Values;
	/** This frame: the remote player whose controller owns the actor (INDEX_NONE for none), and whether only that player sees it. */
	FNetPeerId OwnerPeer = INDEX_NONE;
	bool bOnlyRelevantToOwner = false;
	// Refreshed by UpdateServerActors at the start of a flush. While it is set Actor may be null,
	// so the flush has to test it before using the actor.
	bool bGone = false;
};

/** A remote call waiting for the end of the frame. */
struct FPendingRemoteCall
{
	// The actor may be destroyed between the call and the flush; SendRemoteCalls then finds no
	// NetGUID for it and drops the call.
	TWeakObjectPtr<AActor> Actor;
	FString FunctionName;
	// Already in message form, so the caller's parameter memory is not needed after the call
	// returns.
	TArray<uint8> Parameters;
};

// What the driver keeps for one peer; a client reaches the server through the entry for
// ServerPeer. A NetGUID that is a key of Sent is open at that peer, and SendToConnection,
// SendPossession and SendRemoteCalls all go by this.
struct FNetDriver::FConnection
{
	FNetPeerId Peer = 0;
	/** Server: the client has joined (its map is loaded); only then does it get actors and a player. */
	bool bJoined = false;
	/** Server: the bytes last sent of each lifetime property of every actor open on this connection. */
	std::map<uint32, TArray<TArray<uint8>>> Sent;
	/** Server: the player logged in for this client. */
	TWeakObjectPtr<APlayerController> PlayerController;
	/** Server: the controller and pawn NetGUIDs last sent in a Possess message. */
	uint32 SentControllerGUID = 0;
	uint32 SentPawnGUID = 0;
	/** Remote calls to send to this peer at the end of the frame. */
	TArray<FPendingRemoteCall> PendingCalls;
};

// Defined here because the unique_ptr members need the complete nested types to delete them.
FNetDriver::FNetDriver() = default;

FNetDriver::~FNetDriver()
{
	Shutdown();
}

// The part of starting up that InitListen and InitConnect share. It links driver and world both
// ways but leaves Mode to the caller. A failed check fills OutError, logs it and returns false
// before anything has changed; when several would fail, the first one tested is reported.
bool FNetDriver::Attach(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, FString& OutError)
{
	if (Mode != EMode::None)
	{
		OutError = TEXT("the net driver is already started");
	}
	else if (InWorld == nullptr)
	{
		OutError = TEXT("no world");
	}
	else if (!InTransport.IsValid())
	{
		OutError = TEXT("no transport");
	}
	else if (InWorld->GetNetDriver() != nullptr)
	{
		OutError = FString::Printf(TEXT("the world %s has a net driver already"), *InWorld->GetName());
	}
	else
	{
		World = InWorld;
		Transport = MoveTemp(InTransport);
		InWorld->SetNetDriver(this);
		return true;
	}
	UE_LOG(LogNet, Error, TEXT("Net driver not started: %s"), *OutError);
	return false;
}

bool FNetDriver::InitListen(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, ENetMode InNetMode, FString& OutError)
{
	// Tested before Attach, so that a wrong mode does not leave the world with a driver that
	// serves nothing.
	if (InNetMode != NM_ListenServer && InNetMode != NM_DedicatedServer)
	{
		OutError = TEXT("a server's net mode is NM_ListenServer or NM_DedicatedServer");
		UE_LOG(LogNet, Error, TEXT("Net driver not started: %s"), *OutError);
		return false;
	}
	if (!Attach(InWorld, MoveTemp(InTransport), OutError))
	{
		return false;
	}
	// Set only after Attach, which refuses any mode but None.
	Mode = EMode::Server;
	InWorld->SetNetMode(InNetMode);
	return true;
}

// For a client whose world is already loaded. The world turns into a client world at once, but the
// Join waits until ReceiveWelcome has the server's map name.
bool FNetDriver::InitConnect(UWorld* InWorld, TSharedPtr<INetTransport> InTransport, FString& OutError)
{
	if (!Attach(InWorld, MoveTemp(InTransport), OutError))
	{
		return false;
	}
	Mode = EMode::Client;
	BecomeClientWorld(InWorld);
	return true;
}

// For a client that does not yet know which map to load. With no world set, ReceiveMessage handles
// only the Welcome and TickFlush does nothing; JoinWorld later supplies the world.
bool FNetDriver::InitPendingConnect(TSharedPtr<INetTransport> InTransport, FString& OutError)
{
	if (Mode != EMode::None || !InTransport.IsValid())
	{
		OutError = Mode != EMode::None ? TEXT("the net driver is already started") : TEXT("no transport");
		UE_LOG(LogNet, Error, TEXT("Net driver not started: %s"), *OutError);
		return false;
	}
	Transport = MoveTemp(InTransport);
	Mode = EMode::Client;
	return true;
}

// The second half of InitPendingConnect. A refusal changes nothing in the driver, so the call may
// be repeated with another world.
bool FNetDriver::JoinWorld(UWorld* InWorld, FString& OutError)
{
	// A non-empty ServerMapName is the mark of a received Welcome, and the entry for ServerPeer
	// shows that the link is still up.
	if (!IsClient() || World.IsValid() || ServerMapName.IsEmpty() || !Connections.count(INetTransport::ServerPeer))
	{
		OutError = !IsClient() || World.IsValid() ? TEXT("the net driver is not a client waiting for its world") : TEXT("the server has not welcomed this client");
	}
	else if (InWorld == nullptr || InWorld->GetNetDriver() != nullptr)
	{
		OutError = InWorld ? TEXT("the world has a net driver already") : TEXT("no world");
	}
	else if (!InWorld->GetMapName().Equals(ServerMapName, ESearchCase::IgnoreCase))
	{
		OutError = FString::Printf(TEXT("the world plays %s, the server %s"), *InWorld->GetMapName(), *ServerMapName);
	}
	else
	{
		World = InWorld;
		InWorld->SetNetDriver(this);
		// The world has to be a client world before the Join goes out, because the server answers
		// a Join with actors and a player.
		BecomeClientWorld(InWorld);
		SendJoin();
		return true;
	}
	UE_LOG(LogNet, Error, TEXT("Client: cannot join: %s"), *OutError);
	return false;
}

void FNetDriver::BecomeClientWorld(UWorld* InWorld)
{
	InWorld->SetNetMode(NM_Client);
	for (ULevel* Level : InWorld->GetLevels())
	{
		for (AActor* Actor : Level->Actors)
		{
			// Only replicated actors that came with the level are switched here. Those spawned for
			// the server get their roles in ReceiveMessage when they open.
			if (Actor && Actor->IsNetStartupActor() && Actor->GetIsReplicated())
			{
				Actor->ExchangeNetRoles(true);
			}
		}
	}
}

void FNetDriver::SendJoin()
{
	FNetBufferWriter Writer;
	// The type byte is the whole message: the server takes a Join only when nothing follows it.
	Writer.Write(ENetMessage::Join);
	Transport->Send(INetTransport::ServerPeer, Writer.GetBytes());
	// Flushed at once rather than left to the next TickFlush.
	Transport->Flush();
	UE_LOG(LogNet, Log, TEXT("Client: joining the server's map %s"), *ServerMapName);
}

// May run on a driver that was not started, or a second time, as the destructor does after an
// explicit call; the resets then find nothing to do. Remote calls still queued are lost with their
// connections. Cached class layouts are left in place.
void FNetDriver::Shutdown()
{
	// Get(true) also returns a world that is being destroyed, so its pointer to this driver is
	// cleared as well. The comparison leaves a world alone that has since been given another
	// driver.
	if (UWorld* Attached = World.Get(true); Attached && Attached->GetNetDriver() == this)
	{
		Attached->SetNetDriver(nullptr);
	}
	World = nullptr;
	Transport = nullptr;
	Mode = EMode::None;
	ServerActors.Empty();
	Connections.clear();
	ClientActors.clear();
	ServerMapName.Empty();
	bServerLinkUp = false;
	ServerLostReason.Empty();
}

const FNetDriver::FClassLayout& FNetDriver::GetClassLayout(UClass* Class)
{
	// The lookup creates an empty slot for a new class. Later calls return the filled one, so the
	// errors below are logged once per class and not once per actor or frame.
	std::unique_ptr<FClassLayout>& Slot = ClassLayouts[Class];
	if (Slot)
	{
		return *Slot;
	}
	Slot = std::make_unique<FClassLayout>();
	FClassLayout& Layout = *Slot;
	GetReplicatedProperties(Class, Layout.Properties);
	for (const FProperty* Property : Layout.Properties)
	{
		FString Reason;
		const bool bSerializable = FNetPropertySerializer::CanSerialize(Property, Reason);
		if (!bSerializable)
		{
			UE_LOG(LogNet, Error, TEXT("%s.%s is not replicated: %s"), *Class->GetName(), *Property->GetName(), *Reason);
		}
		// Added for a property that cannot travel too; skipping it would shift the flags of the
		// following ones away from their RepIndex.
		Layout.Serializable.Add(bSerializable);
		UFunction* Notify = nullptr;
		if (!Property->RepNotifyFunc.IsNone())
		{
			Notify = Class->FindFunctionByName(Property->RepNotifyFunc);
			if (Notify == nullptr || Notify->NumParms != 0)
			{
				UE_LOG(LogNet, Error, TEXT("%s.%s: the notify %s must be a function of the class without parameters"), *Class->GetName(), *Property->GetName(),
					*Property->RepNotifyFunc.ToString());
				// The property still replicates, just without a notify.
				Notify = nullptr;
			}
		}
		Layout.Notifies.Add(Notify);
	}
	TArray<FLifetimeProperty> Lifetime;
	// The class must derive from AActor. Callers pass the class of a live actor or one checked
	// with IsChildOf.
	Class->GetDefaultObject<AActor>()->GetLifetimeReplicatedProps(Lifetime);
	for (const FLifetimeProperty& Entry : Lifetime)
	{
		if (Entry.RepIndex < Layout.Properties.Num() && Layout.Serializable[Entry.RepIndex])
		{
			Layout.Lifetime.AddUnique(Entry.RepIndex);
		}
	}
	// ReceiveMessage accepts only strictly rising indices. Registered as 4, 1, 4, the list is {4,
	// 1} after AddUnique and {1, 4} after the sort.
	Layout.Lifetime.Sort();
	return Layout;
}

void FNetDriver::TickDispatch(float DeltaSeconds)
{
	// A notify may shut the driver down: hold the transport for the loop.
	const TSharedPtr<INetTransport> Held = Transport;
	FNetTransportEvent Event;
	// Mode is tested before each Poll, so once a handler has shut the driver down the remaining
	// events stay in the transport.
	while (Held.IsValid() && Mode != EMode::None && Held->Poll(Event))
	{
		switch (Event.Type)
		{
		case ENetTransportEventType::Connected:
			// Assignment replaces a connection left under the same id, so the peer starts unjoined
			// and with nothing recorded as sent.
			Connections[Event.Peer] = std::make_unique<FConnection>();
			Connections[Event.Peer]->Peer = Event.Peer;
			UE_LOG(LogNet, Log, TEXT("%s: peer %d connected"), IsServer() ? TEXT("Server") : TEXT("Client"), Event.Peer);
			if (IsServer())
			{
				SendWelcome(*Connections[Event.Peer]);
			}
			else
			{
				// Remembered so that a later disconnect can be told apart: a link that was lost,
				// or one that was not established at all.
				bServerLinkUp = true;
			}
			break;
		case ENetTransportEventType::Disconnected:
			if (const auto Found = Connections.find(Event.Peer); Found != Connections.end())
			{
				// Out of the map first: destroying the player's actors must not find the connection.
				std::unique_ptr<FConnection> Gone = std::move(Found->second);
				Connections.erase(Found);
				if (IsServer())
				{
					LogoutPlayer(*Gone);
				}
			}
			// The first reason is kept: when ReceiveWelcome has refused the map name, a following
			// disconnect must not replace that explanation.
			if (IsClient() && Event.Peer == INetTransport::ServerPeer && ServerLostReason.IsEmpty())
			{
				ServerLostReason = bServerLinkUp ? TEXT("the server went away") : TEXT("the server did not answer");
			}
			UE_LOG(LogNet, Log, TEXT("%s: peer %d disconnected"), IsServer() ? TEXT("Server") : TEXT("Client"), Event.Peer);
			break;
		case ENetTransportEventType::Message:
			if (IsClient() && Event.Peer == INetTransport::ServerPeer)
			{
				ReceiveMessage(Event.Message);
			}
			else if (IsServer() && Connections.count(Event.Peer))
			{
				ReceiveClientMessage(Event.Peer, Event.Message);
			}
			else
			{
				UE_LOG(LogNet, Warning, TEXT("Net driver: a message from peer %d was not expected and is dropped"), Event.Peer);
			}
			break;
		}
	}
}

void FNetDriver::TickFlush(float DeltaSeconds)
{
	if (!World.IsValid())
	{
		return;
	}
	if (IsClient())
	{
		// A client sends no actor state. The server decides all replicated values, so the queued
		// calls are the only thing to go out.
		for (auto& [Peer, Connection] : Connections)
		{
			SendRemoteCalls(*Connection);
		}
		Transport->Flush();
		return;
	}
	if (!IsServer())
	{
		return;
	}
	// Runs without connections too, so that the list follows the world and gone entries do not
	// pile up.
	UpdateServerActors();
	if (!Connections.empty())
	{
		// Values are serialized once per actor and then compared for every joined connection, so
		// that the cost of serializing does not grow with the number of clients and they all see
		// the same frame.
		for (const std::unique_ptr<FServerActor>& Entry : ServerActors)
		{
			if (Entry->bGone)
			{
				continue;
			}
			// Not null here: UpdateServerActors has just marked entries with dead actors as gone.
			const AActor* Actor = Entry->Actor.Get();
			const FConnection* Owner = FindOwningConnection(Actor);
			Entry->OwnerPeer = Owner ? Owner->Peer : INDEX_NONE;
			Entry->bOnlyRelevantToOwner = Actor->bOnlyRelevantToOwner;
			const TArray<uint16>& Lifetime = Entry->Layout->Lifetime;
			Entry->Values.SetNum(Lifetime.Num());
			for (int32 Index = 0; Index < Lifetime.Num(); ++Index)
			{
				const FProperty* Property = Entry->Layout->Properties[Lifetime[Index]];
				FNetBufferWriter Writer;
				FNetPropertySerializer::Write(Writer, Property, Property->ContainerPtrToValuePtr<void>(Actor));
				Entry->Values[Index] = MoveTemp(Writer.GetBytes());
			}
		}
		for (auto& [Peer, Connection] : Connections)
		{
			if (Connection->bJoined)
			{
				// The order matters: a Possess message and a remote call are sent only for actors
				// found in Sent, which SendToConnection fills. An actor spawned this frame can
				// therefore open and receive its first call in the same flush.
				SendToConnection(*Connection);
				SendPossession(*Connection);
				SendRemoteCalls(*Connection);
			}
		}
	}
	Transport->Flush();
	// Removed only now, after the joined connections had their CloseActor. Unjoined ones have
	// opened nothing and need none.
	ServerActors.RemoveAll([](const std::unique_ptr<FServerActor>& Entry) { return Entry->bGone; });
}

// Brings the list up to date in two passes: entries whose actor no longer qualifies are marked
// gone, then actors of the world that are not listed get an entry and a fresh NetGUID.
void FNetDriver::UpdateServerActors()
{
	std::set<const AActor*> Known;
	for (const std::unique_ptr<FServerActor>& Entry : ServerActors)
	{
		const AActor* Actor = Entry->Actor.Get();
		// Turning replication off counts as gone, so clients close the actor. If it is turned on
		// again after that flush, the actor returns under a new NetGUID.
		Entry->bGone = Actor == nullptr || Actor->IsPendingKillPending() || !Actor->GetIsReplicated() || Actor->GetWorld() != World.Get();
		if (!Entry->bGone)
		{
			Known.insert(Actor);
		}
	}
	for (TActorIterator<AActor> It(World.Get()); It; ++It)
	{
		AActor* Actor = *It;
		// An actor whose spawning was deferred waits for a later flush, since its starting values
		// may not be set yet.
		if (Actor->GetIsReplicated() && Actor->HasFinishedSpawning() && !Known.count(Actor))
		{
			std::unique_ptr<FServerActor>& Entry = ServerActors.Add_GetRef(std::make_unique<FServerActor>());
			Entry->Actor = Actor;
			Entry->NetGUID = NextNetGUID++;
			Entry->Layout = &GetClassLayout(Actor->GetClass());
		}
	}
}

// Brings one client up to date, actor by actor. Not in Sent and relevant means open with all
// values, in Sent and relevant means send the changes, in Sent but gone or no longer relevant
// means close. An actor that becomes relevant again is opened anew from scratch.
void FNetDriver::SendToConnection(FConnection& Connection)
{
	// Indices count into Lifetime, but the message carries the RepIndex. With Lifetime {1, 4} and
	// only the second value changed, Indices is {1} and the message holds count 1, RepIndex 4 and
	// the bytes. No length is written: the receiver finds the end of a value by reading it as its
	// property's type.
	const auto WriteValues = [](FNetBufferWriter& Writer, const FServerActor& Entry, const TArray<int32>& Indices) {
		Writer.Write<uint16>(static_cast<uint16>(Indices.Num()));
		for (const int32 Index : Indices)
		{
			Writer.Write<uint16>(Entry.Layout->Lifetime[Index]);
			Writer.WriteBytes(Entry.Values[Index].GetData(), Entry.Values[Index].Num());
		}
	};
	for (const std::unique_ptr<FServerActor>& Entry : ServerActors)
	{
		const auto Sent = Connection.Sent.find(Entry->NetGUID);
		FNetBufferWriter Writer;
		const bool bRelevant = !Entry->bOnlyRelevantToOwner || Entry->OwnerPeer == Connection.Peer;
		if (Entry->bGone || !bRelevant)
		{
			// A client that did not have the actor open is told nothing.
			if (Sent != Connection.Sent.end())
			{
				Connection.Sent.erase(Sent);
				Writer.Write(ENetMessage::CloseActor);
				Writer.Write(Entry->NetGUID);
				Transport->Send(Connection.Peer, Writer.GetBytes());
			}
			continue;
		}
		TArray<int32> Indices;
		if (Sent == Connection.Sent.end())
		{
			const AActor* Actor = Entry->Actor.Get();
			Writer.Write(ENetMessage::OpenActor);
			Writer.Write(Entry->NetGUID);
			// Tells the client whether to look the actor up in its own level by name or to spawn
			// it.
			Writer.Write<uint8>(Actor->IsNetStartupActor() ? 1 : 0);
			// Set only in the copy for the owner's connection, where it makes the actor an
			// autonomous proxy.
			Writer.Write<uint8>(Entry->OwnerPeer == Connection.Peer ? 1 : 0);
			Writer.WriteString(Actor->GetLevel()->GetName());
			Writer.WriteString(Actor->GetName());
			Writer.WriteString(Actor->GetClass()->GetPathName());
			WriteTransform(Writer, Actor->GetActorTransform());
			for (int32 Index = 0; Index < Entry->Values.Num(); ++Index)
			{
				Indices.Add(Index);
			}
			WriteValues(Writer, *Entry, Indices);
			// Recording the values marks the actor as open and gives the next frame something to
			// compare with.
			Connection.Sent[Entry->NetGUID] = Entry->Values;
			Transport->Send(Connection.Peer, Writer.GetBytes());
			continue;
		}
		// Last and Values both follow the layout's Lifetime order, so one Index names the same
		// property in both. A value that is 5, 5 and 7 in three frames goes out in the first and
		// the third.
		TArray<TArray<uint8>>& Last = Sent->second;
		for (int32 Index = 0; Index < Entry->Values.Num(); ++Index)
		{
			if (!SameBytes(Last[Index], Entry->Values[Index].GetData(), Entry->Values[Index].Num()))
			{
				Indices.Add(Index);
				Last[Index] = Entry->Values[Index];
			}
		}
		if (!Indices.IsEmpty())
		{
			Writer.Write(ENetMessage::UpdateActor);
			Writer.Write(Entry->NetGUID);
			WriteValues(Writer, *Entry, Indices);
			Transport->Send(Connection.Peer, Writer.GetBytes());
		}
	}
}

// Handles one message from the server. Welcome, RemoteCall, Possess and CloseActor are finished
// early; OpenActor and UpdateActor first settle on an actor and a class and then share the rest:
// read all values, spawn if needed, apply what differs, run the notifies.
void FNetDriver::ReceiveMessage(const TArray<uint8>& Message)
{
	FNetBufferReader Reader(Message.GetData(), Message.Num());
	ENetMessage Type{};
	Reader.Read(Type);
	// Tested first because a Welcome carries no NetGUID and has to work before there is a world.
	if (!Reader.IsError() && Type == ENetMessage::Welcome)
	{
		return ReceiveWelcome(Reader);
	}
	UWorld* ClientWorld = World.Get();
	// Without a world there is nothing to apply the message to, so it is dropped silently.
	if (ClientWorld == nullptr)
	{
		return;
	}
	uint32 NetGUID = 0;
	Reader.Read(NetGUID);
	const auto Malformed = [&](const TCHAR* What) {
		UE_LOG(LogNet, Error, TEXT("Client: a message for actor %u is dropped: %s"), NetGUID, What);
	};
	if (Reader.IsError())
	{
		return Malformed(TEXT("too short"));
	}
	const auto Known = ClientActors.find(NetGUID);

	if (Type == ENetMessage::RemoteCall)
	{
		if (Known == ClientActors.end())
		{
			return Malformed(TEXT("a remote call for an actor that is not open"));
		}
		// A null entry stands for an actor this client could not create or has since lost; calls
		// to it are ignored without an error.
		if (AActor* Target = Known->second.Get())
		{
			ReceiveRemoteCall(Target, Reader, FUNC_NetClient, TEXT("the server"));
		}
		return;
	}
	if (Type == ENetMessage::Possess)
	{
		uint32 PawnGUID = 0;
		Reader.Read(PawnGUID);
		if (Reader.IsError() || !Reader.AtEnd() || Known == ClientActors.end())
		{
			return Malformed(TEXT("a bad possession"));
		}
		APlayerController* Controller = Cast<APlayerController>(Known->second.Get());
		const auto PawnFound = ClientActors.find(PawnGUID);
		// A PawnGUID of 0, or one that is not open here, leaves NewPawn null, and ClientRestart
		// then runs with no pawn.
		APawn* NewPawn = PawnFound != ClientActors.end() ? Cast<APawn>(PawnFound->second.Get()) : nullptr;
		if (Controller)
		{
			if (NewPawn)
			{
				// The pawn may have opened before this player owned it, and so without the
				// autonomous byte. The role is set ahead of ClientRestart so that the restart
				// already sees it.
				NewPawn->SetRole(ROLE_AutonomousProxy);
			}
			Controller->ClientRestart(NewPawn);
		}
		return;
	}

	if (Type == ENetMessage::CloseActor)
	{
		// Closing an actor that is not known is no error.
		if (Known != ClientActors.end())
		{
			if (AActor* Actor = Known->second.Get())
			{
				// The second argument forces the destruction, as a client has no authority over
				// the actor.
				ClientWorld->DestroyActor(Actor, true);
			}
			ClientActors.erase(Known);
		}
		return;
	}

	// Who the message is for, and its class.
	AActor* Actor = nullptr;
	UClass* Class = nullptr;
	bool bStartup = false;
	uint8 AutonomousByte = 0;
	FString LevelName, ActorName, ClassPath;
	FTransform Transform;
	if (Type == ENetMessage::OpenActor)
	{
		if (Known != ClientActors.end())
		{
			return Malformed(TEXT("the actor is open already"));
		}
		uint8 StartupByte = 0;
		Reader.Read(StartupByte);
		Reader.Read(AutonomousByte);
		Reader.ReadString(LevelName);
		Reader.ReadString(ActorName);
		Reader.ReadString(ClassPath);
		ReadTransform(Reader, Transform);
		if (Reader.IsError() || StartupByte > 1 || AutonomousByte > 1)
		{
			return Malformed(TEXT("a bad actor header"));
		}
		bStartup = StartupByte == 1;
		Class = FNetPropertySerializer::FindClassByPath(ClassPath);
		if (Class == nullptr || !Class->IsChildOf(AActor::StaticClass()))
		{
			UE_LOG(LogNet, Error, TEXT("Client: %s %s is not replicated here: no actor class %s"), bStartup ? TEXT("level actor") : TEXT("actor"), *ActorName, *ClassPath);
			// The null entry keeps the NetGUID known, so later updates are skipped quietly instead
			// of being reported as meant for an actor that is not open.
			ClientActors[NetGUID] = TWeakObjectPtr<AActor>();
			return;
		}
		if (bStartup)
		{
			Actor = FindStartupActor(ClientWorld, FName(*LevelName), FName(*ActorName), Class);
			if (Actor == nullptr)
			{
				UE_LOG(LogNet, Warning, TEXT("Client: level actor %s.%s (%s) is not in this world's map; its updates are ignored"), *LevelName, *ActorName, *Class->GetName());
				ClientActors[NetGUID] = TWeakObjectPtr<AActor>();
				return;
			}
		}
	}
	else if (Type == ENetMessage::UpdateActor)
	{
		if (Known == ClientActors.end())
		{
			return Malformed(TEXT("the actor is not open"));
		}
		Actor = Known->second.Get();
		if (Actor == nullptr)
		{
			return;
		}
		Class = Actor->GetClass();
	}
	else
	{
		return Malformed(TEXT("an unknown kind of message"));
	}

	// Every value is read before anything is applied, so a bad message changes nothing.
	const FClassLayout& Layout = GetClassLayout(Class);
	uint16 Count = 0;
	Reader.Read(Count);
	TArray<FReceivedValue> Received;
	for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
	{
		FReceivedValue& Value = Received.AddDefaulted_GetRef();
		Reader.Read(Value.RepIndex);
		// Strictly rising indices rule out duplicates: 1, 4 is accepted, while 4, 1 and 4, 4 both
		// fail at the second index. The range test comes before Serializable is indexed.
		if (Reader.IsError() || Value.RepIndex >= Layout.Properties.Num() || !Layout.Serializable[Value.RepIndex]
			|| (Index > 0 && Value.RepIndex <= Received[Index - 1].RepIndex))
		{
			return Malformed(TEXT("a bad property index"));
		}
		const FProperty* Property = Layout.Properties[Value.RepIndex];
		Value.Value = std::make_unique<FPropertyValue>(Property);
		Value.Start = Reader.Tell();
		FNetPropertySerializer::Read(Reader, Property, Value.Value->Get());
		Value.End = Reader.Tell();
	}
	// Leftover bytes mean that the two ends disagree about the layout, so the values read cannot
	// be relied on either.
	if (Reader.IsError() || !Reader.AtEnd())
	{
		return Malformed(Reader.IsError() ? TEXT("a bad value") : TEXT("bytes after the values"));
	}

	bool bSpawned = false;
	if (Actor == nullptr)
	{
		FActorSpawnParameters Parameters;
		// Deferred so that roles and replicated values are in place before the actor finishes
		// spawning below.
		Parameters.bDeferConstruction = true;
		Parameters.Name = FName(*ActorName);
		Actor = ClientWorld->SpawnActor(Class, &Transform, Parameters);
		if (Actor == nullptr)
		{
			// The server's name may be taken in this world. NAME_None lets the engine choose one,
			// which does no harm because messages name the actor by NetGUID.
			Parameters.Name = NAME_None;
			Actor = ClientWorld->SpawnActor(Class, &Transform, Parameters);
		}
		if (Actor == nullptr)
		{
			UE_LOG(LogNet, Error, TEXT("Client: actor %s of class %s could not be spawned"), *ActorName, *Class->GetName());
			ClientActors[NetGUID] = TWeakObjectPtr<AActor>();
			return;
		}
		bSpawned = true;
	}
	if (Type == ENetMessage::OpenActor)
	{
		Actor->ExchangeNetRoles(true);
		if (AutonomousByte == 1)
		{
			Actor->SetRole(ROLE_AutonomousProxy);
		}
		// Entered before FinishSpawning and the notifies, so that a remote call made from them
		// finds the actor's NetGUID.
		ClientActors[NetGUID] = Actor;
	}

	TArray<uint16> Changed;
	for (const FReceivedValue& Value : Received)
	{
		const FProperty* Property = Layout.Properties[Value.RepIndex];
		void* Target = Property->ContainerPtrToValuePtr<void>(Actor);
		// The actor's present value is put into message form and compared with the received bytes,
		// which works for any property type. If the actor already holds 100, a received 100 is
		// neither copied nor notified; a received 80 is both.
		FNetBufferWriter Current;
		FNetPropertySerializer::Write(Current, Property, Target);
		if (!SameBytes(Current.GetBytes(), Reader.GetData() + Value.Start, Value.End - Value.Start))
		{
			Property->CopyCompleteValue(Target, Value.Value->Get());
			Changed.Add(Value.RepIndex);
		}
	}
	if (bSpawned)
	{
		// After the values, so that the actor starts with the server's state, and before the
		// notifies, so that they run on a finished actor.
		Actor->FinishSpawning(Transform);
	}
	// Notifies wait until the whole update is applied, so one that reads several properties does
	// not see a mix of old and new. An earlier notify may destroy the actor, hence the test on
	// every pass.
	for (const uint16 RepIndex : Changed)
	{
		if (UFunction* Notify = Layout.Notifies[RepIndex]; Notify && !Actor->IsPendingKillPending())
		{
			Actor->ProcessEvent(Notify, nullptr);
		}
	}
}

// Relies on bGone being fresh, as it is during a flush: an entry whose actor has died is then
// marked, and a null Actor matches nothing.
FNetDriver::FServerActor* FNetDriver::FindServerActor(const AActor* Actor) const
{
	for (const std::unique_ptr<FServerActor>& Entry : ServerActors)
	{
		if (!Entry->bGone && Entry->Actor.Get() == Actor)
		{
			return Entry.get();
		}
	}
	return nullptr;
}

// Finds the remote player behind an actor. The result is null on a client, for an actor without an
// owning player, and for a listen server's own player, whose controller belongs to no connection.
FNetDriver::FConnection* FNetDriver::FindOwningConnection(const AActor* Actor) const
{
	const APlayerController* Owner = Actor ? Actor->GetNetOwningPlayer() : nullptr;
	if (Owner == nullptr || !IsServer())
	{
		return nullptr;
	}
	for (const auto& [Peer, Connection] : Connections)
	{
		if (Connection->PlayerController.Get() == Owner)
		{
			return Connection.get();
		}
	}
	return nullptr;
}

uint32 FNetDriver::FindClientGUID(const AActor* Actor) const
{
	for (const auto& [NetGUID, Weak] : ClientActors)
	{
		// Without the test of Actor, a null argument would match the null entries kept for actors
		// this client lacks. A result of 0 means not found.
		if (Actor && Weak.Get() == Actor)
		{
			return NetGUID;
		}
	}
	return 0;
}

void FNetDriver::SendWelcome(FConnection& Connection)
{
	FNetBufferWriter Writer;
	Writer.Write(ENetMessage::Welcome);
	// An empty name is refused by IsPlainMapName, so a client that gets one leaves.
	Writer.WriteString(World.IsValid() ? World->GetMapName() : FString());
	Transport->Send(Connection.Peer, Writer.GetBytes());
	Transport->Flush();
}

void FNetDriver::ReceiveWelcome(FNetBufferReader& Reader)
{
	FString MapName;
	Reader.ReadString(MapName);
	// ServerMapName is set once; a second Welcome is dropped like a malformed one, so the map
	// cannot change under a client that is loading or playing it.
	if (Reader.IsError() || !Reader.AtEnd() || !ServerMapName.IsEmpty())
	{
		UE_LOG(LogNet, Error, TEXT("Client: a bad welcome from the server is dropped"));
		return;
	}
	if (!IsPlainMapName(MapName))
	{
		// A name with a path in it could reach outside this client's maps.
		ServerLostReason = FString::Printf(TEXT("the server names a map that is not a plain map name: \"%s\""), *MapName.Left(64));
		UE_LOG(LogNet, Error, TEXT("Client: leaving the server: %s"), *ServerLostReason);
		// The connection is removed here because the end that disconnects may get no event for it:
		// the in-memory transport tells only the other end.
		Connections.erase(INetTransport::ServerPeer);
		Transport->Disconnect(INetTransport::ServerPeer);
		return;
	}
	ServerMapName = MapName;
	UE_LOG(LogNet, Log, TEXT("Client: the server plays %s"), *ServerMapName);
	const UWorld* ClientWorld = World.Get();
	if (ClientWorld == nullptr)
	{
		// JoinWorld follows once the map is loaded.
		return;
	}
	// The world was given with the driver: its level actors that the server's map lacks are left alone.
	if (!ClientWorld->GetMapName().Equals(ServerMapName, ESearchCase::IgnoreCase))
	{
		UE_LOG(LogNet, Warning, TEXT("Client: this world plays %s, the server %s"), *ClientWorld->GetMapName(), *ServerMapName);
	}
	SendJoin();
}

// Runs once per connection, on its Join. With no game mode or a refused login the connection stays
// joined, so it gets actors but no player.
void FNetDriver::LoginPlayer(FConnection& Connection)
{
	UWorld* ServerWorld = World.Get();
	AGameModeBase* GameMode = ServerWorld ? ServerWorld->GetAuthGameMode() : nullptr;
	if (GameMode == nullptr)
	{
		return;
	}
	FString Error;
	APlayerController* Controller = GameMode->Login(FString(), Error);
	if (Controller == nullptr)
	{
		UE_LOG(LogNet, Error, TEXT("Server: peer %d could not log in: %s"), Connection.Peer, *Error);
		return;
	}
	// The controller is marked as remote and tied to the connection before PostLogin, so that
	// client calls made during PostLogin find the connection and are queued for it.
	Controller->SetIsLocalPlayerController(false);
	Connection.PlayerController = Controller;
	GameMode->PostLogin(Controller);
}

// Does nothing for a peer that had no player. The controller goes last because the pawn and the
// player state are reached through it.
void FNetDriver::LogoutPlayer(FConnection& Connection)
{
	APlayerController* Controller = Connection.PlayerController.Get();
	if (Controller == nullptr)
	{
		return;
	}
	if (APawn* Pawn = Controller->GetPawn())
	{
		Pawn->Destroy();
	}
	if (Controller->PlayerState)
	{
		Controller->PlayerState->Destroy();
	}
	Controller->Destroy();
}

// Tells the client which controller and pawn are its own, and only when the pair changes. With
// controller 7 open and its pawn not yet, it sends (7, 0); once pawn 9 is open it sends (7, 9),
// then nothing until one of them changes.
void FNetDriver::SendPossession(FConnection& Connection)
{
	const APlayerController* Controller = Connection.PlayerController.Get();
	const FServerActor* ControllerEntry = Controller ? FindServerActor(Controller) : nullptr;
	// Not recorded as sent, so the next flush tries again until the controller is open at the
	// client.
	if (ControllerEntry == nullptr || !Connection.Sent.count(ControllerEntry->NetGUID))
	{
		return;
	}
	const FServerActor* PawnEntry = Controller->GetPawn() ? FindServerActor(Controller->GetPawn()) : nullptr;
	// A pawn the client does not have yet counts as none until it opens there.
	const uint32 PawnGUID = PawnEntry && Connection.Sent.count(PawnEntry->NetGUID) ? PawnEntry->NetGUID : 0;
	if (ControllerEntry->NetGUID == Connection.SentControllerGUID && PawnGUID == Connection.SentPawnGUID)
	{
		return;
	}
	Connection.SentControllerGUID = ControllerEntry->NetGUID;
	Connection.SentPawnGUID = PawnGUID;
	FNetBufferWriter Writer;
	Writer.Write(ENetMessage::Possess);
	Writer.Write(ControllerEntry->NetGUID);
	Writer.Write(PawnGUID);
	Transport->Send(Connection.Peer, Writer.GetBytes());
}

// Decides where a call runs. A server function runs locally on the server, is sent by the client
// whose own player owns the actor, and is absorbed elsewhere. A client function is sent when a
// remote player owns the actor and otherwise runs locally, as for the listen server's own player.
int32 FNetDriver::GetFunctionCallspace(AActor* Actor, UFunction* Function)
{
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		if (IsServer() || Actor->HasAuthority())
		{
			return FunctionCallspace::Local;
		}
		const APlayerController* Owner = Actor->GetNetOwningPlayer();
		// Besides ownership, the actor needs a NetGUID from the server, or the message could not
		// name it, and the link must still be up.
		if (IsClient() && Owner && Owner->IsLocalController() && FindClientGUID(Actor) != 0 && Connections.count(INetTransport::ServerPeer))
		{
			return FunctionCallspace::Remote;
		}
		UE_LOG(LogNet, Warning, TEXT("Client: %s.%s is not sent: this client's player does not own the actor"), *Actor->GetName(), *Function->GetName());
		return FunctionCallspace::Absorbed;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetClient) && FindOwningConnection(Actor) != nullptr)
	{
		return FunctionCallspace::Remote;
	}
	return FunctionCallspace::Local;
}

// Serializes the parameters now but only queues the call; SendRemoteCalls sends it at the end of
// the frame, after the actors. False means that nothing was queued.
bool FNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms)
{
	FConnection* Connection = nullptr;
	if (IsServer())
	{
		Connection = FindOwningConnection(Actor);
	}
	else if (IsClient())
	{
		const auto Found = Connections.find(INetTransport::ServerPeer);
		Connection = Found != Connections.end() ? Found->second.get() : nullptr;
	}
	if (Connection == nullptr)
	{
		UE_LOG(LogNet, Warning, TEXT("%s.%s is not sent: no connection to send it on"), *Actor->GetName(), *Function->GetName());
		return false;
	}
	FNetBufferWriter Writer;
	for (const FProperty* Property : Function->GetOwnProperties())
	{
		if (!IsSentParameter(Property))
		{
			continue;
		}
		FString Reason;
		if (!FNetPropertySerializer::CanSerialize(Property, Reason))
		{
			UE_LOG(LogNet, Error, TEXT("%s.%s is not sent: parameter %s cannot travel: %s"), *Actor->GetName(), *Function->GetName(), *Property->GetName(), *Reason);
			// One parameter that cannot travel stops the whole call, since the receiver would
			// misread the ones after it.
			return false;
		}
		FNetPropertySerializer::Write(Writer, Property, Parms ? Property->ContainerPtrToValuePtr<void>(Parms) : nullptr);
	}
	Connection->PendingCalls.Add(FPendingRemoteCall{Actor, Function->GetName(), MoveTemp(Writer.GetBytes())});
	return true;
}

void FNetDriver::SendRemoteCalls(FConnection& Connection)
{
	// The queue is taken over whole, so calls dropped below are not tried again in the next frame.
	TArray<FPendingRemoteCall> Calls = MoveTemp(Connection.PendingCalls);
	Connection.PendingCalls.Reset();
	for (const FPendingRemoteCall& Call : Calls)
	{
		uint32 NetGUID = 0;
		if (IsServer())
		{
			const FServerActor* Entry = FindServerActor(Call.Actor.Get());
			// Being replicated is not enough: the actor must be open at this very peer, or the
			// client would reject the call.
			NetGUID = Entry && Connection.Sent.count(Entry->NetGUID) ? Entry->NetGUID : 0;
		}
		else
		{
			NetGUID = FindClientGUID(Call.Actor.Get());
		}
		if (NetGUID == 0)
		{
			UE_LOG(LogNet, Warning, TEXT("Remote call %s is dropped: its actor is gone or not replicated to peer %d"), *Call.FunctionName, Connection.Peer);
			continue;
		}
		FNetBufferWriter Writer;
		Writer.Write(ENetMessage::RemoteCall);
		Writer.Write(NetGUID);
		Writer.WriteString(Call.FunctionName);
		// No length goes with the parameters. They run to the end of the message, where the
		// receiver checks that nothing is left over.
		Writer.WriteBytes(Call.Parameters.GetData(), Call.Parameters.Num());
		Transport->Send(Connection.Peer, Writer.GetBytes());
	}
}

void FNetDriver::ReceiveClientMessage(FNetPeerId Peer, const TArray<uint8>& Message)
{
	FNetBufferReader Reader(Message.GetData(), Message.Num());
	ENetMessage Type{};
	uint32 NetGUID = 0;
	Reader.Read(Type);
	FConnection& Connection = *Connections.at(Peer);
	// A second Join falls through to the checks below, where its single byte leaves no NetGUID to
	// read and it is dropped as too short.
	if (!Reader.IsError() && Type == ENetMessage::Join && Reader.AtEnd() && !Connection.bJoined)
	{
		Connection.bJoined = true;
		UE_LOG(LogNet, Log, TEXT("Server: peer %d joined"), Peer);
		LoginPlayer(Connection);
		return;
	}
	Reader.Read(NetGUID);
	if (Reader.IsError() || Type != ENetMessage::RemoteCall || !Connection.bJoined)
	{
		UE_LOG(LogNet, Error, TEXT("Server: a message from peer %d is dropped: %s"), Peer,
			Reader.IsError() ? TEXT("too short") : !Connection.bJoined ? TEXT("the peer has not joined") : TEXT("clients send only remote calls"));
		return;
	}
	FServerActor* Entry = nullptr;
	for (const std::unique_ptr<FServerActor>& Candidate : ServerActors)
	{
		// NetGUIDs are handed out by counting up, so at most one entry matches.
		if (Candidate->NetGUID == NetGUID && !Candidate->bGone)
		{
			Entry = Candidate.get();
		}
	}
	AActor* Actor = Entry ? Entry->Actor.Get() : nullptr;
	// bGone dates from the last flush, and the actor may have been destroyed since, so it is
	// checked again.
	if (Actor == nullptr || Actor->IsPendingKillPending())
	{
		UE_LOG(LogNet, Warning, TEXT("Server: a remote call from peer %d for actor %u is dropped: the actor is gone"), Peer, NetGUID);
		return;
	}
	// Only the player who owns the actor may call its server functions.
	const FConnection* Owner = FindOwningConnection(Actor);
	if (Owner == nullptr || Owner->Peer != Peer)
	{
		UE_LOG(LogNet, Warning, TEXT("Server: a remote call from peer %d for %s is dropped: that peer does not own the actor"), Peer, *Actor->GetName());
		return;
	}
	ReceiveRemoteCall(Actor, Reader, FUNC_NetServer, *FString::Printf(TEXT("peer %d"), Peer));
}

// Shared by both directions; Required names the one the call came from. The function runs only
// after all its parameters were read and the message ended exactly there, so a bad call has no
// partial effect.
void FNetDriver::ReceiveRemoteCall(AActor* Actor, FNetBufferReader& Reader, EFunctionFlags Required, const TCHAR* From)
{
	FString FunctionName;
	Reader.ReadString(FunctionName);
	UFunction* Function = Reader.IsError() ? nullptr : Actor->FindFunction(FName(*FunctionName));
	// The name comes from the peer and could be that of any function of the actor. Requiring both
	// flags limits calls to net functions declared for this direction.
	if (Function == nullptr || !Function->HasAllFunctionFlags(FUNC_Net | Required))
	{
		UE_LOG(LogNet, Warning, TEXT("A remote call %s.%s from %s is dropped: not a %s function"), *Actor->GetName(), *FunctionName, From,
			Required == FUNC_NetServer ? TEXT("Server") : TEXT("Client"));
		return;
	}
	// Holds the parameters for the call and has to live until Invoke returns.
	FFunctionParameterBlock Block(*Function);
	for (const FProperty* Property : Function->GetOwnProperties())
	{
		FString Reason;
		if (IsSentParameter(Property) && (!FNetPropertySerializer::CanSerialize(Property, Reason) || !FNetPropertySerializer::Read(Reader, Property, Property->ContainerPtrToValuePtr<void>(Block.Get()))))
		{
			// Marks the message as bad also when CanSerialize refused the parameter, where the
			// reader itself saw no error, so that the test below drops the call.
			Reader.SetError();
			break;
		}
	}
	if (Reader.IsError() || !Reader.AtEnd())
	{
		UE_LOG(LogNet, Error, TEXT("A remote call %s.%s from %s is dropped: bad parameters"), *Actor->GetName(), *FunctionName, From);
		return;
	}
	UE_LOG(LogNet, Log, TEXT("Remote call %s.%s from %s"), *Actor->GetName(), *FunctionName, From);
	Function->Invoke(Actor, Block.Get());
}
