/*
 * Runs Driver over one FENetTransport, as a server through Listen or as a client through Connect
 * and later Join. Loading the library registers a factory that makes these objects. A set
 * Transport means the network is started, so a second start is refused until Shutdown clears it.
 */
#include "ENetGameNetDriver.h"

#include "Engine/World.h"

namespace
{
	/** The engine loop finds its network side here as soon as this library is loaded. */
	const bool GInstalled = [] {
		SetGameNetDriverFactory([]() -> std::unique_ptr<IGameNetDriver> { return std::make_unique<FENetGameNetDriver>(); });
		return true;
	}();
}

FENetGameNetDriver::~FENetGameNetDriver()
{
	Shutdown();
}

bool FENetGameNetDriver::Listen(UWorld* World, int32 Port, FString& OutError)
{
	if (Transport)
	{
		OutError = TEXT("the network is already started");
		return false;
	}
	Transport = FENetTransport::Listen(Port, OutError);
	if (!Transport || !Driver.InitListen(World, Transport, NM_ListenServer, OutError))
	{
		// Cleared when either step fails, since a transport left here would make the next Listen
		// or Connect answer that the network is already started.
		Transport = nullptr;
		return false;
	}
	return true;
}

bool FENetGameNetDriver::Connect(const FString& Host, int32 Port, double RetrySeconds, FString& OutError)
{
	if (Transport)
	{
		OutError = TEXT("the network is already started");
		return false;
	}
	Transport = FENetTransport::Connect(Host, Port, RetrySeconds, OutError);
	if (!Transport || !Driver.InitPendingConnect(Transport, OutError))
	{
		Transport = nullptr;
		return false;
	}
	return true;
}

void FENetGameNetDriver::TickConnect(float DeltaSeconds)
{
	if (Driver.GetWorld() == nullptr)
	{
		Driver.TickDispatch(DeltaSeconds);
	}
}

bool FENetGameNetDriver::Join(UWorld* World, FString& OutError)
{
	return Driver.JoinWorld(World, OutError);
}

void FENetGameNetDriver::Shutdown()
{
	Driver.Shutdown();
	Transport = nullptr;
}
