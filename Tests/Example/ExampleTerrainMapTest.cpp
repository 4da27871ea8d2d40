#include "Example/KestraneExampleTerrain.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Content/ContentTestFixture.h"
#include "Content/MapLoader.h"
#include "EngineUtils.h"
#include "Road/KestraneRoad.h"

/** The shipped example map, loaded from the repository's own project folder. */
class ExampleTerrainMapTest : public TProjectWorldTest<FGameWorldTest>
{
protected:
	FString GetProjectDir() const override { return FPaths::GetPath(FString(__FILE__)) + TEXT("/../../"); }
};

TEST_F(ExampleTerrainMapTest, RoadsStampTheTerrainAndRunOnItsShapedGround)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("ExampleTerrain"), Error)) << ToUtf8(Error);
	EXPECT_TRUE(Error.IsEmpty()) << ToUtf8(Error);
	TickWorld(0.016f);

	TActorIterator<AKestraneExampleTerrain> Terrain(World);
	ASSERT_TRUE(Terrain);
	EXPECT_EQ(Terrain->Chunks.Num(), 16);
	ASSERT_EQ(Terrain->ScatterComponents.Num(), 2);
	EXPECT_GT(Terrain->ScatterComponents[0]->GetInstanceCount(), 0);
	EXPECT_FALSE(Terrain->bShapeDirty);

	int32 Roads = 0;
	int32 Stamps = 0;
	for (TActorIterator<AKestraneRoad> Road(World); Road; ++Road)
	{
		++Roads;
		Stamps += Road->AppliedStamps.Num();
		ASSERT_GE(Road->Samples.Num(), 2) << ToUtf8(Road->GetName());
		// Along the centre line the ground lies its clearance below the road, give or take the
		// stamps' blend between their centres.
		for (const FKestranePathSample& Sample : Road->Samples)
		{
			EXPECT_NEAR(Terrain->GetShapedHeightAt(Sample.Location), Sample.Location.Z - Terrain->GroundClearance, 40.0f) << ToUtf8(Road->GetName()) << " at " << Sample.Distance;
		}
	}
	EXPECT_EQ(Roads, 3);
	EXPECT_GT(Stamps, 0);
	EXPECT_EQ(Terrain->GetStampCount(), Stamps);
}
