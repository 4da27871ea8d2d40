#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Networks/KestranePlanSettings.h"
#include "Networks/KestranePlannedNode.h"
#include "Networks/KestranePlannedRoad.h"
#include "KestraneNetwork.generated.h"

class AKestraneJunction;
class AKestraneRoad;
class UBoxComponent;
class UKestraneProfile;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FKestraneNetworkSignature, AKestraneNetwork*, Network);

/**
 * A seeded road network placed in a level: plans nodes and roads over its area, spawns and owns
 * the junctions and roads of the plan, and replicates the plan (never the spawned actors), so
 * every client builds the same network itself. The only replicated actor of the road system.
 * Does not tick; game thread only.
 */
UCLASS()
class KESTRANE_API AKestraneNetwork : public AActor
{
	GENERATED_BODY()

public:
	AKestraneNetwork();

	/** Root; the planning area is its scaled X and Y extent around its world location (its rotation only turns Points). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Network")
	UBoxComponent* Area = nullptr;

	/** Starts the planner's random stream; every road's seed is mixed from it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Replicated, Category = "Network")
	int32 Seed = 1;

	/** Node positions in the actor's local space; when not empty they replace the random nodes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	TArray<FVector> Points;

	/** Random nodes wanted. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	int32 NodeCount = 10;

	/** Least distance between random nodes, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	float MinNodeSpacing = 9000.0f;

	/** Chance of each extra link between relative neighbours, 0 to 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	float ExtraLinks = 0.35f;

	/** Planned roads a seed of RandomizeSeed must reach; below 0 RandomizeSeed keeps the seed. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	int32 MinRoadsForRandomSeed = 1;

	/** Profile of main roads (and of any road whose own profile is unset). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Profiles")
	UKestraneProfile* MainProfile = nullptr;

	/** Profile of secondary roads; none: MainProfile. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Profiles")
	UKestraneProfile* SecondaryProfile = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Towns")
	int32 TownCount = 0;

	/** Profile of town streets; towns are planned only when it is set. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Towns")
	UKestraneProfile* TownProfile = nullptr;

	/** cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Towns")
	float TownRadius = 5500.0f;

	/** Side-street attempts per town. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Towns")
	int32 TownSideStreets = 2;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	bool bBuildJunctions = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	bool bRoundabouts = true;

	/** Requested height-grid cell, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float CellSize = 1200.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float MaxGradePercent = 12.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float SlopePenalty = 25.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float TurnPenalty = 0.5f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	bool bAvoidWater = true;

	/** Use WaterLevel instead of the level the ground reports. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	bool bOverrideWaterLevel = false;

	/** cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float WaterLevel = 0.0f;

	/** Length over which link heights are smoothed, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	float HeightSmoothing = 4000.0f;

	/** Generate at BeginPlay (with authority), and clear at EndPlay in a game world. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	bool bGenerateOnBeginPlay = false;

	/** In a game world, the spawned roads and junctions hand their ground stamps to the ground targets. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Network")
	bool bShapeGroundAtRuntime = true;

	/** The plan's roads, as the last plan or the server left them. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, ReplicatedUsing = OnRep_Plan, Category = "Plan")
	TArray<FKestranePlannedRoad> PlannedRoads;

	/** The plan's nodes, indexed by the planned roads' StartNode and EndNode. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, ReplicatedUsing = OnRep_Plan, Category = "Plan")
	TArray<FKestranePlannedNode> PlannedNodes;

	/** The roads this network spawned, in planned-road order. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, Category = "Plan")
	TArray<AKestraneRoad*> Roads;

	/** The junctions this network spawned, in node order. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, Category = "Plan")
	TArray<AKestraneJunction*> Junctions;

	/** Broadcast after every completed build. */
	UPROPERTY(BlueprintAssignable, Category = "Network")
	FKestraneNetworkSignature OnGenerated;

	/** A build has completed since the last clear. */
	bool bGenerated = false;
	/** A next-tick rebuild from the replicated plan is pending. */
	bool bRebuildQueued = false;
	/** The seed replaced by the last GenerateFromSeed or RandomizeSeed (or the example game's request). */
	int32 PreviousSeed = 0;

	/** Destroys the spawned roads, then the junctions; the plan stays. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Network")
	void ClearNetwork();

	/** Plans and builds; nothing without a world, or in a game world without authority. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Network")
	void Generate();

	/** Keeps the current seed as the previous one, takes NewSeed, then as Generate. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Network")
	void GenerateFromSeed(int32 NewSeed);

	/**
	 * Plans up to 12 random seeds (1 to 999999, never the current one) until one reaches
	 * MinRoadsForRandomSeed planned roads, keeps the one with most roads (the first of equals),
	 * keeps the former seed as the previous one and builds.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Network")
	void RandomizeSeed();

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Network")
	int32 GetPreviousSeed() const { return PreviousSeed; }

	/** The locations of the planned town centres, in node order. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Network")
	TArray<FVector> GetTownLocations() const;

	/** Empties both arrays and fills them with the plan of this network's settings, seed and ground. */
	void Plan(TArray<FKestranePlannedRoad>& OutRoads, TArray<FKestranePlannedNode>& OutNodes) const;

	/** The planner's input: the area and the planning members. */
	FKestranePlanSettings GetPlanSettings() const;

	/**
	 * Clears, then spawns the plan: junctions in node order, then roads (finished only after all
	 * are spawned), then rebuilds every junction and applies its stamps, then OnGenerated. A plan
	 * whose roads name nodes it does not have stays cleared, without the event.
	 */
	void BuildFromPlan();

	/** The seed of planned road RoadIndex of a network with seed NetworkSeed. */
	static int32 GetRoadSeed(int32 NetworkSeed, int32 RoadIndex);

	/** See AActor::BeginPlay. Then generates, with bGenerateOnBeginPlay and authority. */
	virtual void BeginPlay() override;

	/** See AActor::EndPlay. First clears, in a game world with bGenerateOnBeginPlay. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** See AActor::GetLifetimeReplicatedProps: Seed, PlannedRoads and PlannedNodes. */
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	/** Replication notify of the plan: queues one rebuild on the next tick, however many arrive (an empty plan clears). */
	UFUNCTION()
	void OnRep_Plan();

private:
	/** The queued rebuild from the replicated plan. */
	void RebuildFromReplicatedPlan();

	/** Spawns the junction of every planned node with a kind; null entries for the others. */
	void SpawnJunctions(bool bBareWorld, bool bApplyStamps, TArray<AKestraneJunction*>& OutNodeJunctions);

	/** Position and skirt depth of a junction of Node: in a bare world from the ground around it. */
	void PlaceJunction(const FKestranePlannedNode& Node, bool bBareWorld, FVector& OutLocation, float& OutSkirtDepth) const;

	/** Spawns (deferred, unfinished) the road of every planned road with at least two points. */
	void SpawnRoads(bool bBareWorld, bool bApplyStamps, const TArray<AKestraneJunction*>& NodeJunctions);

	/** The profile of a planned road's ProfileIndex, falling back to MainProfile. */
	UKestraneProfile* GetRoadProfile(uint8 ProfileIndex) const;
};

/** The first network of the world's active levels that is not being destroyed, or null. */
KESTRANE_API AKestraneNetwork* FindNetwork(const UWorld* World);
