/*
 * Turns a seed and the area's settings into a plan of roads and nodes, then spawns junction and
 * road actors from that plan. Planning and building are separate steps: the server or the editor
 * plans and builds, while a client receives the plan by replication and only builds. PlannedRoads
 * and PlannedNodes are the state both steps share, and roads refer to nodes by index, so the two
 * arrays must come from the same plan. Building starts by destroying the earlier actors, then
 * spawns junctions before roads, because each road is handed its end junctions before it finishes
 * spawning.
 */
#include "Networks/KestraneNetwork.h"

#include "Common/KestraneChecksum.h"
#include "Components/BoxComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Ground/KestraneGroundQuery.h"
#include "HAL/PlatformTime.h"
#include "Junctions/KestraneJunction.h"
#include "Net/UnrealNetwork.h"
#include "Networks/KestraneNetworkPlanner.h"
#include "Road/KestraneRoad.h"
#include "TimerManager.h"

#include <limits>

namespace
{
	// Half sizes, as box extents are: the default area is 800 m by 800 m and 40 m high.
	const FVector DefaultAreaExtent(40000.0f, 40000.0f, 2000.0f);

	/** Seeds RandomizeSeed tries before it settles for the best so far. */
	constexpr int32 MaxRandomSeedTries = 12;
	/** Random seeds run from 1 to this. */
	constexpr int32 MaxRandomSeed = 999999;

	// A bare world's junction stands on the highest of 49 ground samples: its centre, then rings
	// at a third, two thirds and all of the radius, 16 points each.
	constexpr float JunctionSampleRadius = 1400.0f;
	constexpr float RoundaboutSampleRadius = 2600.0f;
	constexpr int32 SampleRings = 3;
	constexpr int32 SamplesPerRing = 16;
	constexpr float SampleRingStep = 0.33333334f;
	// Sixteen of these steps make a full turn in radians (16 x 0.3926991 = 6.2831856), so this
	// must change together with SamplesPerRing.
	constexpr float SampleAngleStep = 0.3926991f;
	/** Raise above the highest sample, cm: the surface clears the ground it covers. */
	constexpr float JunctionLift = 8.0f;
	/** Added to the sampled height range for the skirt, cm. */
	constexpr float JunctionSkirtMargin = 80.0f;

	// A bare world's roads follow the ground this far up, smoothed over this length, and never dip below it (cm).
	constexpr float BareRoadHeightOffset = 8.0f;
	constexpr float BareRoadHeightSmoothing = 600.0f;

	/** The next seed of RandomizeSeed's private stream, 1 to MaxRandomSeed. */
	int32 DrawRandomSeed(const FRandomStream& Stream)
	{
		// The fraction stays below 1, so the cast yields 0 to 999998 and the added 1 keeps zero
		// out of the range.
		return static_cast<int32>(Stream.GetFraction() * static_cast<float>(MaxRandomSeed)) + 1;
	}
}

AKestraneNetwork::AKestraneNetwork()
{
	PrimaryActorTick.bCanEverTick = false;
	bReplicates = true;
	// The plan reaches clients through this actor, so it has to be relevant to them however far
	// away they are.
	bAlwaysRelevant = true;

	Area = CreateDefaultSubobject<UBoxComponent>(TEXT("Area"));
	SetRootComponent(Area);
	Area->SetBoxExtent(DefaultAreaExtent, false);
	Area->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Area->SetHiddenInGame(true);
}

FKestranePlanSettings AKestraneNetwork::GetPlanSettings() const
{
	FKestranePlanSettings Settings;
	Settings.AreaTransform = Area ? Area->GetComponentTransform() : GetActorTransform();
	// The extent is taken unscaled because AreaTransform already carries the box's scale; a scaled
	// extent would bring it in twice.
	Settings.AreaExtent = Area ? Area->GetUnscaledBoxExtent() : DefaultAreaExtent;
	Settings.Seed = Seed;
	Settings.Points = Points;
	Settings.NodeCount = NodeCount;
	Settings.MinNodeSpacing = MinNodeSpacing;
	Settings.ExtraLinks = ExtraLinks;
	Settings.TownCount = TownCount;
	Settings.bHasTownProfile = TownProfile != nullptr;
	Settings.TownRadius = TownRadius;
	Settings.TownSideStreets = TownSideStreets;
	Settings.bBuildJunctions = bBuildJunctions;
	Settings.bRoundabouts = bRoundabouts;
	Settings.CellSize = CellSize;
	Settings.MaxGradePercent = MaxGradePercent;
	Settings.SlopePenalty = SlopePenalty;
	Settings.TurnPenalty = TurnPenalty;
	Settings.bAvoidWater = bAvoidWater;
	Settings.bOverrideWaterLevel = bOverrideWaterLevel;
	Settings.WaterLevel = WaterLevel;
	Settings.HeightSmoothing = HeightSmoothing;
	return Settings;
}

void AKestraneNetwork::Plan(TArray<FKestranePlannedRoad>& OutRoads, TArray<FKestranePlannedNode>& OutNodes) const
{
	FKestraneNetworkPlanner(GetWorld(), GetPlanSettings()).Plan(OutRoads, OutNodes);
}

void AKestraneNetwork::Generate()
{
	UWorld* const World = GetWorld();
	// Clients in a game stop here and wait for the replicated plan. Editor worlds are not game
	// worlds, so they pass without the authority test.
	if (!World || (World->IsGameWorld() && !HasAuthority()))
	{
		return;
	}
	Plan(PlannedRoads, PlannedNodes);
	BuildFromPlan();
}

void AKestraneNetwork::GenerateFromSeed(int32 NewSeed)
{
	PreviousSeed = Seed;
	Seed = NewSeed;
	Generate();
}

// Plans with up to MaxRandomSeedTries new seeds and stops at the first with at least
// MinRoadsForRandomSeed roads; otherwise the seed with the most roads wins. With a minimum of 8
// and plans of 5 and then 9 roads, the second seed is taken and no third is tried.
void AKestraneNetwork::RandomizeSeed()
{
	const int32 CurrentSeed = Seed;
	// Seeded from the clock's low 32 bits: each press gives other seeds.
	const FRandomStream Stream(static_cast<int32>(static_cast<uint32>(FPlatformTime::Cycles64())));
	// Starts below zero so that even a plan without roads counts as the best so far.
	int32 BestCount = -1;
	int32 BestSeed = CurrentSeed;
	for (int32 Try = 0; Try < MaxRandomSeedTries && BestCount < MinRoadsForRandomSeed; ++Try)
	{
		int32 Candidate = DrawRandomSeed(Stream);
		// Drawn again on a match, so a candidate never repeats the seed the network already has.
		while (Candidate == CurrentSeed)
		{
			Candidate = DrawRandomSeed(Stream);
		}
		// Plan reads the seed from the member through GetPlanSettings, so it must be set before
		// each try.
		Seed = Candidate;
		Plan(PlannedRoads, PlannedNodes);
		// Strictly greater, so of two seeds with equally many roads the earlier one stays.
		if (PlannedRoads.Num() > BestCount)
		{
			BestCount = PlannedRoads.Num();
			BestSeed = Candidate;
		}
	}
	// The planned arrays hold the last try, not necessarily the best one, so the best seed is
	// planned again before building.
	if (BestSeed != Seed)
	{
		Seed = BestSeed;
		Plan(PlannedRoads, PlannedNodes);
	}
	// Set only now, from the copy taken at the start, because the tries have overwritten Seed.
	PreviousSeed = CurrentSeed;
	BuildFromPlan();
}

void AKestraneNetwork::ClearNetwork()
{
	for (AKestraneRoad* Road : Roads)
	{
		// Entries can be null or already on their way out, for instance while the world is being
		// torn down.
		if (Road && !Road->IsActorBeingDestroyed())
		{
			Road->Destroy();
		}
	}
	for (AKestraneJunction* Junction : Junctions)
	{
		if (Junction && !Junction->IsActorBeingDestroyed())
		{
			Junction->Destroy();
		}
	}
	Roads.Reset();
	Junctions.Reset();
	bGenerated = false;
}

void AKestraneNetwork::BuildFromPlan()
{
	UWorld* const World = GetWorld();
	if (!World)
	{
		return;
	}
	ClearNetwork();
	for (const FKestranePlannedRoad& Planned : PlannedRoads)
	{
		// One road that names a node past the end rejects the whole plan, leaving the network
		// cleared and bGenerated false. Negative indices pass: JunctionOf gives such an end no
		// junction.
		if (Planned.StartNode >= PlannedNodes.Num() || Planned.EndNode >= PlannedNodes.Num())
		{
			return;
		}
	}

	const bool bBareWorld = World->IsGameWorld() && !HasGround(World);
	const bool bApplyStamps = World->IsGameWorld() && bShapeGroundAtRuntime;
	TArray<AKestraneJunction*> NodeJunctions;
	SpawnJunctions(bBareWorld, bApplyStamps, NodeJunctions);
	SpawnRoads(bBareWorld, bApplyStamps, NodeJunctions);

	// Every road is spawned before any is finished, so each road's construction (which rebuilds
	// its end junctions) sees all the arms of those junctions.
	for (AKestraneRoad* Road : Roads)
	{
		// The root's current transform is passed back in, so finishing does not shift the road or
		// the spline points set on it.
		Road->FinishSpawning(Road->GetRootComponent()->GetComponentTransform());
	}
	for (AKestraneJunction* Junction : Junctions)
	{
		// The junctions finished spawning before any road existed, so they are rebuilt now that
		// their arms are in place. Ground targets come after that, from the final shape.
		Junction->Rebuild();
		if (Junction->bApplyStampsOnBeginPlay)
		{
			Junction->ApplyGroundTargets();
		}
	}

	bGenerated = true;
	OnGenerated.Broadcast(this);
}

void AKestraneNetwork::SpawnJunctions(bool bBareWorld, bool bApplyStamps, TArray<AKestraneJunction*>& OutNodeJunctions)
{
	UWorld* const World = GetWorld();
	// One entry per planned node, so a road's node index can be used directly; nodes without a
	// junction, or whose spawn failed, stay null.
	OutNodeJunctions.Init(nullptr, PlannedNodes.Num());
	for (int32 NodeIndex = 0; NodeIndex < PlannedNodes.Num(); ++NodeIndex)
	{
		const FKestranePlannedNode& Node = PlannedNodes[NodeIndex];
		if (Node.Kind == 0)
		{
			continue;
		}
		FVector Location;
		float SkirtDepth = 0.0f;
		PlaceJunction(Node, bBareWorld, Location, SkirtDepth);

		const FTransform Transform(Location);
		AKestraneJunction* const Junction = World->SpawnActorDeferred<AKestraneJunction>(AKestraneJunction::StaticClass(), Transform, this);
		if (!Junction)
		{
			continue;
		}
		Junction->bRoundabout = Node.Kind == 2;
		Junction->MinSkirtDepth = SkirtDepth;
		Junction->bApplyStampsOnBeginPlay = bApplyStamps;
		// Finished at once, unlike the roads, since roads need a junction to point at; the values
		// above must be set before this call.
		Junction->FinishSpawning(Transform);
		OutNodeJunctions[NodeIndex] = Junction;
		Junctions.Add(Junction);
	}
}

// Takes the planned location as it is unless the world is bare, where the height and skirt come
// from ground samples. If samples run from 100 to 340, the junction stands at 348 and its skirt
// reaches 320 down (240 of range plus 80), past the lowest sample.
void AKestraneNetwork::PlaceJunction(const FKestranePlannedNode& Node, bool bBareWorld, FVector& OutLocation, float& OutSkirtDepth) const
{
	OutLocation = Node.Location;
	OutSkirtDepth = 0.0f;
	if (!bBareWorld)
	{
		return;
	}
	const float Radius = Node.Kind == 2 ? RoundaboutSampleRadius : JunctionSampleRadius;
	TArray<FVector2D> SamplePoints;
	SamplePoints.Reserve(1 + SampleRings * SamplesPerRing);
	SamplePoints.Add(FVector2D(Node.Location.X, Node.Location.Y));
	for (int32 Ring = 1; Ring <= SampleRings; ++Ring)
	{
		// For a plain junction the rings lie at about 467, 933 and 1400 cm.
		const float RingRadius = Radius * (SampleRingStep * static_cast<float>(Ring));
		for (int32 Step = 0; Step < SamplesPerRing; ++Step)
		{
			const float Angle = static_cast<float>(Step) * SampleAngleStep;
			SamplePoints.Add(FVector2D(Node.Location.X + RingRadius * FMath::Cos(Angle), Node.Location.Y + RingRadius * FMath::Sin(Angle)));
		}
	}
	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(GetWorld(), SamplePoints, Heights, Found);

	float Highest = std::numeric_limits<float>::lowest();
	float Lowest = std::numeric_limits<float>::max();
	bool bAnyFound = false;
	for (int32 Index = 0; Index < Found.Num(); ++Index)
	{
		if (Found[Index])
		{
			bAnyFound = true;
			Highest = FMath::Max(Highest, Heights[Index]);
			Lowest = FMath::Min(Lowest, Heights[Index]);
		}
	}
	// With no ground under any sample, the planned height and a zero skirt depth remain.
	if (bAnyFound)
	{
		OutLocation.Z = Highest + JunctionLift;
		OutSkirtDepth = Highest - Lowest + JunctionSkirtMargin;
	}
}

void AKestraneNetwork::SpawnRoads(bool bBareWorld, bool bApplyStamps, const TArray<AKestraneJunction*>& NodeJunctions)
{
	UWorld* const World = GetWorld();
	const auto JunctionOf = [&NodeJunctions](int32 NodeIndex) -> AKestraneJunction*
	{
		return NodeJunctions.IsValidIndex(NodeIndex) ? NodeJunctions[NodeIndex] : nullptr;
	};
	for (int32 RoadIndex = 0; RoadIndex < PlannedRoads.Num(); ++RoadIndex)
	{
		const FKestranePlannedRoad& Planned = PlannedRoads[RoadIndex];
		if (Planned.Points.Num() < 2)
		{
			continue;
		}
		AKestraneRoad* const Road = World->SpawnActorDeferred<AKestraneRoad>(AKestraneRoad::StaticClass(), FTransform(Planned.Points[0]), this);
		if (!Road || !Road->Spline)
		{
			continue;
		}
		Road->Profile = GetRoadProfile(Planned.ProfileIndex);
		if (bBareWorld)
		{
			Road->HeightOffset = BareRoadHeightOffset;
			Road->bOverrideHeightSmoothing = true;
			Road->HeightSmoothing = BareRoadHeightSmoothing;
			Road->bStayAboveGround = true;
			Road->HeightMode = EKestraneHeightMode::FollowGround;
		}
		else
		{
			Road->HeightMode = EKestraneHeightMode::Spline;
		}
		// Uses the index in the plan, not in Roads, so a skipped road does not change the seeds of
		// those after it.
		Road->Seed = GetRoadSeed(Seed, RoadIndex);
		Road->bApplyStampsOnBeginPlay = bApplyStamps;
		Road->StartJunction = JunctionOf(Planned.StartNode);
		Road->EndJunction = JunctionOf(Planned.EndNode);
		// The points and the loop flag are both set without an update, so the spline is recomputed
		// just once, by UpdateSpline below.
		Road->Spline->SetSplinePoints(Planned.Points, ESplineCoordinateSpace::World, false);
		Road->Spline->SetClosedLoop(Planned.bClosedLoop, false);
		Road->Spline->UpdateSpline();
		Roads.Add(Road);
	}
}

// Index 2 picks the town profile, 1 the secondary and any other value the main one. An unset
// choice falls back to MainProfile, so the result is null only when that is unset too.
UKestraneProfile* AKestraneNetwork::GetRoadProfile(uint8 ProfileIndex) const
{
	UKestraneProfile* Chosen = MainProfile;
	if (ProfileIndex == 2)
	{
		Chosen = TownProfile;
	}
	else if (ProfileIndex == 1)
	{
		Chosen = SecondaryProfile;
	}
	return Chosen ? Chosen : MainProfile;
}

// Depends on nothing but the two arguments, so server and clients give a road the same seed. The
// arithmetic is unsigned because it is meant to wrap around; with both arguments 0 the value mixed
// is 0x89EC3CEE. Changing a constant changes the seeds of existing networks.
int32 AKestraneNetwork::GetRoadSeed(int32 NetworkSeed, int32 RoadIndex)
{
	const uint32 Combined = (0xC1CF3FC3u + static_cast<uint32>(RoadIndex) * 0x85EBCA77u) ^ (static_cast<uint32>(NetworkSeed) * 0x9E3779B1u) ^ 0x4823032Du;
	return static_cast<int32>(KestraneMixSeed(Combined));
}

// Gives the planned locations; the lift that PlaceJunction adds in a bare world is not included.
TArray<FVector> AKestraneNetwork::GetTownLocations() const
{
	TArray<FVector> Towns;
	for (const FKestranePlannedNode& Node : PlannedNodes)
	{
		if (Node.bTown)
		{
			Towns.Add(Node.Location);
		}
	}
	return Towns;
}

void AKestraneNetwork::BeginPlay()
{
	Super::BeginPlay();
	if (bGenerateOnBeginPlay && HasAuthority())
	{
		Generate();
	}
}

void AKestraneNetwork::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	const UWorld* const World = GetWorld();
	// Limited to game worlds and to networks that generate on begin play, so roads built
	// beforehand in the editor are left alone.
	if (World && World->IsGameWorld() && bGenerateOnBeginPlay)
	{
		ClearNetwork();
	}
	Super::EndPlay(EndPlayReason);
}

void AKestraneNetwork::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// Clients need the seed as well as the plan, because SpawnRoads derives each road's own seed
	// from it.
	DOREPLIFETIME(AKestraneNetwork, Seed);
	DOREPLIFETIME(AKestraneNetwork, PlannedRoads);
	DOREPLIFETIME(AKestraneNetwork, PlannedNodes);
}

// Roads and nodes are separate properties and may each notify. Waiting for the next tick, with the
// flag set, folds those calls into one rebuild that sees both arrays updated.
void AKestraneNetwork::OnRep_Plan()
{
	UWorld* const World = GetWorld();
	if (!World || bRebuildQueued)
	{
		return;
	}
	bRebuildQueued = true;
	World->GetTimerManager().SetTimerForNextTick(this, &AKestraneNetwork::RebuildFromReplicatedPlan);
}

void AKestraneNetwork::RebuildFromReplicatedPlan()
{
	// Cleared before building, so a plan that arrives later can queue another rebuild.
	bRebuildQueued = false;
	// An empty plan builds too: it clears what an earlier plan left, as it did on the server.
	BuildFromPlan();
}

// Returns the first network the iterator meets and ignores others; null without a world or a
// network.
AKestraneNetwork* FindNetwork(const UWorld* World)
{
	if (!World)
	{
		return nullptr;
	}
	for (TActorIterator<AKestraneNetwork> It(World); It; ++It)
	{
		return *It;
	}
	return nullptr;
}
