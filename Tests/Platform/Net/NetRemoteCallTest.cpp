#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "NetTestFixture.h"
#include "TestNetGameMode.h"
#include "TestNetPawn.h"

#include <memory>

namespace
{
	/** The bytes of a remote call to Function on actor NetGUID, as a peer that makes up its own messages could send them. */
	struct FForgedCall
	{
		FForgedCall(uint32 NetGUID, const FString& Function)
		{
			const uint8 Type = 4;
			Append(&Type, 1);
			Append(&NetGUID, sizeof(NetGUID));
			AppendString(Function);
		}

		void Append(const void* Data, int32 Count) { Message.Append(static_cast<const uint8*>(Data), Count); }

		void AppendString(const FString& Value)
		{
			const int32 Length = Value.Len();
			Append(&Length, sizeof(Length));
			Append(*Value, Length * static_cast<int32>(sizeof(TCHAR)));
		}

		TArray<uint8> Message;
	};
}

// Players logging in through the net driver, possession on the owning client, and reliable
// remote calls both ways.
class NetRemoteCallTest : public FNetWorldsTest
{
protected:
	/** A second client, joined before play as the fixture's is. */
	struct FExtraClient
	{
		UWorld* World = nullptr;
		TSharedPtr<FInMemoryNetTransport> Transport;
		std::unique_ptr<FNetDriver> Driver;
	};

	void SetUp() override
	{
		FNetWorldsTest::SetUp();
		GameModeClass = ATestNetGameMode::StaticClass();
	}

	void TearDown() override
	{
		if (Second.Driver)
		{
			Second.Driver->Shutdown();
			Second.Transport = nullptr;
			Second.World->DestroyWorld(false);
		}
		FNetWorldsTest::TearDown();
	}

	/** Starts with a second client too; Tick runs all three worlds. */
	void StartWithTwoClients()
	{
		Second.World = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("SecondClientWorld")));
		FString Error;
		ASSERT_TRUE(FMapLoader::LoadMap(Second.World, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
		Start();
		Second.Transport = ServerTransport->ConnectClient();
		Second.Driver = std::make_unique<FNetDriver>();
		ASSERT_TRUE(Second.Driver->InitConnect(Second.World, Second.Transport, Error)) << ToUtf8(Error);
		Second.World->BeginPlay();
	}

	void Tick(int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			TickBoth();
			if (Second.World)
			{
				Second.World->Tick(1.0f / 60.0f);
			}
		}
	}

	/** The pawn that the player controller of World possesses (a client has only its own controller). */
	static ATestNetPawn* PawnOf(APlayerController* Controller) { return Controller ? Cast<ATestNetPawn>(Controller->GetPawn()) : nullptr; }

	/** The server's controller whose pawn is named PawnName. */
	APlayerController* ServerControllerOf(const FString& PawnName) const
	{
		for (TActorIterator<APlayerController> It(ServerWorld); It; ++It)
		{
			if (It->GetPawn() && It->GetPawn()->GetName() == PawnName)
			{
				return *It;
			}
		}
		return nullptr;
	}

	/**
	 * Sends, from Transport, a call of ServerNote("forged", 1) for every actor id up to 16, as a
	 * client that makes up its own messages could: the bytes a remote call takes.
	 */
	static void SendForgedServerNotes(FInMemoryNetTransport& Transport)
	{
		for (uint32 NetGUID = 1; NetGUID <= 16; ++NetGUID)
		{
			FForgedCall Call(NetGUID, TEXT("ServerNote"));
			Call.AppendString(TEXT("forged"));
			const int32 Value = 1;
			Call.Append(&Value, sizeof(Value));
			Transport.Send(INetTransport::ServerPeer, Call.Message);
		}
	}

	/** The first client's player as each world has it: its controller and pawn there and on the server, its pawn's copy on the second client. */
	void FindFirstPlayer()
	{
		FirstClientController = ClientWorld->GetFirstLocalPlayerController();
		FirstClientPawn = PawnOf(FirstClientController);
		ASSERT_NE(FirstClientPawn, nullptr);
		FirstServerController = ServerControllerOf(FirstClientPawn->GetName());
		FirstServerPawn = PawnOf(FirstServerController);
		ASSERT_NE(FirstServerPawn, nullptr);
		if (Second.World)
		{
			FirstOnSecond = FindActor<ATestNetPawn>(Second.World, *FirstClientPawn->GetName());
			ASSERT_NE(FirstOnSecond, nullptr);
		}
	}

	FExtraClient Second;
	APlayerController* FirstClientController = nullptr;
	APlayerController* FirstServerController = nullptr;
	ATestNetPawn* FirstClientPawn = nullptr;
	ATestNetPawn* FirstServerPawn = nullptr;
	ATestNetPawn* FirstOnSecond = nullptr;
};

TEST_F(NetRemoteCallTest, ClientLogsInAndPossessesItsPawnOnlyThere)
{
	StartWithTwoClients();
	Tick(2);

	EXPECT_EQ(CountActors<APlayerController>(ServerWorld), 2);
	for (TActorIterator<APlayerController> It(ServerWorld); It; ++It)
	{
		EXPECT_FALSE(It->IsLocalController());
		ASSERT_NE(PawnOf(*It), nullptr);
		EXPECT_EQ(PawnOf(*It)->GetOwner(), *It);
	}
	for (UWorld* World : {ClientWorld, Second.World})
	{
		// Each client has its own controller only, and a copy of both pawns.
		EXPECT_EQ(CountActors<APlayerController>(World), 1);
		EXPECT_EQ(CountActors<ATestNetPawn>(World), 2);
		APlayerController* Controller = World->GetFirstLocalPlayerController();
		ASSERT_NE(Controller, nullptr);
		ATestNetPawn* Pawn = PawnOf(Controller);
		ASSERT_NE(Pawn, nullptr);
		EXPECT_EQ(Controller->GetLocalRole(), ROLE_AutonomousProxy);
		EXPECT_EQ(Pawn->GetLocalRole(), ROLE_AutonomousProxy);
		EXPECT_EQ(Pawn->GetController(), Controller);
		EXPECT_TRUE(Pawn->IsLocallyControlled());
		EXPECT_NE(Pawn->InputComponent, nullptr);
		EXPECT_EQ(Controller->GetViewTarget(), Pawn);
		for (TActorIterator<ATestNetPawn> It(World); It; ++It)
		{
			if (*It != Pawn)
			{
				EXPECT_EQ(It->GetLocalRole(), ROLE_SimulatedProxy);
				EXPECT_EQ(It->GetController(), nullptr);
			}
		}
	}

	// Leaving takes the player's controller and pawn away on the server and so on the other client.
	ClientDriver.Shutdown();
	ClientTransport = nullptr;
	Tick(2);
	EXPECT_EQ(CountActors<APlayerController>(ServerWorld), 1);
	EXPECT_EQ(CountActors<ATestNetPawn>(ServerWorld), 1);
	EXPECT_EQ(CountActors<ATestNetPawn>(Second.World), 1);
}

TEST_F(NetRemoteCallTest, ServerCallsRunOnTheServerCopyInOrderAfterValidation)
{
	Start();
	TickBoth(2);
	ASSERT_NO_FATAL_FAILURE(FindFirstPlayer());

	FirstClientPawn->ServerNote(TEXT("first"), 1);
	FirstClientPawn->ServerNote(TEXT("refused"), -1);
	FirstClientPawn->ServerNote(TEXT("second"), 2);
	EXPECT_TRUE(FirstClientPawn->Calls.IsEmpty());
	// The client sends at the end of its frame; the server runs the calls in its next one.
	TickBoth(2);
	const TArray<FString> Expected = {TEXT("Server first 1"), TEXT("Server second 2")};
	EXPECT_EQ(FirstServerPawn->Calls, Expected);
	EXPECT_TRUE(FirstClientPawn->Calls.IsEmpty());
}

TEST_F(NetRemoteCallTest, CallsWhereTheyAreLocalRunAtOnce)
{
	Start();
	FString Error;
	APlayerController* Host = ServerWorld->SpawnPlayActor(FString(), Error);
	ASSERT_NE(Host, nullptr) << ToUtf8(Error);
	TickBoth(2);
	ATestNetPawn* HostPawn = PawnOf(Host);
	ASSERT_NE(HostPawn, nullptr);

	// The listen server's own player: both kinds run here and now.
	HostPawn->ServerNote(TEXT("host"), 3);
	HostPawn->ClientNote(4);
	const TArray<FString> Expected = {TEXT("Server host 3"), TEXT("Client 4")};
	EXPECT_EQ(HostPawn->Calls, Expected);

	// A client function called on a client runs there.
	ASSERT_NO_FATAL_FAILURE(FindFirstPlayer());
	FirstClientPawn->ClientNote(5);
	EXPECT_EQ(FirstClientPawn->Calls, TArray<FString>{TEXT("Client 5")});
}

TEST_F(NetRemoteCallTest, ServerCallsForAnotherPlayersActorAreDropped)
{
	StartWithTwoClients();
	Tick(2);
	ASSERT_NO_FATAL_FAILURE(FindFirstPlayer());
	ATestNetPawn* SecondServerPawn = PawnOf(ServerControllerOf(PawnOf(Second.World->GetFirstLocalPlayerController())->GetName()));
	ASSERT_NE(SecondServerPawn, nullptr);

	// The second client's copy of the first player's pawn is not its own: nothing is sent.
	FirstOnSecond->ServerNote(TEXT("not mine"), 1);
	Tick(2);
	EXPECT_TRUE(FirstServerPawn->Calls.IsEmpty());
	// Made-up calls from the second client for every actor: the server runs only the one for the
	// second player's own pawn; the same bytes from the first client reach the first pawn.
	SendForgedServerNotes(*Second.Transport);
	Tick();
	EXPECT_TRUE(FirstServerPawn->Calls.IsEmpty());
	EXPECT_EQ(SecondServerPawn->Calls, TArray<FString>{TEXT("Server forged 1")});
	SendForgedServerNotes(*ClientTransport);
	Tick();
	EXPECT_EQ(FirstServerPawn->Calls, TArray<FString>{TEXT("Server forged 1")});
}

TEST_F(NetRemoteCallTest, ClientCallsReachTheOwningClientOnly)
{
	StartWithTwoClients();
	Tick(2);
	ASSERT_NO_FATAL_FAILURE(FindFirstPlayer());

	FirstServerPawn->ClientNote(6);
	FirstServerController->ClientSetRotation(FRotator(-6.0f, 45.0f, 0.0f));
	EXPECT_TRUE(FirstServerPawn->Calls.IsEmpty());
	Tick();
	EXPECT_EQ(FirstClientPawn->Calls, TArray<FString>{TEXT("Client 6")});
	EXPECT_TRUE(FirstOnSecond->Calls.IsEmpty());
	EXPECT_TRUE(FirstServerPawn->Calls.IsEmpty());
	EXPECT_NEAR(FirstClientController->GetControlRotation().Pitch, -6.0f, 1e-4f);
	EXPECT_NEAR(FirstClientController->GetControlRotation().Yaw, 45.0f, 1e-4f);
	EXPECT_NEAR(FirstServerController->GetControlRotation().Yaw, 0.0f, 1e-4f);
}

TEST_F(NetRemoteCallTest, AHUDClassReachesTheOwningClientAndOnlyAHUDClassIsTaken)
{
	Start();
	Tick(2);
	ASSERT_NO_FATAL_FAILURE(FindFirstPlayer());
	EXPECT_EQ(FirstClientController->GetHUD(), nullptr) << "the test game mode has no HUD class";

	FirstServerController->ClientSetHUD(AHUD::StaticClass());
	Tick();
	ASSERT_NE(FirstClientController->GetHUD(), nullptr);
	EXPECT_EQ(FirstClientController->GetHUD()->GetClass(), AHUD::StaticClass());
	EXPECT_EQ(FirstClientController->GetHUD()->GetOwningPlayerController(), FirstClientController);
	EXPECT_EQ(FirstServerController->GetHUD(), nullptr) << "made on the client only";

	// A server that names a class the client lacks, or one that is no HUD, changes nothing there.
	AHUD* Before = FirstClientController->GetHUD();
	for (const TCHAR* Path : {TEXT("/Script/Engine.NoSuchHUD"), TEXT("/Script/Engine.PlayerController")})
	{
		for (uint32 NetGUID = 1; NetGUID <= 16; ++NetGUID)
		{
			FForgedCall Call(NetGUID, TEXT("ClientSetHUD"));
			Call.AppendString(Path);
			ServerTransport->Send(1, Call.Message);
		}
		Tick();
		EXPECT_EQ(FirstClientController->GetHUD(), Before) << TCHAR_TO_UTF8(Path);
	}

	// Null takes the HUD away.
	FirstServerController->ClientSetHUD(nullptr);
	Tick();
	EXPECT_EQ(FirstClientController->GetHUD(), nullptr);
}
