#include "Road/KestraneRoad.h"

#include "Content/ContentTestFixture.h"
#include "Content/MapLoader.h"
#include "Editor/KestraneGroundBaseline.h"
#include "EngineUtils.h"
#include "KestraneTestGroundTarget.h"
#include "Misc/Paths.h"

/** Maps under Data/ beside this file, loaded into a game world whose play has begun. */
class LoadedRoadTest : public TProjectWorldTest<FGameWorldTest>
{
protected:
	FString GetProjectDir() const override { return FPaths::GetPath(FString(__FILE__)) + TEXT("/Data/"); }
};

TEST_F(LoadedRoadTest, LoadedRoadBuildsOnTheGroundWhateverTheOrderOfTheMap)
{
	// A road at Z 500 over flat ground at Z 0, listed before and after the ground target.
	for (const TCHAR* Map : {TEXT("/Game/Maps/RoadBeforeGround"), TEXT("/Game/Maps/GroundBeforeRoad")})
	{
		SCOPED_TRACE(ToUtf8(FString(Map)));
		FString Error;
		ASSERT_TRUE(FMapLoader::LoadMap(World, Map, Error)) << ToUtf8(Error);
		EXPECT_TRUE(Error.IsEmpty()) << ToUtf8(Error);
		TActorIterator<AKestraneRoad> Road(World);
		ASSERT_TRUE(Road);
		ASSERT_TRUE(Road->bBuilt);
		ASSERT_GE(Road->Samples.Num(), 2);
		for (const FKestranePathSample& Sample : Road->Samples)
		{
			EXPECT_TRUE(Sample.bHasGround);
			EXPECT_NEAR(Sample.Location.Z, 0.0f, 0.01f);
		}
		EXPECT_TRUE(TActorIterator<AKestraneTestGroundTarget>(World));
		EXPECT_FALSE(TActorIterator<AKestraneGroundBaseline>(World)) << "the baseline is editor-only";

		World->DestroyWorld(false);
		World = UWorld::CreateWorld(EWorldType::Game, false);
		World->BeginPlay();
	}
}
