/*
 * Checks the budget that caps the triangles and instances of one road rebuild. The first test
 * drives the counter by itself; the others put oversized profiles or small limits on a spawned
 * road, rebuild it and read the outcome from the road's arrays, its BuildInfo text and the
 * captured log. Limits and profile have to be in place before Rebuild, which is why Build runs its
 * Setup callback first.
 */
#include "Road/KestraneBuildBudget.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "RoadChunkTestUtils.h"
#include "Templates/Function.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(KestraneBuildBudgetTest, RefusesPastItsLimitAndThenEverything)
{
	FKestraneBuildBudget Budget;
	// The triangle limit comes first, then the instance limit. A request that meets its limit
	// exactly still fits, here 10 of 10.
	Budget.Start(10, 3);
	EXPECT_TRUE(Budget.Reserve(EKestraneBudget::Triangles, 10));
	EXPECT_TRUE(Budget.Fits(EKestraneBudget::Instances, 3));
	EXPECT_EQ(Budget.Describe(), FString());

	// Past the limit: refused, nothing taken, and from then on nothing fits.
	EXPECT_FALSE(Budget.Reserve(EKestraneBudget::Instances, 5));
	EXPECT_EQ(Budget.GetUsed(EKestraneBudget::Instances), 0);
	EXPECT_FALSE(Budget.Reserve(EKestraneBudget::Triangles, 0));
	EXPECT_TRUE(Budget.IsExceeded());
	EXPECT_EQ(Budget.Describe(), FString(TEXT("over the instance budget of 3 by 2 (InstanceBudget): built no further")));

	// A request far past any count neither wraps nor fits; a new rebuild starts afresh.
	Budget.Start(2000000, 0);
	// 4 << 60 is 2^62, whose low 32 bits are all zero: cut down to 32 bits it would look like a
	// request for nothing.
	EXPECT_FALSE(Budget.Reserve(EKestraneBudget::Triangles, int64(4) << 60));
	EXPECT_EQ(Budget.Describe(), FString::Printf(TEXT("over the triangle budget of 2000000 by %lld (TriangleBudget): built no further"), (int64(4) << 60) - 2000000));
}

class KestraneBuildBudgetRoadTest : public FGameWorldTest
{
protected:
	UKestraneProfile* Profile = NewObject<UKestraneProfile>();
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	UMaterialInterface* Paint = KestraneChunkTest::NewMaterial(TEXT("M_Paint"));

	/** Posts every 1000 cm on both sides of the default 4000 cm road: five a side. */
	FKestraneScatterRule Posts() const
	{
		FKestraneScatterRule Rule;
		Rule.Mesh = Mesh;
		Rule.Side = EKestraneSide::Both;
		Rule.Spacing = 1000.0f;
		return Rule;
	}

	/** A default road with Profile, rebuilt with its log captured. */
	AKestraneRoad* Build(TFunctionRef<void(AKestraneRoad&)> Setup, std::string& OutLog)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->Profile = Profile;
		Setup(*Road);
		// Capturing starts after the spawn and the setup, so OutLog holds what this one rebuild
		// wrote and replaces what an earlier call left there.
		testing::internal::CaptureStderr();
		Road->Rebuild();
		OutLog = testing::internal::GetCapturedStderr();
		return Road;
	}
};

TEST_F(KestraneBuildBudgetRoadTest, OneHugeNumberStopsAtTheTriangleBudget)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(UKestraneProfile&)> Inflate;
		// Tells how far the rebuild got: the wire case is refused after chunks are made, the
		// others before the first one.
		bool bBuildsChunks;
	};
	const FCase Cases[] = {
		{ "100,000 custom parts", [](UKestraneProfile& P)
			{
				P.bUseQuickLayout = false;
				P.CustomParts.Init(KestraneChunkTest::Part(EKestranePartKind::Surface, 1.0f), 100000);
			}, false },
		{ "100,000 extra markings", [this](UKestraneProfile& P)
			{
				FKestraneMarking Line;
				Line.Material = Paint;
				Line.Offset = 50.0f;
				Line.bMirror = true;
				P.ExtraMarkings.Init(Line, 100000);
			}, false },
		{ "a 100,000-point extrusion", [](UKestraneProfile& P)
			{
				FKestraneExtrusion& Rail = P.Extrusions.AddDefaulted_GetRef();
				for (int32 Point = 0; Point < 100000; ++Point)
				{
					// X flips between 0 and 1 while Y climbs 0.01 a point, so no two points of the
					// shape coincide.
					Rail.Shape.Add(FVector2D(Point % 2, Point * 0.01f));
				}
			}, false },
		{ "10,000 wire attach points", [this](UKestraneProfile& P)
			{
				FKestraneScatterRule& Rule = P.Decoration.Add_GetRef(Posts());
				Rule.Spacing = 500.0f;
				Rule.bConnectWithWires = true;
				for (int32 Point = 0; Point < 10000; ++Point)
				{
					Rule.WireAttachPoints.Add(FVector(0, 0, 100 + Point));
				}
			}, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh profile for each case, since Build hands this member to the road and an earlier
		// case's inflation would otherwise stay in it.
		Profile = NewObject<UKestraneProfile>();
		Case.Inflate(*Profile);
		std::string Log;
		AKestraneRoad* const Road = Build([](AKestraneRoad&) {}, Log);

		EXPECT_TRUE(Road->Budget.IsExceeded());
		// A refused request takes nothing, so the count stays within the limit even though the
		// build ran out.
		EXPECT_LE(Road->Budget.GetUsed(EKestraneBudget::Triangles), Road->TriangleBudget);
		EXPECT_EQ(Road->ChunkMeshes.Num() > 0, Case.bBuildsChunks);
		EXPECT_EQ(Road->WireMeshes.Num(), 0);
		EXPECT_EQ(Road->GetWireCount(), 0);
		EXPECT_TRUE(Road->BuildInfo.Contains(TEXT(" | over the triangle budget of 4000000 by "))) << ToUtf8(Road->BuildInfo);
		EXPECT_NE(Log.find("LogKestrane: Warning: " + ToUtf8(Road->GetName()) + ": " + ToUtf8(Road->BuildInfo)), std::string::npos) << Log;
		Road->Destroy();
	}
}

TEST_F(KestraneBuildBudgetRoadTest, ABillionLanesAreRefusedBeforeThePartsAreMade)
{
	// Both sides together ask for 2 x 2 x (10^9 + 6) = 4,000,000,024 triangles, past the range of
	// int32; less the limit of 4,000,000 that leaves the 3,996,000,024 in the message.
	Profile->LanesPerSide = 1000000000;
	std::string Log;
	AKestraneRoad* const Road = Build([](AKestraneRoad&) {}, Log);

	// Two triangles per part at the least: 2 x (10^9 lanes + 6 other parts) a side.
	EXPECT_EQ(Road->BuildInfo, FString(TEXT("Not built: the cross-section alone is over the triangle budget of 4000000 by 3996000024 (TriangleBudget): built no further")));
	EXPECT_EQ(Road->CrossSection.RightParts.Num(), 0);
	EXPECT_EQ(Road->Samples.Num(), 0);
	EXPECT_EQ(Road->ChunkMeshes.Num(), 0);
	EXPECT_NE(Log.find("Not built: the cross-section alone"), std::string::npos) << Log;

	// The same profile builds once the budget allows it (a smaller number here, not a billion).
	Profile->LanesPerSide = 2;
	// Rebuild starts the budget again, so the earlier refusal doesn't carry over.
	Road->Rebuild();
	EXPECT_FALSE(Road->Budget.IsExceeded());
	EXPECT_GT(Road->ChunkMeshes.Num(), 0);
}

TEST_F(KestraneBuildBudgetRoadTest, BudgetsAreSettableAndSayByHowMuch)
{
	Profile->Decoration.Add(Posts());
	std::string Log;
	AKestraneRoad* const Full = Build([](AKestraneRoad&) {}, Log);
	ASSERT_EQ(Full->GetDecorationCount(), 10);
	EXPECT_EQ(Full->Budget.GetUsed(EKestraneBudget::Instances), 10);
	EXPECT_FALSE(Full->BuildInfo.Contains(TEXT("budget")));
	EXPECT_EQ(Log, "");

	// The ten posts are asked for in one go: 10 - 7 = 3 over, and none is placed rather than the
	// first seven. Chunks count against the other budget and are still built.
	AKestraneRoad* const Few = Build([](AKestraneRoad& Road) { Road.InstanceBudget = 7; }, Log);
	EXPECT_EQ(Few->GetDecorationCount(), 0);
	EXPECT_GT(Few->ChunkMeshes.Num(), 0);
	EXPECT_TRUE(Few->BuildInfo.EndsWith(TEXT(" | over the instance budget of 7 by 3 (InstanceBudget): built no further"))) << ToUtf8(Few->BuildInfo);

	// Room for the cross-section but not for a chunk: the first chunk is refused, so is everything after it.
	AKestraneRoad* const None = Build([](AKestraneRoad& Road) { Road.TriangleBudget = 100; }, Log);
	EXPECT_EQ(None->ChunkMeshes.Num(), 0);
	EXPECT_EQ(None->GetDecorationCount(), 0);
	EXPECT_TRUE(None->BuildInfo.StartsWith(TEXT("40 m, 0 chunks, 0 triangles, 0 decoration items, 0 bridges | over the triangle budget of 100 by "))) << ToUtf8(None->BuildInfo);
}
