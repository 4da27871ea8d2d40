/*
 * Records notifies, play start and rebuilds as text in Events, so a test can compare their order
 * and the values seen.
 */
#include "TestNetActor.h"

#include "Engine/World.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

ATestNetActor::ATestNetActor()
{
	bReplicates = true;
	bAlwaysRelevant = true;
}

void ATestNetActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ATestNetActor, Routes);
	DOREPLIFETIME(ATestNetActor, Nodes);
	DOREPLIFETIME(ATestNetActor, Count);
	DOREPLIFETIME(ATestNetActor, Speed);
	DOREPLIFETIME(ATestNetActor, Label);
}

void ATestNetActor::BeginPlay()
{
	Super::BeginPlay();
	Events.Add(FString::Printf(TEXT("BeginPlay Authority=%d Count=%d"), HasAuthority() ? 1 : 0, Count));
}

void ATestNetActor::OnRep_Routes()
{
	Events.Add(FString::Printf(TEXT("OnRep Routes=%d Nodes=%d Count=%d"), Routes.Num(), Nodes.Num(), Count));
	// Routes and Nodes share this notify, so one update may call it twice; the flag lets only the
	// first queue a Rebuild.
	if (!bRebuildQueued && GetWorld())
	{
		bRebuildQueued = true;
		GetWorld()->GetTimerManager().SetTimerForNextTick(this, &ATestNetActor::Rebuild);
	}
}

void ATestNetActor::Rebuild()
{
	// Cleared first, so a later notify can queue the next rebuild.
	bRebuildQueued = false;
	Events.Add(FString::Printf(TEXT("Rebuild Routes=%d"), Routes.Num()));
}
