#pragma once

#include "CoreMinimal.h"
#include "ENetTransport.h"
#include "Engine/GameNetDriver.h"
#include "NetDriver.h"

/**
 * The game's network side over ENet: the net driver on an ENet transport. The engine loop gets it
 * through CreateGameNetDriver (installed when this module loads).
 */
class NET_API FENetGameNetDriver : public IGameNetDriver
{
public:
	virtual ~FENetGameNetDriver() override;

	// See IGameNetDriver.
	virtual bool Listen(UWorld* World, int32 Port, FString& OutError) override;
	virtual bool Connect(const FString& Host, int32 Port, double RetrySeconds, FString& OutError) override;
	virtual void TickConnect(float DeltaSeconds) override;
	virtual FString GetServerMapName() const override { return Driver.GetServerMapName(); }
	virtual bool Join(UWorld* World, FString& OutError) override;
	virtual FString GetServerLostReason() const override { return Driver.GetServerLostReason(); }
	virtual int32 GetPort() const override { return Transport ? Transport->GetPort() : 0; }
	virtual void Shutdown() override;

private:
	FNetDriver Driver;
	TSharedPtr<FENetTransport> Transport;
};
