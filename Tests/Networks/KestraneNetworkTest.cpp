/*
 * Checks how a network turns a seed into a plan, and a plan into junction and road actors. Most
 * tests write a small plan by hand and build it, or generate one from a seed, then compare the
 * built actors, the arrays on the network and the listener's count of finished builds. A height
 * function stands in for terrain, so planned heights can be compared directly; a second fixture
 * has only traced geometry, where heights must come from the ground. The last fixture loads the
 * real map and checks what its begin play produced. Properties have to be set before the build
 * call that reads them.
 */
#include "Networks/KestraneNetwork.h"

#include "Collision/CollisionTestActors.h"
#include "Components/BoxComponent.h"
#include "Components/SplineComponent.h"
#include "Content/ContentTestFixture.h"
#include "Content/MapLoader.h"
#include "EngineTestFixture.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleTerrain.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneTestFieldGround.h"
#include "KestraneTestNetworkListener.h"
#include "NetworkFingerprint.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	constexpr float Tolerance = 1e-2f;

	// Kind selects what is built at the node: 0 builds nothing and leaves a plain road end, 1 a
	// junction, 2 a roundabout. The town flag keeps its default.
	FKestranePlannedNode MakeNode(const FVector& Location, uint8 Kind)
	{
		FKestranePlannedNode Node;
		Node.Location = Location;
		Node.Kind = Kind;
		return Node;
	}

	// StartNode and EndNode index PlannedNodes, with -1 for an end that meets no node.
	// ProfileIndex 0 takes the main profile and 2 the town profile; 1 is the secondary one.
	FKestranePlannedRoad MakeRoad(const TArray<FVector>& Points, int32 StartNode, int32 EndNode, uint8 ProfileIndex = 0)
	{
		FKestranePlannedRoad Road;
		Road.Points = Points;
		Road.StartNode = StartNode;
		Road.EndNode = EndNode;
		Road.ProfileIndex = ProfileIndex;
		return Road;
	}

	// Heights stay within 300 cm of zero and depend on X and Y alone, so two worlds using this
	// function have identical ground. Returning true everywhere means no point lacks ground.
	bool GentleHills(float X, float Y, float& OutHeight)
	{
		OutHeight = 300.0f * std::sin(X * 0.0003f) * std::cos(Y * 0.0004f);
		return true;
	}

	// Counts what stands in the world rather than what the network's arrays list, so an actor that
	// was dropped from an array but not destroyed still shows up.
	template <class T>
	int32 CountActors(const UWorld* World)
	{
		int32 Count = 0;
		for (TActorIterator<T> It(World); It; ++It)
		{
			++Count;
		}
		return Count;
	}
}

/** A game world with gentle hills as its ground target, and a network over a 200 m square with four random nodes. */
class KestraneNetworkTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		Ground = Spawn<AKestraneTestFieldGround>();
		// The field has to be in place before a test plans, because planning reads its heights
		// from here.
		Ground->Field = GentleHills;
		Network = SpawnNetwork(World);
	}

	// Gives each network the same scale, node count and spacing, so two of them differ just in
	// world and seed. It also replaces Listener: after a second call the fixture counts the builds
	// of the newest network and no longer sees those of the first.
	AKestraneNetwork* SpawnNetwork(UWorld* InWorld)
	{
		AKestraneNetwork* NewNetwork = InWorld->SpawnActor<AKestraneNetwork>(FVector::ZeroVector, FRotator::ZeroRotator);
		NewNetwork->SetActorScale3D(FVector(0.25f, 0.25f, 1.0f));
		NewNetwork->NodeCount = 4;
		NewNetwork->MinNodeSpacing = 4000.0f;
		Listener = NewObject<UKestraneTestNetworkListener>();
		NewNetwork->OnGenerated.AddDynamic(Listener, &UKestraneTestNetworkListener::HandleGenerated);
		return NewNetwork;
	}

	/** Three nodes and four planned roads: a junction at the origin with three arms, a roundabout at +Y, a road end at +X. */
	void WritePlan()
	{
		Network->PlannedNodes = {MakeNode(FVector(0.0f, 0.0f, 50.0f), 1), MakeNode(FVector(8000.0f, 0.0f, 0.0f), 0), MakeNode(FVector(0.0f, 12000.0f, 0.0f), 2)};
		// Node 0 gets its three arms from entries 0, 2 and 3, and node 2 its single arm from entry
		// 2. Entry 1 names node 0 too, but with one point it makes no road and so adds no arm.
		// Entry 3 starts at no node and runs into the origin, which covers a junction at a road's
		// end.
		Network->PlannedRoads = {
			MakeRoad({FVector(0.0f, 0.0f, 50.0f), FVector(4000.0f, 500.0f, 20.0f), FVector(8000.0f, 0.0f, 0.0f)}, 0, 1, 1),
			MakeRoad({FVector(0.0f, 0.0f, 50.0f)}, 0, -1),
			MakeRoad({FVector(0.0f, 0.0f, 50.0f), FVector(0.0f, 12000.0f, 0.0f)}, 0, 2, 2),
			MakeRoad({FVector(-8000.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 50.0f)}, -1, 0, 0),
		};
	}

	AKestraneTestFieldGround* Ground = nullptr;
	AKestraneNetwork* Network = nullptr;
	UKestraneTestNetworkListener* Listener = nullptr;
};

// The values are written out because the other tests compare road seeds with GetRoadSeed itself,
// or one run with another, and would pass with a changed mix. A change here alters the seed of the
// roads in existing networks.
TEST_F(KestraneNetworkTest, RoadSeedsMixTheNetworkSeedWithTheRoadIndex)
{
	EXPECT_EQ(AKestraneNetwork::GetRoadSeed(1, 0), 1410104262);
	EXPECT_EQ(AKestraneNetwork::GetRoadSeed(1, 1), 954758502);
	EXPECT_EQ(AKestraneNetwork::GetRoadSeed(1, 2), 438027757);
}

TEST_F(KestraneNetworkTest, BuildsJunctionsThenRoadsOfThePlan)
{
	UKestraneProfile* Main = NewObject<UKestraneProfile>();
	UKestraneProfile* Town = NewObject<UKestraneProfile>();
	// The secondary profile is left unset on purpose. Entry 0 asks for index 1 and must get Main,
	// entry 2 asks for index 2 and gets Town, and entry 3 asks for index 0 and gets Main.
	Network->MainProfile = Main;
	Network->TownProfile = Town;
	WritePlan();
	Network->BuildFromPlan();

	EXPECT_TRUE(Network->bGenerated);
	EXPECT_EQ(Listener->Calls, 1);
	// Nodes 0 and 2 have a kind and node 1 has none, so Junctions[1] belongs to node 2. Positions
	// in Junctions are not node indices.
	ASSERT_EQ(Network->Junctions.Num(), 2) << "one per node with a kind, in node order";
	EXPECT_FALSE(Network->Junctions[0]->bRoundabout);
	EXPECT_TRUE(Network->Junctions[1]->bRoundabout);
	EXPECT_EQ(Network->Junctions[0]->GetActorLocation(), FVector(0.0f, 0.0f, 50.0f)) << "a world with ground keeps the planned heights";
	EXPECT_EQ(Network->Junctions[0]->MinSkirtDepth, 0.0f);
	EXPECT_EQ(Network->Junctions[0]->GetArmCount(), 3);
	EXPECT_EQ(Network->Junctions[1]->GetArmCount(), 1);

	// Road 1 has one point and is skipped, but its index still counts for the seeds.
	ASSERT_EQ(Network->Roads.Num(), 3);
	struct FCase
	{
		// Position in PlannedRoads, which differs from the position in Roads once an entry is
		// skipped: Roads[1] comes from entry 2.
		int32 PlanIndex;
		UKestraneProfile* Profile;
		AKestraneJunction* Start;
		AKestraneJunction* End;
	};
	const FCase Cases[] = {
		{0, Main, Network->Junctions[0], nullptr},
		{2, Town, Network->Junctions[0], Network->Junctions[1]},
		{3, Main, nullptr, Network->Junctions[0]},
	};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FCase& Case = Cases[Index];
		const AKestraneRoad* Road = Network->Roads[Index];
		const TArray<FVector>& Planned = Network->PlannedRoads[Case.PlanIndex].Points;
		EXPECT_EQ(Road->Profile, Case.Profile) << Index << ": an unset secondary profile falls back to the main one";
		EXPECT_EQ(Road->StartJunction, Case.Start) << Index;
		EXPECT_EQ(Road->EndJunction, Case.End) << Index;
		// Roads[1] must carry the seed for index 2, not 1. Seeding by built position would shift
		// the later roads' seeds whenever an entry is skipped.
		EXPECT_EQ(Road->Seed, AKestraneNetwork::GetRoadSeed(Network->Seed, Case.PlanIndex)) << Index;
		EXPECT_EQ(Road->HeightMode, EKestraneHeightMode::Spline) << Index;
		EXPECT_TRUE(Road->bApplyStampsOnBeginPlay) << Index;
		EXPECT_EQ(Road->GetOwner(), Network) << Index;
		EXPECT_GT(Road->GetRoadLength(), 0.0f) << Index << ": finished and built";
		ASSERT_EQ(Road->Spline->GetNumberOfSplinePoints(), Planned.Num()) << Index;
		for (int32 Point = 0; Point < Planned.Num(); ++Point)
		{
			// Compared in world space because the network itself is scaled by 0.25 in X and Y, and
			// that scale must not reach the road's points.
			EXPECT_TRUE(Road->Spline->GetLocationAtSplinePoint(Point, ESplineCoordinateSpace::World).Equals(Planned[Point], Tolerance)) << Index << " point " << Point;
		}
	}
	EXPECT_TRUE(Network->Junctions[0]->bApplyStampsOnBeginPlay);
	EXPECT_EQ(Network->Junctions[0]->GetOwner(), Network);
	EXPECT_FALSE(Network->Junctions[0]->AppliedStamps.IsEmpty()) << "each junction applies its stamps after its rebuild";

	// Without runtime shaping nothing applies its stamps.
	Network->bShapeGroundAtRuntime = false;
	// Building again without clearing first also shows that a build replaces the previous one: the
	// counts below stay at 3 and 2 instead of doubling.
	Network->BuildFromPlan();
	EXPECT_FALSE(Network->Roads[0]->bApplyStampsOnBeginPlay);
	EXPECT_FALSE(Network->Junctions[0]->bApplyStampsOnBeginPlay);
	EXPECT_EQ(CountActors<AKestraneRoad>(World), 3) << "the earlier build was cleared";
	EXPECT_EQ(CountActors<AKestraneJunction>(World), 2);
}

TEST_F(KestraneNetworkTest, APlanNamingMissingNodesLeavesTheNetworkCleared)
{
	WritePlan();
	Network->BuildFromPlan();
	ASSERT_EQ(Listener->Calls, 1);

	// The plan has nodes 0 to 2, so 3 is the first index out of range. The change follows a good
	// build so that there are actors to remove, and one bad entry rejects the whole plan although
	// the others are still valid.
	Network->PlannedRoads[3].EndNode = 3;
	Network->BuildFromPlan();
	EXPECT_FALSE(Network->bGenerated);
	EXPECT_EQ(Listener->Calls, 1) << "no event";
	EXPECT_TRUE(Network->Roads.IsEmpty());
	EXPECT_TRUE(Network->Junctions.IsEmpty());
	EXPECT_EQ(CountActors<AKestraneRoad>(World), 0);
	EXPECT_EQ(CountActors<AKestraneJunction>(World), 0);
	EXPECT_EQ(Network->PlannedRoads.Num(), 4) << "the plan stays";
}

TEST_F(KestraneNetworkTest, ClearingKeepsThePlanAndItsTowns)
{
	Network->TownProfile = NewObject<UKestraneProfile>();
	Network->TownCount = 1;
	Network->TownRadius = 2500.0f;
	Network->Generate();
	ASSERT_FALSE(Network->Roads.IsEmpty());
	// A copy, so that the comparison after clearing is with the points as they were generated.
	const TArray<FKestranePlannedRoad> Planned = Network->PlannedRoads;

	Network->ClearNetwork();
	EXPECT_FALSE(Network->bGenerated);
	EXPECT_TRUE(Network->Roads.IsEmpty());
	EXPECT_TRUE(Network->Junctions.IsEmpty());
	EXPECT_EQ(CountActors<AKestraneRoad>(World), 0);
	EXPECT_EQ(CountActors<AKestraneJunction>(World), 0);
	ASSERT_EQ(Network->PlannedRoads.Num(), Planned.Num());
	for (int32 Index = 0; Index < Planned.Num(); ++Index)
	{
		EXPECT_EQ(Network->PlannedRoads[Index].Points, Planned[Index].Points) << Index;
	}

	// Collected from the plan's own nodes in plan order, so the comparison also fixes the order in
	// which GetTownLocations returns them.
	TArray<FVector> Towns;
	for (const FKestranePlannedNode& Node : Network->PlannedNodes)
	{
		if (Node.bTown)
		{
			Towns.Add(Node.Location);
		}
	}
	ASSERT_EQ(Towns.Num(), 1);
	EXPECT_EQ(Network->GetTownLocations(), Towns);
}

TEST_F(KestraneNetworkTest, TheSameSeedBuildsTheSameNetwork)
{
	Network->Seed = 4;
	Network->Generate();
	ASSERT_FALSE(Network->Roads.IsEmpty());
	const FString First = NetworkFingerprint(*Network);

	// Run again on the same actor and ground, so anything left from the first build that
	// influenced planning would change the fingerprint.
	Network->Generate();
	EXPECT_EQ(NetworkFingerprint(*Network), First);

	// A second world with the same ground and network.
	UWorld* Other = UWorld::CreateWorld(EWorldType::Game, false);
	Other->BeginPlay();
	// The ground and its field must exist before Generate is called below, or the second world
	// would be planned on different heights.
	Other->SpawnActor<AKestraneTestFieldGround>()->Field = GentleHills;
	AKestraneNetwork* OtherNetwork = SpawnNetwork(Other);
	OtherNetwork->Seed = 4;
	OtherNetwork->Generate();
	EXPECT_EQ(NetworkFingerprint(*OtherNetwork), First);
	Other->DestroyWorld(false);

	// Another seed must give another fingerprint; otherwise the equalities above could hold for a
	// fingerprint that ignores the network's shape.
	Network->GenerateFromSeed(5);
	EXPECT_NE(NetworkFingerprint(*Network), First);
}

TEST_F(KestraneNetworkTest, SeedChangesKeepThePreviousSeed)
{
	Network->GenerateFromSeed(5);
	EXPECT_EQ(Network->Seed, 5);
	// The network starts with seed 1, which becomes the previous seed on the first change.
	EXPECT_EQ(Network->GetPreviousSeed(), 1);
	EXPECT_EQ(Listener->Calls, 1);

	struct FCase
	{
		int32 MinRoads;
		bool bKeepsSeed;
	};
	// Below 0 no seed is searched; a count no seed reaches settles for the best of 12.
	const FCase Cases[] = {{0, false}, {-1, true}, {1000, false}};
	for (const FCase& Case : Cases)
	{
		Network->MinRoadsForRandomSeed = Case.MinRoads;
		const int32 Before = Network->Seed;
		const int32 Calls = Listener->Calls;
		Network->RandomizeSeed();
		if (Case.bKeepsSeed)
		{
			EXPECT_EQ(Network->Seed, Before) << Case.MinRoads;
		}
		else
		{
			EXPECT_NE(Network->Seed, Before) << Case.MinRoads;
			EXPECT_GE(Network->Seed, 1) << Case.MinRoads;
			EXPECT_LE(Network->Seed, 999999) << Case.MinRoads;
		}
		// This holds for the kept seed as well: with -1 the seed and the previous seed end up
		// equal.
		EXPECT_EQ(Network->GetPreviousSeed(), Before) << Case.MinRoads;
		// A search may plan up to twelve seeds but builds once, so listeners hear a single event.
		EXPECT_EQ(Listener->Calls, Calls + 1) << Case.MinRoads;

		// What was built is the plan of the seed kept.
		TArray<FKestranePlannedRoad> Roads;
		TArray<FKestranePlannedNode> Nodes;
		// Plan fills the arrays passed to it and leaves the network's own plan alone. Planning
		// again from the current Seed shows that the stored plan belongs to that seed and not to
		// another one tried during the search.
		Network->Plan(Roads, Nodes);
		ASSERT_EQ(Roads.Num(), Network->PlannedRoads.Num()) << Case.MinRoads;
		for (int32 Index = 0; Index < Roads.Num(); ++Index)
		{
			EXPECT_EQ(Roads[Index].Points, Network->PlannedRoads[Index].Points) << Case.MinRoads;
		}
		EXPECT_EQ(Network->Roads.Num(), Roads.Num()) << Case.MinRoads;
	}
}

TEST_F(KestraneNetworkTest, ASeedSearchThatNeverSucceedsPlansTwelveSeeds)
{
	// Every plan asks the ground for its whole height grid once; building asks the same whatever the seed's plan.
	TArray<FKestranePlannedRoad> Roads;
	TArray<FKestranePlannedNode> Nodes;
	int32 Calls = Ground->HeightCalls;
	Network->Plan(Roads, Nodes);
	// Height queries of one plan, used below as the unit for counting how many plans a search
	// made.
	const int32 PerPlan = Ground->HeightCalls - Calls;
	ASSERT_GT(PerPlan, 0);

	// Four nodes cannot reach 1000 roads, so the search has no reason to stop early.
	Network->MinRoadsForRandomSeed = 1000;
	Calls = Ground->HeightCalls;
	Network->RandomizeSeed();
	const int32 SearchCalls = Ground->HeightCalls - Calls;
	Calls = Ground->HeightCalls;
	// RandomizeSeed also builds, and building queries the ground too. Repeating the build alone
	// measures that share so it can be subtracted.
	Network->BuildFromPlan();
	const int32 BuildCalls = Ground->HeightCalls - Calls;

	// Twelve seeds, and a thirteenth plan when the best was not the last.
	const int32 Plans = (SearchCalls - BuildCalls) / PerPlan;
	// With 100 queries per plan and 30 per build, a search of 1230 gives (1230 - 30) / 100 = 12.
	// The remainder must be zero, because integer division would otherwise hide a partial plan or
	// a wrong build share.
	EXPECT_EQ((SearchCalls - BuildCalls) % PerPlan, 0);
	EXPECT_TRUE(Plans == 12 || Plans == 13) << Plans;
}

TEST_F(KestraneNetworkTest, WithoutAuthorityAGameWorldBuildsNothing)
{
	// A client's copy takes its plan from the server, so generating here must leave the plan
	// arrays untouched as well as build nothing.
	Network->SetRole(ROLE_SimulatedProxy);
	Network->Generate();
	EXPECT_TRUE(Network->PlannedRoads.IsEmpty());
	Network->GenerateFromSeed(9);
	EXPECT_EQ(Network->Seed, 9) << "the seed is taken all the same";
	EXPECT_EQ(Network->GetPreviousSeed(), 1);
	EXPECT_TRUE(Network->PlannedRoads.IsEmpty());
	EXPECT_TRUE(Network->Roads.IsEmpty());
	EXPECT_EQ(Listener->Calls, 0);
}

TEST_F(KestraneNetworkTest, GeneratesAtBeginPlayAndClearsAtEndPlayWhenAsked)
{
	// Spawning is deferred because the world is already playing: BeginPlay runs inside
	// FinishSpawning, and the properties it reads have to be set before that.
	AKestraneNetwork* Started = World->SpawnActorDeferred<AKestraneNetwork>(AKestraneNetwork::StaticClass(), FTransform(FQuat::Identity, FVector::ZeroVector, FVector(0.25f, 0.25f, 1.0f)));
	Started->NodeCount = 3;
	Started->MinNodeSpacing = 4000.0f;
	Started->bGenerateOnBeginPlay = true;
	Started->FinishSpawning(FTransform(FQuat::Identity, FVector::ZeroVector, FVector(0.25f, 0.25f, 1.0f)));
	ASSERT_TRUE(Started->bGenerated);
	ASSERT_FALSE(Started->Roads.IsEmpty());

	Network->Generate();
	// Taken from the network's own array while the roads of both networks stand in the world, so
	// the count after the first Destroy tells whose roads went.
	const int32 OthersRoads = Network->Roads.Num();
	Started->Destroy();
	EXPECT_EQ(CountActors<AKestraneRoad>(World), OthersRoads) << "only its own roads go";
	Network->Destroy();
	EXPECT_EQ(CountActors<AKestraneRoad>(World), OthersRoads) << "without bGenerateOnBeginPlay the roads stay";
}

TEST_F(KestraneNetworkTest, FindNetworkGivesTheFirstNetworkNotBeingDestroyed)
{
	EXPECT_EQ(FindNetwork(nullptr), nullptr);
	EXPECT_EQ(FindNetwork(World), Network);
	AKestraneNetwork* Second = SpawnNetwork(World);
	// The earlier network wins while both exist; the newer one is found once the first is
	// destroyed.
	EXPECT_EQ(FindNetwork(World), Network);
	Network->Destroy();
	EXPECT_EQ(FindNetwork(World), Second);
	Second->Destroy();
	EXPECT_EQ(FindNetwork(World), nullptr);
}

/** A game world whose only ground is a slope traced as world geometry: z = 0.1 x + 200 over x in [-10000, 40000], |y| below 10000. */
class KestraneNetworkBareWorldTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		AActor* Slope = Spawn<AActor>();
		UProceduralMeshComponent* Mesh = CollisionTestActors::AddRoot<UProceduralMeshComponent>(Slope);
		// Ground is found by tracing here, so the mesh has to block traces.
		Mesh->SetCollisionProfileName(TEXT("BlockAll"));
		const TArray<FVector> Vertices = {FVector(-10000.0f, -10000.0f, Height(-10000.0f)), FVector(40000.0f, -10000.0f, Height(40000.0f)), FVector(40000.0f, 10000.0f, Height(40000.0f)), FVector(-10000.0f, 10000.0f, Height(-10000.0f))};
		// Two triangles make the quad, rising from -800 cm at the low edge to 4200 cm at the high
		// one. The final true creates collision; without it traces would pass through the mesh.
		Mesh->CreateMeshSection_LinearColor(0, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
		Network = Spawn<AKestraneNetwork>();
	}

	static float Height(float X) { return 0.1f * X + 200.0f; }

	AKestraneNetwork* Network = nullptr;
};

TEST_F(KestraneNetworkBareWorldTest, JunctionsStandOnTheHighestOf49GroundSamples)
{
	// The first two planned heights of 0 are replaced by sampled ones. The third node lies at y =
	// 90000, far past the slope's edge at 10000, so no sample hits and its planned 777 stays.
	Network->PlannedNodes = {MakeNode(FVector(0.0f, 0.0f, 0.0f), 1), MakeNode(FVector(30000.0f, 0.0f, 0.0f), 2), MakeNode(FVector(0.0f, 90000.0f, 777.0f), 1)};
	Network->PlannedRoads = {MakeRoad({FVector(0.0f, 0.0f, 0.0f), FVector(30000.0f, 0.0f, 0.0f)}, 0, 1)};
	Network->BuildFromPlan();

	struct FCase
	{
		const TCHAR* What;
		// Highest sample plus 8 cm: 0.1 x 1400 + 200 + 8 = 348 for the junction, and 0.1 x 32600 +
		// 200 + 8 = 3468 for the roundabout centred at x = 30000.
		float Z;
		// Fall across the outer ring plus 80 cm: 280 + 80 = 360 for the junction and 520 + 80 =
		// 600 for the roundabout. Without ground there is no fall to cover, so it is 0.
		float SkirtDepth;
	};
	// Uphill is +X, where the first point of the outer ring lies: 1400 cm out for a junction,
	// 2600 cm for a roundabout; the skirt spans the whole ring's fall plus 80.
	const FCase Cases[] = {
		{TEXT("junction"), Height(1400.0f) + 8.0f, 0.1f * 2800.0f + 80.0f},
		{TEXT("roundabout"), Height(32600.0f) + 8.0f, 0.1f * 5200.0f + 80.0f},
		{TEXT("junction off the ground"), 777.0f, 0.0f},
	};
	ASSERT_EQ(Network->Junctions.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const AKestraneJunction* Junction = Network->Junctions[Index];
		EXPECT_NEAR(Junction->GetActorLocation().Z, Cases[Index].Z, 0.1f) << ToUtf8(Cases[Index].What);
		EXPECT_NEAR(Junction->MinSkirtDepth, Cases[Index].SkirtDepth, 0.1f) << ToUtf8(Cases[Index].What);
	}

	ASSERT_EQ(Network->Roads.Num(), 1);
	const AKestraneRoad* Road = Network->Roads[0];
	EXPECT_EQ(Road->HeightMode, EKestraneHeightMode::FollowGround);
	// The same 8 cm that the junctions are raised by, so roads and junctions keep the same
	// clearance over the ground.
	EXPECT_EQ(Road->HeightOffset, 8.0f);
	EXPECT_TRUE(Road->bOverrideHeightSmoothing);
	EXPECT_EQ(Road->HeightSmoothing, 600.0f);
	EXPECT_TRUE(Road->bStayAboveGround);
}

TEST_F(KestraneNetworkBareWorldTest, EditorWorldsAreNeverBare)
{
	// This world has no ground of either sort, yet the build must keep the planned heights and the
	// spline mode instead of following the ground as the game world above does.
	UWorld* Editor = UWorld::CreateWorld(EWorldType::Editor, false);
	AKestraneNetwork* EditorNetwork = Editor->SpawnActor<AKestraneNetwork>();
	EditorNetwork->PlannedNodes = {MakeNode(FVector(0.0f, 0.0f, 0.0f), 1), MakeNode(FVector(9000.0f, 0.0f, 0.0f), 0)};
	EditorNetwork->PlannedRoads = {MakeRoad({FVector(0.0f, 0.0f, 0.0f), FVector(9000.0f, 0.0f, 0.0f)}, 0, 1)};
	EditorNetwork->BuildFromPlan();
	ASSERT_EQ(EditorNetwork->Roads.Num(), 1);
	EXPECT_EQ(EditorNetwork->Roads[0]->HeightMode, EKestraneHeightMode::Spline);
	// Runtime shaping is left at its default, which sets this flag in a game world; the editor
	// world alone turns it off.
	EXPECT_FALSE(EditorNetwork->Roads[0]->bApplyStampsOnBeginPlay);
	EXPECT_EQ(EditorNetwork->Junctions[0]->GetActorLocation().Z, 0.0f);
	Editor->DestroyWorld(false);
}

/** The shipped content: the repository is the project folder. */
class KestraneNetworkMapTest : public TProjectWorldTest<FGameWorldTest>
{
protected:
	// Goes two folders up from this source file, so the result does not depend on the working
	// directory but does depend on the file staying at this depth.
	FString GetProjectDir() const override { return FPaths::ConvertRelativePathToFull(FPaths::GetPath(FString(__FILE__)) + TEXT("/../../")); }
};

TEST_F(KestraneNetworkMapTest, TheNetworkMapBuildsItsNetworkOnTheExampleTerrainAtBeginPlay)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("Network"), Error)) << ToUtf8(Error);
	const AKestraneNetwork* Network = FindNetwork(World);
	ASSERT_NE(Network, nullptr);
	// The test calls no Generate: the network must have built itself while the map was loaded and
	// began play.
	EXPECT_TRUE(Network->bGenerated);
	EXPECT_EQ(Network->GetTownLocations().Num(), 2);
	ASSERT_FALSE(Network->Roads.IsEmpty());
	for (const AKestraneRoad* Road : Network->Roads)
	{
		EXPECT_NE(Road->Profile, nullptr) << ToUtf8(Road->GetName());
		EXPECT_EQ(Road->HeightMode, EKestraneHeightMode::Spline) << "the terrain is a ground target: the planned heights stay";
		EXPECT_GT(Road->TriangleCount, 0) << ToUtf8(Road->GetName());
	}
	for (const AKestraneJunction* Junction : Network->Junctions)
	{
		EXPECT_GE(Junction->GetArmCount(), 2) << ToUtf8(Junction->GetName()) << ": a town gate joins two roads";
	}
	TActorIterator<AKestraneExampleTerrain> Terrain(World);
	ASSERT_TRUE(Terrain);
	EXPECT_GT(Terrain->GetStampCount(), 0) << "the network's roads and junctions shape the terrain";
}

TEST_F(KestraneNetworkMapTest, TheNetworkMapsOwnSeedBridgesAValleyBelowItsWaterLevel)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("Network"), Error)) << ToUtf8(Error);
	const AKestraneNetwork* Network = FindNetwork(World);
	ASSERT_NE(Network, nullptr);
	// One road with one span is enough. The outcome rests on the map's seed, its terrain and the
	// planner together, so a change to one of them can fail this test without a fault in bridge
	// building; the message prints the seed for that reason.
	const bool bBridged = Network->Roads.ContainsByPredicate([](const AKestraneRoad* Road) { return Road && !Road->BridgeSpans.IsEmpty(); });
	EXPECT_TRUE(bBridged) << "the input test stands on a bridge of the map's own network (seed " << Network->Seed << ")";
}
