/*
 * Hands a shaper's stamps to outside terrains and to the ground targets held by the world
 * registry, and takes them back again. The caller's Applied array carries the state between calls:
 * it tells the terrains which old edits to remove, then records the new stamps or is emptied.
 * Clients skip the terrains and reach only targets that opt in.
 */
#include "Ground/KestraneGroundTargets.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "Ground/KestraneShaper.h"
#include "OutsideTerrain/KestraneBrackenfold.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** Clients shape only the targets that ask for it and never touch outside terrains. */
	bool IsClient(const UWorld& World)
	{
		return World.GetNetMode() == NM_Client;
	}

	bool ShouldReceive(AActor* Target, bool bClient)
	{
		// Off clients the first test settles it, so the target is not asked.
		return !bClient || IKestraneGroundTarget::Execute_ShouldShapeKestraneGroundOnClients(Target);
	}
}

void FindGroundTargets(const UWorld* World, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	if (UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
	{
		Registry->GetGroundTargets(OutActors);
	}
}

int32 ApplyStampsToTargets(UWorld* World, AKestraneShaper* Shaper, const TArray<FKestraneGroundStamp>& Stamps, TArray<FKestraneGroundStamp>& Applied)
{
	if (!World)
	{
		return 0;
	}
	const bool bClient = IsClient(*World);
	TArray<AActor*> Terrains;
	if (!bClient)
	{
		FindBrackenfoldTerrains(World, Terrains);
	}
	TArray<AActor*> Targets;
	FindGroundTargets(World, Targets);

	int32 Written = 0;
	for (AActor* Terrain : Terrains)
	{
		// Old edits come off before new ones go on, and each terrain needs the previous list, so
		// Applied must stay unchanged until the loops end.
		RemoveBrackenfoldEdits(Terrain, Applied);
		Written += ApplyBrackenfoldStamps(Terrain, Stamps);
	}
	for (AActor* Target : Targets)
	{
		if (ShouldReceive(Target, bClient))
		{
			IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, Shaper, Stamps);
			// Counts stamps per target, whatever the target does with them: 30 stamps sent to two
			// targets add 60.
			Written += Stamps.Num();
		}
	}

	if (&Stamps != &Applied)
	{
		Applied = Stamps;
	}
	return Written;
}

void RemoveStampsFromTargets(UWorld* World, AKestraneShaper* Shaper, TArray<FKestraneGroundStamp>& Applied)
{
	if (!World)
	{
		return;
	}
	const bool bClient = IsClient(*World);
	if (!bClient)
	{
		TArray<AActor*> Terrains;
		FindBrackenfoldTerrains(World, Terrains);
		for (AActor* Terrain : Terrains)
		{
			RemoveBrackenfoldEdits(Terrain, Applied);
		}
	}
	TArray<AActor*> Targets;
	FindGroundTargets(World, Targets);
	for (AActor* Target : Targets)
	{
		if (ShouldReceive(Target, bClient))
		{
			IKestraneGroundTarget::Execute_RemoveKestraneStamps(Target, Shaper);
		}
	}
	Applied.Reset();
}
