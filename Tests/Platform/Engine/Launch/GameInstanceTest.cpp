/*
 * Takes a game instance through Init and Shutdown without an engine loop, and reads from the
 * subsystems' shared log in which order they start and stop.
 */
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "TestDeclinedSubsystem.h"
#include "TestDependentSubsystem.h"
#include "TestSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(GameInstanceTest, MakesEveryAgreeingSubsystemOnceAndTearsThemDownInReverse)
{
	// The log is static and may hold entries from earlier tests in the same process.
	UTestSubsystem::Log().clear();
	UGameInstance* GameInstance = NewObject<UGameInstance>(GetTransientPackage());
	// Rooted so that the collection below cannot take the instance itself.
	GameInstance->AddToRoot();
	GameInstance->Init();

	UTestSubsystem* Base = GameInstance->GetSubsystem<UTestSubsystem>();
	UTestDependentSubsystem* Dependent = GameInstance->GetSubsystem<UTestDependentSubsystem>();
	ASSERT_NE(Base, nullptr);
	ASSERT_NE(Dependent, nullptr);
	EXPECT_EQ(Base->GetGameInstance(), GameInstance);
	EXPECT_EQ(Dependent->Dependency, Base);
	EXPECT_EQ(GameInstance->GetSubsystem<UTestDeclinedSubsystem>(), nullptr);
	// The dependency is made first, whatever the registration order, and each only once.
	EXPECT_EQ(UTestSubsystem::Log(), (std::vector<std::string>{"init", "init dependent"}));

	CollectGarbage();
	EXPECT_EQ(GameInstance->GetSubsystem<UTestSubsystem>(), Base) << "the game instance keeps its subsystems alive";

	GameInstance->Shutdown();
	// Reverse order lets the dependent subsystem stop while the one it needs is still running.
	EXPECT_EQ(UTestSubsystem::Log(), (std::vector<std::string>{"init", "init dependent", "deinit dependent", "deinit"}));
	EXPECT_EQ(GameInstance->GetSubsystem<UTestSubsystem>(), nullptr);
	GameInstance->RemoveFromRoot();
	CollectGarbage();
}
