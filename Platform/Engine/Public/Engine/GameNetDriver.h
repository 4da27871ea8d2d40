#pragma once

// The network side of a game process as the engine loop drives it: a listen server serving its
// world, or a client joining a server's. The Net module provides it as it loads.

#include "CoreMinimal.h"

#include <memory>

class UWorld;

class IGameNetDriver
{
public:
	virtual ~IGameNetDriver() = default;

	/** Serves World (its map loaded, play not begun) to clients on Port of every address; false with OutError. */
	virtual bool Listen(UWorld* World, int32 Port, FString& OutError) = 0;

	/** Starts joining the server at Host:Port, trying for RetrySeconds; false with OutError for an address that cannot be used. */
	virtual bool Connect(const FString& Host, int32 Port, double RetrySeconds, FString& OutError) = 0;

	/** Client, while it has no world: takes in what arrived (once a frame). */
	virtual void TickConnect(float DeltaSeconds) = 0;

	/** Client: the short name of the map the server plays, once it has said; empty before. */
	virtual FString GetServerMapName() const = 0;

	/** Client: joins World, into which the server's map was loaded, before play begins; false with OutError. */
	virtual bool Join(UWorld* World, FString& OutError) = 0;

	/** Client: why the link to the server is gone or could not be made; empty while it is up or being made. */
	virtual FString GetServerLostReason() const = 0;

	/** Server: the port listened on. */
	virtual int32 GetPort() const = 0;

	/** Detaches from the world and closes the links (the other side is told). */
	virtual void Shutdown() = 0;
};

using FGameNetDriverFactory = std::unique_ptr<IGameNetDriver> (*)();

/** For the Net module as it loads. */
ENGINE_API void SetGameNetDriverFactory(FGameNetDriverFactory Factory);

/** A new network side; null in a program without the Net module. */
ENGINE_API std::unique_ptr<IGameNetDriver> CreateGameNetDriver();
