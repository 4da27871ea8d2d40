/*
 * Spawns a static mesh actor in a game world and checks the defaults of its mesh component: the
 * BlockAll collision profile, the world-static object type and static mobility.
 */
#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"
#include "EngineTestFixture.h"

class StaticMeshActorTest : public FGameWorldTest
{
};

TEST_F(StaticMeshActorTest, IsStaticWorldGeometryThatBlocksEverything)
{
	AStaticMeshActor* Actor = Spawn<AStaticMeshActor>();
	UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
	ASSERT_NE(Component, nullptr);
	EXPECT_EQ(Component->GetCollisionProfileName(), FName(TEXT("BlockAll")));
	// Ground traces look for world-static objects only.
	EXPECT_EQ(Component->GetCollisionObjectType(), ECC_WorldStatic);
	EXPECT_EQ(Component->Mobility, EComponentMobility::Static);
}
