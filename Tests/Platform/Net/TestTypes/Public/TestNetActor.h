#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "TestNetRoute.h"
#include "TestNetActor.generated.h"

/**
 * A replicated actor that records, in Events, each notify and each next-tick rebuild the notify
 * asks for (coalesced like a network's rebuild), with the values it saw at that moment.
 */
UCLASS()
class ATestNetActor : public AActor
{
	GENERATED_BODY()

public:
	ATestNetActor();

	UPROPERTY(ReplicatedUsing = OnRep_Routes)
	TArray<FTestNetRoute> Routes;

	UPROPERTY(ReplicatedUsing = OnRep_Routes)
	TArray<FVector> Nodes;

	UPROPERTY(EditAnywhere, Replicated)
	int32 Count = 0;

	UPROPERTY(Replicated)
	float Speed = 0.0f;

	UPROPERTY(Replicated)
	FString Label;

	/** Marked, but not registered in GetLifetimeReplicatedProps: never sent. */
	UPROPERTY(Replicated)
	int32 Unregistered = 0;

	UPROPERTY(EditAnywhere)
	int32 LocalValue = 0;

	/** "OnRep Routes=<n> Nodes=<n> Count=<n>", "Rebuild Routes=<n>", "BeginPlay Authority=<0|1> Count=<n>". */
	TArray<FString> Events;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;

protected:
	UFUNCTION()
	void OnRep_Routes();

private:
	void Rebuild();

	bool bRebuildQueued = false;
};
