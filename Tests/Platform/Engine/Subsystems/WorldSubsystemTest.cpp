/*
 * Checks which world types get which world subsystems, and how long those subsystems live. The
 * first test creates a world of each listed type and compares the subsystems it finds with a
 * table; the second follows one subsystem from CreateWorld through DestroyWorld to garbage
 * collection. The test subsystems and actors record their calls in static storage shared by the
 * tests, so it is reset before it is read.
 */
#include "Subsystems/WorldSubsystem.h"

#include "Engine/World.h"
#include "TestLifecycleActor.h"
#include "TestSubsystem.h"
#include "TestWorldSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WorldSubsystemTest, EachWorldMakesItsOwnForTheTypesTheClassSupports)
{
	struct FCase
	{
		EWorldType::Type Type;
		bool bDefault;
		bool bGameOnly;
	};
	// bDefault is for a subsystem that keeps the base class's choice of world types, bGameOnly for
	// one that overrides DoesSupportWorldType.
	const FCase Cases[] = {
		{EWorldType::None, false, false},
		{EWorldType::Game, true, true},
		{EWorldType::Editor, true, false},
		{EWorldType::PIE, true, false},
		{EWorldType::EditorPreview, false, false},
		{EWorldType::GamePreview, false, false},
		{EWorldType::Inactive, false, false},
	};
	for (const FCase& Case : Cases)
	{
		UWorld* World = UWorld::CreateWorld(Case.Type, false);
		UTestWorldSubsystem* Subsystem = World->GetSubsystem<UTestWorldSubsystem>();
		EXPECT_EQ(Subsystem != nullptr, Case.bDefault) << static_cast<int>(Case.Type);
		EXPECT_EQ(World->GetSubsystem<UTestGameOnlyWorldSubsystem>() != nullptr, Case.bGameOnly) << static_cast<int>(Case.Type);
		if (Subsystem)
		{
			EXPECT_EQ(Subsystem->GetWorld(), World);
			EXPECT_TRUE(Subsystem->bLevelAtInitialize);
		}
		// The total catches extra subsystems too: 1 + 1 = 2 for Game, 1 + 0 = 1 for Editor and
		// PIE, 0 for the rest.
		EXPECT_EQ(World->GetSubsystems().Num(), int32(Case.bDefault) + int32(Case.bGameOnly));
		// Game-instance subsystems are not world subsystems.
		EXPECT_EQ(World->GetSubsystem<UTestSubsystem>(), nullptr);
		World->DestroyWorld(false);
	}
	CollectGarbage();

	UWorld* First = UWorld::CreateWorld(EWorldType::Game, false);
	UWorld* Second = UWorld::CreateWorld(EWorldType::Game, false);
	EXPECT_NE(First->GetSubsystem<UTestWorldSubsystem>(), Second->GetSubsystem<UTestWorldSubsystem>());
	First->DestroyWorld(false);
	Second->DestroyWorld(false);
	CollectGarbage();
}

TEST(WorldSubsystemTest, LivesFromCreateWorldUntilTheActorsOfDestroyWorldEndedPlay)
{
	// The counts are static and the worlds of other tests add to them, so they start again from
	// zero here.
	UTestWorldSubsystem::Counts() = {};
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
	EXPECT_EQ(UTestWorldSubsystem::Counts().Initializes, 1);
	EXPECT_FALSE(World->GetSubsystem<UTestWorldSubsystem>()->bActorsAtInitialize) << "made before any actor";
	World->SpawnActor<ATestLifecycleActor>()->Tag = 1;
	World->BeginPlay();

	const TWeakObjectPtr<UTestWorldSubsystem> Subsystem(World->GetSubsystem<UTestWorldSubsystem>());
	// The weak pointer does not keep the subsystem alive, so surviving this collection is the
	// world's doing.
	CollectGarbage();
	ASSERT_TRUE(Subsystem.IsValid()) << "the world keeps its subsystems alive";
	EXPECT_EQ(World->GetSubsystem<UTestWorldSubsystem>(), Subsystem.Get());

	// Removes the construct and begin entries, leaving only what DestroyWorld causes.
	ATestLifecycleActor::Log().clear();
	World->DestroyWorld(false);
	EXPECT_EQ(UTestWorldSubsystem::Counts().Deinitializes, 1);
	// Deinitialize copies the actor log at that moment. The copy already holds the end entry of
	// the actor with Tag 1; had the subsystem gone first, it would be empty.
	EXPECT_EQ(UTestWorldSubsystem::Counts().LifecycleAtDeinitialize, (std::vector<std::string>{"1:end" + std::to_string(static_cast<int>(EEndPlayReason::Quit))})) << "the actors ended play first";
	EXPECT_EQ(World->GetSubsystem<UTestWorldSubsystem>(), nullptr);
	CollectGarbage();
	EXPECT_FALSE(Subsystem.IsValid()) << "a destroyed world lets its subsystems go";
}
