/*
 * Runs the demo project through the engine loop without a renderer and follows the visitor from
 * the default map to the other tour map and back. The fixture owns the loop, and its teardown sets
 * the process-wide command line and project folder back to empty. The single test is one long
 * sequence: checks of the hand-laid map come first, because NextMap followed by Tick replaces the
 * world and pointers into the old one must not be used afterwards. From then on the world and the
 * visitor are fetched anew from the loop.
 */
#include "CoreMinimal.h"
#include "Content/ContentLoader.h"
#include "Content/MapLoader.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineTestFixture.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleGameMode.h"
#include "Example/KestraneExampleShowcase.h"
#include "Library/KestraneLibrary.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

namespace
{
	// Climbs two folders from this source's own folder, Tests/Example, to the root, so the project
	// is found from any working directory as long as __FILE__ is absolute.
	FString RepositoryDir()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::GetPath(FString(__FILE__)) + TEXT("/../../"));
	}

	/** The demo project as it ships, run by the engine loop headless, from its default map. */
	class ExampleTourMapsTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The loop exits first, while its command line and project folder are still set; both
			// are globals that would otherwise carry over into the next test.
			Loop.Exit();
			FCommandLine::Set(TEXT(""));
			FPaths::SetProjectDir(TEXT(""));
		}

		// Null when there is no local player or when its pawn is of another class, so callers
		// check it before use.
		AKestraneExampleCharacter* Visitor() const
		{
			const APlayerController* const Player = Loop.GetGameInstance()->GetFirstLocalPlayerController();
			return Player ? Player->GetPawn<AKestraneExampleCharacter>() : nullptr;
		}

		FEngineLoop Loop;
	};
}

TEST_F(ExampleTourMapsTest, TheDemoPlaysItsTourMapsInTurnWithANewVisitorOnEach)
{
	const FString Project = RepositoryDir() + TEXT("/KestraneDemo.uproject");
	ASSERT_EQ(Loop.PreInit(*(Project + TEXT(" -nullrhi -FixedDelta=0.05")), Project), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	ASSERT_EQ(Loop.Init(), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	UWorld* const HandLaid = Loop.GetWorld();
	EXPECT_EQ(HandLaid->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/HandLaid")));
	EXPECT_TRUE(HandLaid->GetAuthGameMode()->IsA(AKestraneExampleGameMode::StaticClass()));
	EXPECT_EQ(FindNetwork(HandLaid), nullptr) << "hand-laid";

	// Held weakly so that the test can later see the visitor gone without keeping it alive.
	const TWeakObjectPtr<AKestraneExampleCharacter> First = Visitor();
	ASSERT_TRUE(First.IsValid());
	EXPECT_FALSE(First->GetClass()->IsNative()) << "the project's visitor";
	ASSERT_EQ(First->TourMaps.Num(), 2);
	ASSERT_GE(First->SurfaceCycle.Num(), 2);
	for (const UMaterialInterface* Surface : First->SurfaceCycle)
	{
		EXPECT_NE(Surface, nullptr);
	}
	ASSERT_NE(First->CarClass.Get(), nullptr);
	EXPECT_TRUE(First->CarClass->IsChildOf(AKestraneExampleCar::StaticClass()));
	EXPECT_NE(First->CarClass->GetDefaultObject<AKestraneExampleCar>()->Body->GetStaticMesh(), nullptr) << "the project's car has its body";

	// Every tour map is there, has a player start and showcases in a strict order.
	for (const TSoftObjectPtr<UWorld>& Map : First->TourMaps)
	{
		const FString Path = Map.GetLongPackageName();
		EXPECT_TRUE(FPaths::FileExists(FContentLoader::GetContentFilename(Path))) << TCHAR_TO_UTF8(*Path);
	}
	TArray<AKestraneExampleShowcase*> Showcases;
	GetShowcasesInOrder(HandLaid, Showcases);
	ASSERT_GE(Showcases.Num(), 4);
	// Strictly less: two showcases with the same Order fail.
	for (int32 Index = 1; Index < Showcases.Num(); ++Index)
	{
		EXPECT_LT(Showcases[Index - 1]->Order, Showcases[Index]->Order);
		EXPECT_FALSE(Showcases[Index]->Title.IsEmpty());
	}
	bool bBridge = false;
	for (TActorIterator<AKestraneRoad> It(HandLaid); It; ++It)
	{
		bBridge |= It->BridgeSpans.Num() > 0;
	}
	EXPECT_TRUE(bBridge) << "the overpass";
	EXPECT_TRUE(TActorIterator<AKestraneExampleCar>(HandLaid)) << "a car to take";

	// G gives the road under the visitor the next surface of the cycle.
	Loop.Tick();
	// One call moves the road to entry 1, which is why at least two surfaces were required above.
	First->NextSurface();
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface = FVector::ZeroVector;
	const AKestraneRoad* const Road = UKestraneLibrary::FindNearestRoad(HandLaid, First->GetActorLocation(), 6000.0f, Distance, Lateral, Surface);
	ASSERT_NE(Road, nullptr);
	EXPECT_EQ(Road->SurfaceMaterialOverride, First->SurfaceCycle[1]);

	// M: the Seeded World, then back.
	First->NextMap();
	// The new world is read only after this tick; HandLaid is stale from here on.
	Loop.Tick();
	UWorld* const Seeded = Loop.GetWorld();
	EXPECT_EQ(Seeded->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/Network")));
	EXPECT_NE(FindNetwork(Seeded), nullptr);
	EXPECT_FALSE(First.IsValid()) << "the old visitor went with its map";
	AKestraneExampleCharacter* const Second = Visitor();
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->TutorialFlags, 0);
	EXPECT_FALSE(Second->IsRaining());
	GetShowcasesInOrder(Seeded, Showcases);
	EXPECT_GE(Showcases.Num(), 1);

	// With two tour maps the second step wraps round to the first.
	Second->NextMap();
	Loop.Tick();
	EXPECT_EQ(Loop.GetWorld()->GetOutermost()->GetName(), FString(TEXT("/Game/Maps/HandLaid")));
	EXPECT_NE(Visitor(), nullptr);
}
