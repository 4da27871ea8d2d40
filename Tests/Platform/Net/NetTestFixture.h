#pragma once

// A server world and a client world in one process, joined by the in-memory transport. Both
// load the same map (Data/Content/Maps/NetTestMap.json) unless a test says otherwise; the client
// connects before play begins, as a client does, and has joined (told the server that it plays
// the server's map) one frame of both later.

#include "CoreMinimal.h"
#include "Content/MapLoader.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "InMemoryNetTransport.h"
#include "Misc/Paths.h"
#include "NetDriver.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <cstring>

inline FString NetTestDataDir()
{
	return FPaths::GetPath(FString(__FILE__)) + TEXT("/Data/");
}

/** The actor of that name and class in World's active levels, or null. */
template <class T>
T* FindNetTestActor(UWorld* World, const TCHAR* Name)
{
	for (TActorIterator<T> It(World); It; ++It)
	{
		if (It->GetName() == Name)
		{
			return *It;
		}
	}
	return nullptr;
}

template <class T>
int32 CountNetTestActors(UWorld* World)
{
	int32 Count = 0;
	for (TActorIterator<T> It(World); It; ++It)
	{
		++Count;
	}
	return Count;
}

class FNetWorldsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FPaths::SetProjectDir(NetTestDataDir());
		ServerWorld = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("ServerWorld")));
		ClientWorld = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("ClientWorld")));
	}

	void TearDown() override
	{
		ServerDriver.Shutdown();
		ClientDriver.Shutdown();
		ClientTransport = nullptr;
		ServerTransport = nullptr;
		ServerWorld->DestroyWorld(false);
		ClientWorld->DestroyWorld(false);
		CollectGarbage();
		FPaths::SetProjectDir(FString());
	}

	/** Loads the map into both worlds, starts both drivers, begins play on both; one frame later the client has joined. */
	void Start(ENetMode ServerMode = NM_ListenServer, bool bLoadMap = true)
	{
		FString Error;
		if (bLoadMap)
		{
			ASSERT_TRUE(FMapLoader::LoadMap(ServerWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
			ASSERT_TRUE(FMapLoader::LoadMap(ClientWorld, TEXT("/Game/Maps/NetTestMap"), Error)) << ToUtf8(Error);
		}
		if (GameModeClass)
		{
			ASSERT_TRUE(ServerWorld->SetGameMode(GameModeClass, FString(), Error)) << ToUtf8(Error);
		}
		ServerTransport = FInMemoryNetTransport::CreateServer();
		ClientTransport = ServerTransport->ConnectClient();
		ASSERT_TRUE(ServerDriver.InitListen(ServerWorld, ServerTransport, ServerMode, Error)) << ToUtf8(Error);
		ASSERT_TRUE(ClientDriver.InitConnect(ClientWorld, ClientTransport, Error)) << ToUtf8(Error);
		ServerWorld->BeginPlay();
		ClientWorld->BeginPlay();
		TickBoth();
	}

	/** One frame of the server, then one of the client (which receives what the server sent). */
	void TickBoth(int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			ServerWorld->Tick(1.0f / 60.0f);
			ClientWorld->Tick(1.0f / 60.0f);
		}
	}

	template <class T>
	static T* FindActor(UWorld* World, const TCHAR* Name)
	{
		return FindNetTestActor<T>(World, Name);
	}

	template <class T>
	static int32 CountActors(UWorld* World)
	{
		return CountNetTestActors<T>(World);
	}

	static bool SameBits(const void* A, const void* B, size_t Bytes) { return std::memcmp(A, B, Bytes) == 0; }

	/** When set, Start gives the server world this game mode, so each client logs in as a player. */
	UClass* GameModeClass = nullptr;
	UWorld* ServerWorld = nullptr;
	UWorld* ClientWorld = nullptr;
	TSharedPtr<FInMemoryNetTransport> ServerTransport;
	TSharedPtr<FInMemoryNetTransport> ClientTransport;
	FNetDriver ServerDriver;
	FNetDriver ClientDriver;
};
