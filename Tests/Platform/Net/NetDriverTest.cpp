/*
 * Tests replication by running a server world and a client world side by side, each with its own
 * net driver, joined by the in-memory transport. A test changes actors in the server world, ticks
 * both worlds, then looks up the client's copies by name and compares values, roles and the Events
 * log that the test actor keeps of BeginPlay, notifies and timers. Some tests skip the server
 * driver and write raw message bytes to the client, to check what it refuses. Maps are loaded and
 * drivers started before the worlds begin play, except where a test is about another order.
 */
#include "CoreMinimal.h"
#include "Engine/StaticMeshActor.h"
#include "NetTestFixture.h"
#include "TestNetActor.h"

#include <bit>

// Adds to the shared fixture a start that leaves both worlds in step and the client's event log
// empty, so a test can compare the whole log with what its own change caused. The two pointers are
// null until StartSettled has run.
class NetDriverTest : public FNetWorldsTest
{
protected:
	/** Start, one frame so both sides are in step, and the two copies of NetFirst with no events recorded on the client's. */
	void StartSettled()
	{
		Start();
		ServerFirst = FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
		ClientFirst = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
		// Fatal assertions return from the enclosing function, so the helper has to return void.
		ASSERT_TRUE(ServerFirst && ClientFirst);
		TickBoth();
		// BeginPlay and anything recorded in the first frame is removed only after that frame has
		// run.
		ClientFirst->Events.Reset();
	}

	ATestNetActor* ServerFirst = nullptr;
	ATestNetActor* ClientFirst = nullptr;
};

namespace
{
	/** A float of exactly these bits. */
	float Bits(uint32 Value)
	{
		// A bit copy keeps negative zero, denormals and NaN payloads, which a numeric conversion
		// of Value would not produce.
		return std::bit_cast<float>(Value);
	}

	/** Forwards to the in-memory server end and keeps a copy of every message sent. */
	class FRecordingTransport : public INetTransport
	{
	public:
		explicit FRecordingTransport(TSharedPtr<INetTransport> InInner)
			: Inner(MoveTemp(InInner))
		{
		}
		virtual bool Send(FNetPeerId Peer, const TArray<uint8>& Message) override
		{
			// Recorded ahead of forwarding, so a message is kept even when the inner end refuses
			// it.
			Sent.Add(Message);
			return Inner->Send(Peer, Message);
		}
		virtual bool Poll(FNetTransportEvent& OutEvent) override { return Inner->Poll(OutEvent); }
		virtual void Disconnect(FNetPeerId Peer) override { Inner->Disconnect(Peer); }

		// Shared with the test, which can also send through the inner end directly and so leave no
		// trace in Sent.
		TSharedPtr<INetTransport> Inner;
		TArray<TArray<uint8>> Sent;
	};
}

TEST_F(NetDriverTest, StartRefusesWhatCannotBeServedOrJoined)
{
	const TSharedPtr<FInMemoryNetTransport> Transport = FInMemoryNetTransport::CreateServer();
	FString Error;
	FNetDriver Driver;
	// Listening takes a server mode, a world and a transport, connecting a world and a transport.
	// A refusal does not use up the driver: the same one starts successfully further down.
	EXPECT_FALSE(Driver.InitListen(ServerWorld, Transport, NM_Client, Error));
	EXPECT_FALSE(Driver.InitListen(ServerWorld, Transport, NM_Standalone, Error));
	EXPECT_FALSE(Driver.InitListen(nullptr, Transport, NM_ListenServer, Error));
	EXPECT_FALSE(Driver.InitConnect(ClientWorld, nullptr, Error));
	EXPECT_FALSE(Error.IsEmpty());
	// Refused starts must leave both worlds as they were.
	EXPECT_EQ(ServerWorld->GetNetMode(), NM_Standalone);
	EXPECT_EQ(ClientWorld->GetNetMode(), NM_Standalone);
	EXPECT_EQ(ServerWorld->GetNetDriver(), nullptr);

	ASSERT_TRUE(Driver.InitListen(ServerWorld, Transport, NM_DedicatedServer, Error));
	EXPECT_EQ(ServerWorld->GetNetMode(), NM_DedicatedServer);
	EXPECT_EQ(ServerWorld->GetNetDriver(), &Driver);
	// The client world itself is free here, so the refusal comes from the driver already being in
	// use.
	EXPECT_FALSE(Driver.InitConnect(ClientWorld, Transport->ConnectClient(), Error)) << "a started driver";
	FNetDriver Second;
	EXPECT_FALSE(Second.InitListen(ServerWorld, Transport, NM_ListenServer, Error)) << "a world with a driver";

	// The world holds the address of this local driver and outlives it, so the link has to be
	// cleared.
	Driver.Shutdown();
	EXPECT_EQ(ServerWorld->GetNetDriver(), nullptr);
}

TEST_F(NetDriverTest, RolesAndNetModesOnBothSides)
{
	Start();
	ATestNetActor* ServerSpawned = ServerWorld->SpawnActor<ATestNetActor>();
	// Spawned by the client itself, so it has no counterpart on the server and keeps authority
	// here.
	ATestNetActor* ClientOwn = ClientWorld->SpawnActor<ATestNetActor>();
	TickBoth();

	EXPECT_EQ(ServerWorld->GetNetMode(), NM_ListenServer);
	EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
	EXPECT_EQ(ServerDriver.GetNumConnections(), 1);
	EXPECT_EQ(ClientDriver.GetNumConnections(), 1);

	const ATestNetActor* ServerLevel = FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
	const ATestNetActor* ClientLevel = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	// A spawned actor's copy carries the server actor's name, which is how the tests find it.
	const ATestNetActor* ClientCopy = FindActor<ATestNetActor>(ClientWorld, *ServerSpawned->GetName());
	const AActor* ClientGround = FindActor<AStaticMeshActor>(ClientWorld, TEXT("Ground"));
	ASSERT_TRUE(ServerLevel && ClientLevel && ClientCopy && ClientGround);

	struct FCase
	{
		const TCHAR* What;
		const AActor* Actor;
		ENetRole Local;
		ENetRole Remote;
	};
	// For an actor on both sides the two roles swap places between server and client. An actor
	// that does not replicate has authority wherever it is and no remote role.
	const FCase Cases[] = {
		{TEXT("server level actor"), ServerLevel, ROLE_Authority, ROLE_SimulatedProxy},
		{TEXT("server spawned actor"), ServerSpawned, ROLE_Authority, ROLE_SimulatedProxy},
		{TEXT("client level actor"), ClientLevel, ROLE_SimulatedProxy, ROLE_Authority},
		{TEXT("client copy of a spawned actor"), ClientCopy, ROLE_SimulatedProxy, ROLE_Authority},
		{TEXT("client's own replicated actor"), ClientOwn, ROLE_Authority, ROLE_SimulatedProxy},
		{TEXT("client's unreplicated level actor"), ClientGround, ROLE_Authority, ROLE_None},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Actor->GetLocalRole(), Case.Local) << ToUtf8(Case.What);
		EXPECT_EQ(Case.Actor->GetRemoteRole(), Case.Remote) << ToUtf8(Case.What);
		EXPECT_EQ(Case.Actor->HasAuthority(), Case.Local == ROLE_Authority) << ToUtf8(Case.What);
	}
	// Level actors begin play without authority on the client, and copies too.
	EXPECT_EQ(ClientLevel->Events[0], TEXT("BeginPlay Authority=0 Count=1"));
	// The copy of the spawned actor shows the class's Count of 0, the level actors the 1 stored in
	// the map.
	EXPECT_EQ(ClientCopy->Events[0], TEXT("BeginPlay Authority=0 Count=0"));
	EXPECT_EQ(ServerLevel->Events[0], TEXT("BeginPlay Authority=1 Count=1"));
	// The client's copy cannot be destroyed there without forcing.
	EXPECT_FALSE(ClientWorld->DestroyActor(const_cast<ATestNetActor*>(ClientCopy)));
}

TEST_F(NetDriverTest, LevelActorsAreMatchedByName)
{
	Start();
	ATestNetActor* ServerSecond = FindActor<ATestNetActor>(ServerWorld, TEXT("NetSecond"));
	ServerSecond->Count = 22;
	ServerSecond->Label = TEXT("second");
	// Set on the server only to show that it stays there.
	ServerSecond->LocalValue = 5;
	FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"))->Speed = 1.5f;
	TickBoth();

	const ATestNetActor* ClientFirst = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	const ATestNetActor* ClientSecond = FindActor<ATestNetActor>(ClientWorld, TEXT("NetSecond"));
	ASSERT_TRUE(ClientFirst && ClientSecond);
	EXPECT_EQ(ClientSecond->Count, 22);
	EXPECT_EQ(ClientSecond->Label, TEXT("second"));
	EXPECT_EQ(ClientSecond->LocalValue, 0) << "not replicated";
	EXPECT_EQ(ClientFirst->Count, 1);
	EXPECT_EQ(ClientFirst->Speed, 1.5f);
	// Two is the number of level actors, NetFirst and NetSecond. A copy spawned beside a level
	// actor would raise it.
	EXPECT_EQ(CountActors<ATestNetActor>(ClientWorld), 2) << "matched, not spawned again";
}

TEST_F(NetDriverTest, ValuesArriveBitExactIncludingLargeNestedArrays)
{
	Start();
	ATestNetActor* Server = FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
	TickBoth();

	// In order: negative zero, the smallest denormal, a quiet NaN with a payload, negative
	// infinity, the float nearest 0.1 and the largest finite float. Sending these as text or
	// through arithmetic could change their bits.
	const float Specials[] = {Bits(0x80000000u), Bits(0x00000001u), Bits(0x7FC12345u), Bits(0xFF800000u), Bits(0x3DCCCCCDu), Bits(0x7F7FFFFFu)};
	Server->Routes.SetNum(3);
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		const float Angle = static_cast<float>(Index) * 0.001234567f;
		// The special values take turns in Z, so point 8 gets entry 8 % 6 = 2, the NaN.
		Server->Routes[0].Points.Add(FVector(FMath::Cos(Angle) * 40000.0f, FMath::Sin(Angle) * 40000.0f, Specials[Index % UE_ARRAY_COUNT(Specials)]));
	}
	Server->Routes[0].Kind = 2;
	Server->Routes[0].StartNode = 7;
	Server->Routes[0].bClosedLoop = true;
	Server->Routes[0].Tag = TEXT("Main");
	Server->Routes[0].LocalOnly = 99;
	// The bits are those of the smallest normal float, right at the edge of the denormals.
	Server->Routes[1].Points.Add(FVector(Bits(0x00800000u), -0.0f, 1.0e30f));
	Server->Nodes = {FVector(1.0f, 2.0f, 3.0f), FVector(-1.0e-38f, 0.1f, 1.0f / 3.0f)};
	// A signalling NaN: its quiet bit is clear, and a floating-point operation on the way would
	// set it.
	Server->Speed = Bits(0x7FA00001u);
	// Letters outside ASCII show that the string is not narrowed to single bytes.
	Server->Label = TEXT("Stra\u00DFe \u00E9t\u00E9");
	TickBoth();

	const ATestNetActor* Client = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	ASSERT_EQ(Client->Routes.Num(), 3);
	for (int32 Route = 0; Route < 3; ++Route)
	{
		const TArray<FVector>& Sent = Server->Routes[Route].Points;
		const TArray<FVector>& Got = Client->Routes[Route].Points;
		ASSERT_EQ(Got.Num(), Sent.Num()) << Route;
		// Compared as memory, because a NaN is unequal to itself and -0.0 equals 0.0. Route 2 has
		// no points, and an empty array may have no data pointer to compare.
		EXPECT_TRUE(Sent.IsEmpty() || SameBits(Got.GetData(), Sent.GetData(), sizeof(FVector) * Sent.Num())) << Route;
	}
	EXPECT_EQ(Client->Routes[0].Kind, 2);
	EXPECT_EQ(Client->Routes[0].StartNode, 7);
	EXPECT_TRUE(Client->Routes[0].bClosedLoop);
	EXPECT_EQ(Client->Routes[0].Tag, FName(TEXT("Main")));
	EXPECT_EQ(Client->Routes[0].LocalOnly, 0) << "NotReplicated member";
	// Nothing was assigned to route 2, so an element made by growing the array arrives with its
	// default.
	EXPECT_EQ(Client->Routes[2].StartNode, -1);
	ASSERT_EQ(Client->Nodes.Num(), 2);
	EXPECT_TRUE(SameBits(Client->Nodes.GetData(), Server->Nodes.GetData(), sizeof(FVector) * 2));
	EXPECT_TRUE(SameBits(&Client->Speed, &Server->Speed, sizeof(float)));
	EXPECT_EQ(Client->Label, Server->Label);

	// Shrinking to nothing travels too.
	Server->Routes.Empty();
	TickBoth();
	EXPECT_TRUE(Client->Routes.IsEmpty());
}

TEST_F(NetDriverTest, NotifiesRunAfterAllValuesOfAnUpdateAndBeforeNextTickTimers)
{
	StartSettled();

	// Count comes after both arrays in RepIndex order: both notifies already see it.
	ServerFirst->Routes.SetNum(2);
	ServerFirst->Nodes.SetNum(3);
	ServerFirst->Count = 9;
	TickBoth();
	// Each changed array runs its own notify, hence two equal OnRep lines, yet Rebuild is logged
	// once. It comes last because it waits for the timers, which run after the update has been
	// applied.
	EXPECT_EQ(ClientFirst->Events, (TArray<FString>{TEXT("OnRep Routes=2 Nodes=3 Count=9"), TEXT("OnRep Routes=2 Nodes=3 Count=9"), TEXT("Rebuild Routes=2")}));

	// A change without a notify, and no change, run nothing.
	ClientFirst->Events.Reset();
	ServerFirst->Count = 10;
	// The second frame has no change at all, which covers the other half of the case.
	TickBoth(2);
	EXPECT_TRUE(ClientFirst->Events.IsEmpty());
	EXPECT_EQ(ClientFirst->Count, 10);
}

TEST_F(NetDriverTest, TwoChangesInOneFrameGiveOneNotify)
{
	StartSettled();

	ServerFirst->Routes.SetNum(1);
	// Only the state at the end of the frame counts: the client goes from 0 to 4 routes and never
	// sees 1.
	ServerFirst->Routes.SetNum(4);
	TickBoth();
	EXPECT_EQ(ClientFirst->Events, (TArray<FString>{TEXT("OnRep Routes=4 Nodes=0 Count=1"), TEXT("Rebuild Routes=4")}));

	// Changed and changed back within a frame: nothing to send.
	ClientFirst->Events.Reset();
	ServerFirst->Routes.SetNum(1);
	// The array was written twice but ends equal to what the client already has. A change is
	// therefore found by comparing values, not by noting that something was touched.
	ServerFirst->Routes.SetNum(4);
	TickBoth();
	EXPECT_TRUE(ClientFirst->Events.IsEmpty());
}

TEST_F(NetDriverTest, SpawnedActorsAppearWithTheirValuesAndGoWhenDestroyed)
{
	Start();
	TickBoth();
	const FTransform Transform(FRotator(0.0f, 45.0f, 0.0f), FVector(10.0f, 20.0f, 30.0f), FVector(2.0f, 2.0f, 2.0f));
	ATestNetActor* Server = ServerWorld->SpawnActor<ATestNetActor>(ATestNetActor::StaticClass(), Transform);
	ASSERT_NE(Server, nullptr);
	// Set after SpawnActor but before the next tick, so these values travel with the actor's first
	// appearance.
	Server->Count = 5;
	Server->Nodes = {FVector(1.0f, 1.0f, 1.0f)};
	ServerWorld->SpawnActor<AStaticMeshActor>();
	TickBoth();

	ATestNetActor* Client = FindActor<ATestNetActor>(ClientWorld, *Server->GetName());
	ASSERT_NE(Client, nullptr);
	// Two level actors and the spawned one.
	EXPECT_EQ(CountActors<ATestNetActor>(ClientWorld), 3);
	EXPECT_EQ(CountActors<AStaticMeshActor>(ClientWorld), 1) << "an unreplicated actor stays on the server";
	// A tolerance of zero demands the exact transform, including the rotation and the scale.
	EXPECT_TRUE(Client->GetActorTransform().Equals(Server->GetActorTransform(), 0.0f));
	// Its first values came before BeginPlay, its notify after.
	EXPECT_EQ(Client->Events, (TArray<FString>{TEXT("BeginPlay Authority=0 Count=5"), TEXT("OnRep Routes=0 Nodes=1 Count=5"), TEXT("Rebuild Routes=0")}));

	Server->Destroy();
	TickBoth();
	EXPECT_EQ(FindActor<ATestNetActor>(ClientWorld, *Server->GetName()), nullptr);
	EXPECT_EQ(CountActors<ATestNetActor>(ClientWorld), 2);
}

TEST_F(NetDriverTest, AClientJoiningLaterGetsTheWholeState)
{
	Start();
	ATestNetActor* Server = FindActor<ATestNetActor>(ServerWorld, TEXT("NetSecond"));
	Server->Nodes.SetNum(6);
	Server->Count = 33;
	// The first client is up to date by now, so what the late one receives cannot come from a
	// fresh change.
	TickBoth(2);

	UWorld* LateWorld = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("LateClientWorld")));
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(LateWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
	FNetDriver LateDriver;
	ASSERT_TRUE(LateDriver.InitConnect(LateWorld, ServerTransport->ConnectClient(), Error)) << ToUtf8(Error);
	LateWorld->BeginPlay();
	for (int32 Frame = 0; Frame < 2; ++Frame)
	{
		// The server ticks first, so what it sends in a frame can be read by the late world in the
		// same frame.
		ServerWorld->Tick(0.1f);
		LateWorld->Tick(0.1f);
	}

	const ATestNetActor* Late = FindActor<ATestNetActor>(LateWorld, TEXT("NetSecond"));
	EXPECT_EQ(Late->Count, 33);
	EXPECT_EQ(Late->Nodes.Num(), 6);
	// The joining client gets notifies for the state it receives, and the timer they start has run
	// by the second frame.
	EXPECT_EQ(Late->Events.Last(), TEXT("Rebuild Routes=0"));
	// The local driver lets go of the world before the world is destroyed.
	LateDriver.Shutdown();
	LateWorld->DestroyWorld(false);
}

TEST_F(NetDriverTest, AMalformedMessageChangesNothing)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(ServerWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
	ASSERT_TRUE(FMapLoader::LoadMap(ClientWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
	ServerTransport = FInMemoryNetTransport::CreateServer();
	ClientTransport = ServerTransport->ConnectClient();
	// Start is not used because the recorder has to sit between the server driver and its
	// transport from the beginning.
	const TSharedPtr<FRecordingTransport> Recording = MakeShared<FRecordingTransport>(ServerTransport);
	ASSERT_TRUE(ServerDriver.InitListen(ServerWorld, Recording, NM_ListenServer, Error));
	ASSERT_TRUE(ClientDriver.InitConnect(ClientWorld, ClientTransport, Error));
	ServerWorld->BeginPlay();
	ClientWorld->BeginPlay();
	// Lets the opening traffic pass, so the next frame's update is the only message recorded.
	TickBoth(2);

	ATestNetActor* Server = FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
	const ATestNetActor* Client = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	Server->Count = 50;
	Server->Routes.SetNum(2);
	Server->Routes[1].Points.SetNum(3);
	Server->Routes[1].bClosedLoop = true;
	Recording->Sent.Reset();
	TickBoth();
	// All changes of the frame have to be in one message, since the bytes are taken apart below.
	ASSERT_EQ(Recording->Sent.Num(), 1);
	const TArray<uint8> Update = Recording->Sent[0];
	// Moves the client away from the recorded state. Should a damaged message apply even in part,
	// Count would go back to 50 or routes would reappear.
	Server->Count = 60;
	Server->Routes.Empty();
	TickBoth();
	ASSERT_EQ(Client->Count, 60);

	// Every cut of the update, one with a byte too many, and one whose bool is neither 0 nor 1.
	TArray<TArray<uint8>> Bad;
	// Starts at 0 and stops one byte short, so the empty message is included and the whole one is
	// not.
	for (int32 Length = 0; Length < Update.Num(); ++Length)
	{
		Bad.Add(TArray<uint8>(Update.GetData(), Length));
	}
	Bad.Add(Update);
	Bad.Last().Add(0);
	Bad.Add(Update);
	// From the end: Count (4 bytes), its RepIndex (2), the last route's Tag "None" (4 + 4 * 2), its bClosedLoop.
	const int32 ClosedLoopByte = Update.Num() - 19;
	// The listed parts make 4 + 2 + 12 = 18 bytes, which puts the bool 19th from the end. This
	// check stops the test if the layout changes, before the wrong byte is altered.
	ASSERT_EQ(Update[ClosedLoopByte], 1);
	Bad.Last()[ClosedLoopByte] = 2;
	for (const TArray<uint8>& Message : Bad)
	{
		// Goes straight to the transport, past the server driver and the recorder.
		ServerTransport->Send(1, Message);
	}
	// Only the client ticks, so the server cannot repair its state before the checks.
	ClientWorld->Tick(0.1f);
	EXPECT_EQ(Client->Count, 60);
	EXPECT_TRUE(Client->Routes.IsEmpty());

	// The same bytes undamaged are accepted. This shows that the damage caused the refusals and
	// that the connection survived them.
	ServerTransport->Send(1, Update);
	ClientWorld->Tick(0.1f);
	EXPECT_EQ(Client->Count, 50) << "the whole message still applies";
	EXPECT_EQ(Client->Routes.Num(), 2);
}

TEST_F(NetDriverTest, AMapLoadedAfterConnectingBeginsPlayWithoutAuthority)
{
	FString Error;
	ServerTransport = FInMemoryNetTransport::CreateServer();
	// No server driver is running and the server end sends nothing, so all that the client's
	// actors show below comes from the map.
	ASSERT_TRUE(ClientDriver.InitConnect(ClientWorld, ServerTransport->ConnectClient(), Error));
	ClientWorld->BeginPlay();
	// The world has already begun play, so the actors begin play during loading. Their roles must
	// be set by then, or BeginPlay would log Authority=1.
	ASSERT_TRUE(FMapLoader::LoadMap(ClientWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);

	const ATestNetActor* Client = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	ASSERT_NE(Client, nullptr);
	EXPECT_EQ(Client->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_EQ(Client->Events, (TArray<FString>{TEXT("BeginPlay Authority=0 Count=1")}));
	EXPECT_TRUE(FindActor<AStaticMeshActor>(ClientWorld, TEXT("Ground"))->HasAuthority());
}

TEST_F(NetDriverTest, APausedClientStillReceivesAndItsTimersWait)
{
	StartSettled();

	ClientWorld->SetPaused(true);
	ServerFirst->Routes.SetNum(3);
	TickBoth();
	EXPECT_EQ(ClientFirst->Routes.Num(), 3);
	// The notify ran although the world is paused, but the Rebuild line is missing because its
	// timer did not advance.
	EXPECT_EQ(ClientFirst->Events, (TArray<FString>{TEXT("OnRep Routes=3 Nodes=0 Count=1")}));

	ClientWorld->SetPaused(false);
	TickBoth();
	EXPECT_EQ(ClientFirst->Events.Last(), TEXT("Rebuild Routes=3"));
}

TEST_F(NetDriverTest, AClientWithoutAWorldLearnsTheServersMapAndJoinsTheWorldItLoaded)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(ServerWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
	ServerTransport = FInMemoryNetTransport::CreateServer();
	ASSERT_TRUE(ServerDriver.InitListen(ServerWorld, ServerTransport, NM_ListenServer, Error));
	// Connects with no world at all; the driver gets one later through JoinWorld.
	ASSERT_TRUE(ClientDriver.InitPendingConnect(ServerTransport->ConnectClient(), Error));
	EXPECT_FALSE(ClientDriver.InitPendingConnect(ServerTransport->ConnectClient(), Error)) << "a started driver";
	ServerWorld->BeginPlay();
	EXPECT_FALSE(ClientDriver.JoinWorld(ClientWorld, Error)) << "not before the welcome";

	ServerWorld->Tick(0.1f);
	// No world ticks this driver yet, so the test dispatches its messages by hand. The server's
	// tick before it sends the welcome.
	ClientDriver.TickDispatch(0.1f);
	EXPECT_EQ(ClientDriver.GetServerMapName(), TEXT("NetTestMap"));
	// ClientWorld has not loaded the map the server named. The refusal leaves the driver usable,
	// as the second JoinWorld shows.
	EXPECT_FALSE(ClientDriver.JoinWorld(ClientWorld, Error)) << "a world of another map";
	EXPECT_TRUE(Error.Contains(TEXT("NetTestMap"))) << ToUtf8(Error);
	ASSERT_TRUE(FMapLoader::LoadMap(ClientWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
	ASSERT_TRUE(ClientDriver.JoinWorld(ClientWorld, Error)) << ToUtf8(Error);
	EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
	EXPECT_EQ(ClientWorld->GetNetDriver(), &ClientDriver);
	// Play begins after joining, so the level actors start with client roles.
	ClientWorld->BeginPlay();

	ATestNetActor* const Server = FindActor<ATestNetActor>(ServerWorld, TEXT("NetFirst"));
	Server->Count = 12;
	TickBoth(2);
	const ATestNetActor* const Client = FindActor<ATestNetActor>(ClientWorld, TEXT("NetFirst"));
	EXPECT_EQ(Client->Count, 12);
	EXPECT_EQ(Client->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_TRUE(ClientDriver.GetServerLostReason().IsEmpty());
}

TEST_F(NetDriverTest, AClientLoadsOnlyAPlainMapNameFromItsServer)
{
	// A welcome as the server writes it: the kind (6), then the name's length and UTF-16 units.
	const auto Welcome = [](const FString& Name) {
		// The length counts UTF-16 units, not bytes: "A.B" gives 1 + 4 + 3 * 2 = 11 bytes.
		TArray<uint8> Bytes;
		Bytes.Add(6);
		const int32 Length = Name.Len();
		Bytes.Append(reinterpret_cast<const uint8*>(&Length), 4);
		Bytes.Append(reinterpret_cast<const uint8*>(*Name), Length * 2);
		return Bytes;
	};
	// Path separators of both kinds, dots and spaces are all refused, so a server cannot steer the
	// client to a file outside its map names.
	const TCHAR* const Names[] = {TEXT("../Secret"), TEXT("/Game/Maps/Other"), TEXT("Maps\\Other"), TEXT("A.B"), TEXT("A B"), TEXT("")};
	for (const TCHAR* Name : Names)
	{
		const TSharedPtr<FInMemoryNetTransport> Server = FInMemoryNetTransport::CreateServer();
		// A fresh driver and transport for every name, because a refusal ends the connection.
		FNetDriver Client;
		FString Error;
		ASSERT_TRUE(Client.InitPendingConnect(Server->ConnectClient(), Error));
		Server->Send(1, Welcome(Name));
		Client.TickDispatch(0.1f);
		EXPECT_TRUE(Client.GetServerMapName().IsEmpty()) << ToUtf8(Name);
		EXPECT_TRUE(Client.GetServerLostReason().Contains(TEXT("not a plain map name"))) << ToUtf8(Name);
		FNetTransportEvent Event;
		bool bServerSawLeave = false;
		// The Connected event from joining comes first, so all events are gone through and any
		// Disconnected among them is remembered.
		while (Server->Poll(Event))
		{
			bServerSawLeave |= Event.Type == ENetTransportEventType::Disconnected;
		}
		EXPECT_TRUE(bServerSawLeave) << ToUtf8(Name);
	}
}

TEST_F(NetDriverTest, AClientLoadsAScriptClassTheServerNamesFromItsOwnContentOnly)
{
	Start();
	// An actor opening as the server writes it: kind 1, NetGUID, startup and owner flags, level,
	// name and class, the transform (rotation, translation, scale), no values.
	const auto Open = [](uint32 NetGUID, const FString& Name, const FString& ClassPath) {
		TArray<uint8> Bytes;
		// Appends the value's own bytes, so the type passed in decides the width. The length below
		// is an int32 and takes 4 bytes.
		const auto Add = [&Bytes](const auto& Value) { Bytes.Append(reinterpret_cast<const uint8*>(&Value), sizeof(Value)); };
		const auto AddString = [&](const FString& Text) {
			Add(Text.Len());
			Bytes.Append(reinterpret_cast<const uint8*>(*Text), Text.Len() * 2);
		};
		Bytes.Add(1);
		Add(NetGUID);
		// Both flags are 0: neither a startup actor, which would be matched by name in the level,
		// nor an owned one.
		Bytes.Add(0);
		Bytes.Add(0);
		AddString(TEXT("PersistentLevel"));
		AddString(Name);
		AddString(ClassPath);
		// Ten floats: the identity rotation as a quaternion with W last, a zero translation and a
		// scale of one.
		for (const float Value : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
		{
			Add(Value);
		}
		// The cast fixes the width at 2 bytes; zero says that no values follow.
		Add(uint16(0));
		return Bytes;
	};
	const FString ScriptClass = TEXT("/Game/Blueprints/BP_NetTestActor.BP_NetTestActor_C");
	// Had something loaded the class earlier, the spawn below would not prove that the client
	// loads it on demand.
	ASSERT_EQ(FindObject<UClass>(nullptr, *ScriptClass), nullptr) << "not loaded before the server names it";
	ServerTransport->Send(1, Open(9001, TEXT("FromScript"), ScriptClass));
	ServerTransport->Send(1, Open(9002, TEXT("FromOutside"), TEXT("/Game/../Secret/BP_X.BP_X_C")));
	// This class is certainly loaded, so only the form of its name can be the reason for the
	// refusal.
	ServerTransport->Send(1, Open(9003, TEXT("ByShortName"), TEXT("TestNetActor")));
	ClientWorld->Tick(0.1f);

	const ATestNetActor* const Spawned = FindActor<ATestNetActor>(ClientWorld, TEXT("FromScript"));
	ASSERT_NE(Spawned, nullptr);
	EXPECT_EQ(Spawned->GetClass()->GetPathName(), ScriptClass);
	// The level actors have 0 here, so 5 shows that the script class's defaults were used and not
	// the native ones.
	EXPECT_EQ(Spawned->LocalValue, 5) << "the script class's own defaults";
	EXPECT_EQ(FindActor<ATestNetActor>(ClientWorld, TEXT("FromOutside")), nullptr);
	EXPECT_EQ(FindActor<ATestNetActor>(ClientWorld, TEXT("ByShortName")), nullptr) << "classes travel by path";
}
