#include "Networks/KestraneNetworkPlanner.h"

#include "EngineTestFixture.h"
#include "KestraneTestFieldGround.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1e-2f;

	/** Plans with only the given nodes: no extra links, no towns. */
	FKestranePlanSettings FixedNodes(const TArray<FVector>& Points)
	{
		FKestranePlanSettings Settings;
		Settings.Points = Points;
		Settings.ExtraLinks = 0.0f;
		return Settings;
	}

	/** A town at node 0 of the given nodes, without side streets. */
	FKestranePlanSettings TownAtFirstNode(const TArray<FVector>& Points)
	{
		FKestranePlanSettings Settings = FixedNodes(Points);
		Settings.TownCount = 1;
		Settings.bHasTownProfile = true;
		Settings.TownSideStreets = 0;
		return Settings;
	}

	void ExpectSamePlan(const TArray<FKestranePlannedRoad>& RoadsA, const TArray<FKestranePlannedNode>& NodesA, const TArray<FKestranePlannedRoad>& RoadsB, const TArray<FKestranePlannedNode>& NodesB)
	{
		ASSERT_EQ(NodesA.Num(), NodesB.Num());
		for (int32 Index = 0; Index < NodesA.Num(); ++Index)
		{
			EXPECT_EQ(NodesA[Index].Location, NodesB[Index].Location);
			EXPECT_EQ(NodesA[Index].Degree, NodesB[Index].Degree);
			EXPECT_EQ(NodesA[Index].Kind, NodesB[Index].Kind);
			EXPECT_EQ(NodesA[Index].bTown, NodesB[Index].bTown);
		}
		ASSERT_EQ(RoadsA.Num(), RoadsB.Num());
		for (int32 Index = 0; Index < RoadsA.Num(); ++Index)
		{
			EXPECT_EQ(RoadsA[Index].Points, RoadsB[Index].Points);
			EXPECT_EQ(RoadsA[Index].ProfileIndex, RoadsB[Index].ProfileIndex);
			EXPECT_EQ(RoadsA[Index].StartNode, RoadsB[Index].StartNode);
			EXPECT_EQ(RoadsA[Index].EndNode, RoadsB[Index].EndNode);
			EXPECT_EQ(RoadsA[Index].bClosedLoop, RoadsB[Index].bClosedLoop);
		}
	}
}

/** Flat ground at 0 unless a test gives the field ground its own heights. */
class KestraneNetworkPlannerTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		Ground = Spawn<AKestraneTestFieldGround>();
	}

	void Plan(const FKestranePlanSettings& Settings)
	{
		FKestraneNetworkPlanner(World, Settings).Plan(Roads, Nodes);
	}

	AKestraneTestFieldGround* Ground = nullptr;
	TArray<FKestranePlannedRoad> Roads;
	TArray<FKestranePlannedNode> Nodes;
};

TEST_F(KestraneNetworkPlannerTest, SameSeedAndGroundGiveTheSamePlan)
{
	Ground->Field = [](float X, float Y, float& OutHeight)
	{
		OutHeight = 600.0f * std::sin(X * 0.0002f) * std::cos(Y * 0.00025f);
		return true;
	};
	FKestranePlanSettings Settings;
	Settings.Seed = 7;
	Settings.TownCount = 2;
	Settings.bHasTownProfile = true;
	Plan(Settings);
	const TArray<FKestranePlannedRoad> FirstRoads = Roads;
	const TArray<FKestranePlannedNode> FirstNodes = Nodes;
	ASSERT_GE(FirstNodes.Num(), 10);
	ASSERT_GT(FirstRoads.Num(), 0);

	Plan(Settings);
	ExpectSamePlan(FirstRoads, FirstNodes, Roads, Nodes);

	Settings.Seed = 8;
	Plan(Settings);
	ASSERT_GT(Nodes.Num(), 0);
	EXPECT_NE(Nodes[0].Location, FirstNodes[0].Location) << "another seed places other nodes";
}

TEST_F(KestraneNetworkPlannerTest, RandomNodesAreDrawnYThenXFromTheSeedsStream)
{
	FKestranePlanSettings Settings;
	Settings.Seed = 12345;
	Settings.NodeCount = 2;
	Settings.MinNodeSpacing = 0.0f;
	Settings.AreaTransform = FTransform(FRotator(0.0f, 30.0f, 0.0f), FVector(1000.0f, -2000.0f, 0.0f), FVector(0.5f, 0.25f, 1.0f));
	Plan(Settings);

	// The area is 400 m x 200 m around (1000, -2000), its rotation ignored.
	FRandomStream Stream(12345);
	ASSERT_EQ(Nodes.Num(), 2);
	for (const FKestranePlannedNode& Node : Nodes)
	{
		const float UY = Stream.GetFraction();
		const float UX = Stream.GetFraction();
		EXPECT_NEAR(Node.Location.X, 1000.0f - 20000.0f + 2.0f * UX * 20000.0f, Tolerance);
		EXPECT_NEAR(Node.Location.Y, -2000.0f - 10000.0f + 2.0f * UY * 10000.0f, Tolerance);
	}
}

TEST_F(KestraneNetworkPlannerTest, RandomNodesStandOnDryGentleGroundApart)
{
	// No ground west of X = 0, a lake south of Y = 0 (water level 0) and a 50 % slope east of
	// X = 20000; nodes may stand half a 12 m cell beyond each edge, where the nearest node decides.
	Ground->Field = [](float X, float Y, float& OutHeight)
	{
		OutHeight = Y < 0.0f ? -100.0f : 0.5f * FMath::Max(X - 20000.0f, 0.0f);
		return X >= 0.0f;
	};
	FKestranePlanSettings Settings;
	Settings.bOverrideWaterLevel = true;
	Settings.WaterLevel = 0.0f;
	Settings.NodeCount = 6;
	Settings.MinNodeSpacing = 5000.0f;
	Plan(Settings);

	ASSERT_GE(Nodes.Num(), 2);
	for (int32 Index = 0; Index < Nodes.Num(); ++Index)
	{
		const FVector& Location = Nodes[Index].Location;
		EXPECT_GE(Location.X, -600.0f);
		EXPECT_LE(Location.X, 20600.0f);
		EXPECT_GE(Location.Y, -600.0f);
		for (int32 Other = 0; Other < Index; ++Other)
		{
			EXPECT_GE(FVector2D(Location - Nodes[Other].Location).Size(), 5000.0f);
		}
	}
}

TEST_F(KestraneNetworkPlannerTest, TooFewNodesOrNoWorldGiveAnEmptyPlan)
{
	struct FCase
	{
		const char* Name;
		int32 NodeCount;
		TArray<FVector> Points;
		float MinNodeSpacing;
		bool bWorld;
	};
	const FCase Cases[] = {
		{ "no nodes wanted", 0, {}, 9000.0f, true },
		{ "negative count", -3, {}, 9000.0f, true },
		{ "one node", 1, {}, 9000.0f, true },
		{ "one point", 10, { FVector(0.0f, 0.0f, 0.0f) }, 9000.0f, true },
		// Spacing wider than the area: the first node is the only one within 800 tries.
		{ "spacing leaves one node", 10, {}, 1e7f, true },
		{ "no world", 10, {}, 9000.0f, false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestranePlanSettings Settings;
		Settings.NodeCount = Case.NodeCount;
		Settings.Points = Case.Points;
		Settings.MinNodeSpacing = Case.MinNodeSpacing;
		Roads.Add(FKestranePlannedRoad());
		Nodes.Add(FKestranePlannedNode());
		FKestraneNetworkPlanner(Case.bWorld ? World : nullptr, Settings).Plan(Roads, Nodes);
		EXPECT_EQ(Roads.Num(), 0);
		EXPECT_EQ(Nodes.Num(), 0);
	}
}

TEST_F(KestraneNetworkPlannerTest, TwoNodesMakeOneMainRoad)
{
	// Points are placed by the whole area transform: scaled, turned 90 degrees, moved.
	Ground->Field = [](float X, float, float& OutHeight) { OutHeight = 0.01f * X; return true; };
	FKestranePlanSettings Settings = FixedNodes({ FVector(1000.0f, 0.0f, 0.0f), FVector(-4000.0f, 0.0f, 0.0f) });
	Settings.AreaTransform = FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(3000.0f, 2000.0f, 0.0f), FVector(2.0f, 2.0f, 1.0f));
	Plan(Settings);

	ASSERT_EQ(Nodes.Num(), 2);
	EXPECT_NEAR(Nodes[0].Location.X, 3000.0f, Tolerance);
	EXPECT_NEAR(Nodes[0].Location.Y, 4000.0f, Tolerance);
	EXPECT_NEAR(Nodes[0].Location.Z, 30.0f, Tolerance) << "the grid's height there";
	EXPECT_NEAR(Nodes[1].Location.Y, -6000.0f, Tolerance);
	ASSERT_EQ(Roads.Num(), 1);
	EXPECT_EQ(Roads[0].ProfileIndex, 0);
	EXPECT_EQ(Roads[0].StartNode, 0);
	EXPECT_EQ(Roads[0].EndNode, 1);
	EXPECT_FALSE(Roads[0].bClosedLoop);
	ASSERT_GE(Roads[0].Points.Num(), 2);
	EXPECT_EQ(Roads[0].Points[0], Nodes[0].Location) << "a link starts and ends at its nodes' heights";
	EXPECT_EQ(Roads[0].Points.Last(), Nodes[1].Location);
	for (const FKestranePlannedNode& Node : Nodes)
	{
		EXPECT_EQ(Node.Degree, 1);
		EXPECT_EQ(Node.Kind, 0);
		EXPECT_FALSE(Node.bTown);
	}
}

TEST_F(KestraneNetworkPlannerTest, PlainNodesOfDegreeTwoAreRunThrough)
{
	// A line of three nodes; the middle one ends no road.
	Plan(FixedNodes({ FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 0.0f, 0.0f), FVector(20000.0f, 0.0f, 0.0f) }));
	ASSERT_EQ(Nodes.Num(), 3);
	EXPECT_EQ(Nodes[1].Degree, 2);
	EXPECT_EQ(Nodes[1].Kind, 0);
	ASSERT_EQ(Roads.Num(), 1);
	EXPECT_EQ(Roads[0].StartNode, 0);
	EXPECT_EQ(Roads[0].EndNode, 2);
	EXPECT_EQ(Roads[0].Points[0], Nodes[0].Location);
	EXPECT_EQ(Roads[0].Points.Last(), Nodes[2].Location);
	EXPECT_TRUE(Roads[0].Points.Contains(Nodes[1].Location));
}

TEST_F(KestraneNetworkPlannerTest, ExtraLinksJoinRelativeNeighboursAndLeftoverRingsCloseOnThemselves)
{
	// The corners of a 100 m square: its sides are relative neighbours, its diagonals are not.
	const TArray<FVector> Square = { FVector(0.0f, 0.0f, 0.0f), FVector(10000.0f, 0.0f, 0.0f), FVector(10000.0f, 10000.0f, 0.0f), FVector(0.0f, 10000.0f, 0.0f) };
	struct FCase
	{
		const char* Name;
		float ExtraLinks;
		int32 ExpectedLinks;
		bool bExpectLoop;
	};
	const FCase Cases[] = {
		{ "only the tree", 0.0f, 3, false },
		{ "every neighbour pair", 1.0f, 4, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestranePlanSettings Settings = FixedNodes(Square);
		Settings.ExtraLinks = Case.ExtraLinks;
		Plan(Settings);
		int32 Links = 0;
		for (const FKestranePlannedNode& Node : Nodes)
		{
			Links += Node.Degree;
			EXPECT_EQ(Node.Kind, 0);
		}
		EXPECT_EQ(Links / 2, Case.ExpectedLinks);
		ASSERT_EQ(Roads.Num(), 1);
		EXPECT_EQ(Roads[0].bClosedLoop, Case.bExpectLoop);
		if (Case.bExpectLoop)
		{
			// Tree links (0, 1), (0, 3), (1, 2) and the extra link (2, 3): the ring starts at 0.
			EXPECT_EQ(Roads[0].StartNode, 0);
			EXPECT_EQ(Roads[0].EndNode, 0);
			EXPECT_EQ(Roads[0].Points[0], Square[0]);
			EXPECT_NE(Roads[0].Points.Last(), Square[0]) << "the last point is not repeated";
			EXPECT_EQ(Roads[0].ProfileIndex, 0) << "three of four links are tree links";
		}
		else
		{
			EXPECT_EQ(Roads[0].StartNode, 2);
			EXPECT_EQ(Roads[0].EndNode, 3);
		}
	}
}

TEST_F(KestraneNetworkPlannerTest, NodeKindsFollowDegreeJunctionsRoundaboutsAndTowns)
{
	// A centre with four arms 90 m out, shorter than 1.7 town radii (93.5 m), so a town gets no
	// gates; arms are no relative neighbours of each other.
	const TArray<FVector> Star = { FVector(0.0f, 0.0f, 0.0f), FVector(9000.0f, 0.0f, 0.0f), FVector(0.0f, 9000.0f, 0.0f), FVector(-9000.0f, 0.0f, 0.0f), FVector(0.0f, -9000.0f, 0.0f) };
	struct FCase
	{
		const char* Name;
		bool bBuildJunctions;
		bool bRoundabouts;
		bool bTown;
		uint8 ExpectedCentreKind;
	};
	const FCase Cases[] = {
		{ "roundabout", true, true, false, 2 },
		{ "junction", true, false, false, 1 },
		{ "no junctions", false, true, false, 0 },
		{ "town", true, true, true, 1 },
		{ "town without junctions", false, true, true, 0 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FKestranePlanSettings Settings = Case.bTown ? TownAtFirstNode(Star) : FixedNodes(Star);
		Settings.ExtraLinks = 1.0f;
		Settings.bBuildJunctions = Case.bBuildJunctions;
		Settings.bRoundabouts = Case.bRoundabouts;
		Plan(Settings);
		ASSERT_EQ(Nodes.Num(), 5);
		EXPECT_EQ(Nodes[0].Degree, 4);
		EXPECT_EQ(Nodes[0].Kind, Case.ExpectedCentreKind);
		EXPECT_EQ(Nodes[0].bTown, Case.bTown);
		EXPECT_EQ(Roads.Num(), 4);
		for (const FKestranePlannedRoad& Road : Roads)
		{
			EXPECT_EQ(Road.ProfileIndex, Case.bTown ? 2 : 0);
		}
	}
}

TEST_F(KestraneNetworkPlannerTest, TownStreetsEndAtGatesOrAtTheFarEndsOfShortLinks)
{
	// Town T at the origin with a 50 m link east to J (then 100 m on to K) and a 200 m link north
	// to N. The short link is a town street up to J, which becomes a junction; the long one gets a
	// gate node one town radius (55 m) out.
	Plan(TownAtFirstNode({ FVector(0.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f), FVector(15000.0f, 0.0f, 0.0f), FVector(0.0f, 20000.0f, 0.0f) }));

	ASSERT_EQ(Nodes.Num(), 5);
	EXPECT_TRUE(Nodes[0].bTown);
	EXPECT_EQ(Nodes[0].Kind, 1);
	EXPECT_EQ(Nodes[1].Kind, 1) << "the far end of the short town street";
	EXPECT_EQ(Nodes[2].Kind, 0);
	EXPECT_EQ(Nodes[3].Kind, 0);
	EXPECT_NEAR(Nodes[4].Location.X, 0.0f, 1.0f);
	EXPECT_NEAR(Nodes[4].Location.Y, 5500.0f, 1.0f) << "the gate";
	EXPECT_EQ(Nodes[4].Degree, 2);
	EXPECT_EQ(Nodes[4].Kind, 1);

	struct FExpectedRoad
	{
		int32 StartNode;
		int32 EndNode;
		uint8 ProfileIndex;
	};
	const FExpectedRoad Expected[] = { { 0, 1, 2 }, { 0, 4, 2 }, { 1, 2, 0 }, { 3, 4, 0 } };
	ASSERT_EQ(Roads.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Roads[Index].StartNode, Expected[Index].StartNode);
		EXPECT_EQ(Roads[Index].EndNode, Expected[Index].EndNode);
		EXPECT_EQ(Roads[Index].ProfileIndex, Expected[Index].ProfileIndex);
		EXPECT_EQ(Roads[Index].Points[0], Nodes[Expected[Index].StartNode].Location);
		EXPECT_EQ(Roads[Index].Points.Last(), Nodes[Expected[Index].EndNode].Location);
	}
}

TEST_F(KestraneNetworkPlannerTest, SideStreetsFillTheLargestGapsWithTheirOwnDraws)
{
	// A town between two links east and west: the gaps are equal, so the first street goes into
	// the first (north), the second into the then largest (south). No node or extra-link draws are
	// taken, so the streets' lengths come from the stream's first two draws.
	for (const int32 Seed : { 1, 99 })
	{
		SCOPED_TRACE(Seed);
		FKestranePlanSettings Settings = TownAtFirstNode({ FVector(0.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f), FVector(-5000.0f, 0.0f, 0.0f) });
		Settings.TownSideStreets = 2;
		Settings.Seed = Seed;
		Plan(Settings);

		FRandomStream Stream(Seed);
		const float North = 5500.0f * (0.9f + 0.39999998f * Stream.GetFraction());
		const float South = 5500.0f * (0.9f + 0.39999998f * Stream.GetFraction());
		ASSERT_EQ(Nodes.Num(), 5);
		EXPECT_NEAR(Nodes[3].Location.X, 0.0f, Tolerance);
		EXPECT_NEAR(Nodes[3].Location.Y, North, Tolerance);
		EXPECT_NEAR(Nodes[4].Location.X, 0.0f, Tolerance);
		EXPECT_NEAR(Nodes[4].Location.Y, -South, Tolerance);
		EXPECT_EQ(Nodes[0].Degree, 4);
		EXPECT_EQ(Nodes[0].Kind, 1) << "a town, not a roundabout";
		EXPECT_EQ(Nodes[3].Kind, 0) << "street ends are no gates";

		ASSERT_EQ(Roads.Num(), 4);
		for (const FKestranePlannedRoad& Road : Roads)
		{
			EXPECT_EQ(Road.ProfileIndex, 2);
		}
		const int32 NorthSteps = FMath::Max(FMath::CeilToInt(North / 1500.0f), 2);
		EXPECT_EQ(Roads[2].EndNode, 3);
		EXPECT_EQ(Roads[2].Points.Num(), NorthSteps + 1);
	}
}

TEST_F(KestraneNetworkPlannerTest, SideStreetsThatFailTheirTestsStillTakeTheirDirection)
{
	// Steep ground north of the town: the north street fails the grade, yet the second attempt
	// takes the south, the next largest gap.
	Ground->Field = [](float, float Y, float& OutHeight) { OutHeight = Y > 2000.0f ? 0.5f * (Y - 2000.0f) : 0.0f; return true; };
	FKestranePlanSettings Settings = TownAtFirstNode({ FVector(0.0f, 0.0f, 0.0f), FVector(5000.0f, 0.0f, 0.0f), FVector(-5000.0f, 0.0f, 0.0f) });
	Settings.TownSideStreets = 2;
	Plan(Settings);

	ASSERT_EQ(Nodes.Num(), 4);
	EXPECT_LT(Nodes[3].Location.Y, -4000.0f);
	EXPECT_NEAR(Nodes[3].Location.X, 0.0f, Tolerance);
}
