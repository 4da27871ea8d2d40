/*
 * Checks the state that primitive components keep for collision, materials, drawing and box size
 * by setting values and reading them back. The first two tests use static mesh components without
 * an owner or registration, so they cover stored state alone. The box test attaches to a scaled
 * actor, because its result depends on the parent's transform.
 */
#include "Components/PrimitiveComponent.h"

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "Materials/Material.h"
#include "TestLifecycleActor.h"

class PrimitiveComponentTest : public FGameWorldTest
{
};

TEST_F(PrimitiveComponentTest, CollisionProfilesSetTheCollisionState)
{
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>();
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAllDynamic")));
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	struct FCase
	{
		const TCHAR* Profile;
		ECollisionEnabled::Type Expected;
	};
	const FCase Cases[] = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics},
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision},
		// A profile this layer does not know keeps the current state.
		{TEXT("SomeCustomProfile"), ECollisionEnabled::NoCollision},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics},
	};
	// One component goes through the cases in order. The unknown profile is expected to give
	// NoCollision only because the case before it left that state; its name is stored all the
	// same.
	for (const FCase& Case : Cases)
	{
		Mesh->SetCollisionProfileName(Case.Profile);
		EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(Case.Profile));
		EXPECT_EQ(Mesh->GetCollisionEnabled(), Case.Expected) << TCHAR_TO_UTF8(Case.Profile);
	}
	// Switching collision directly overrides the state but leaves the profile name, so the name
	// alone does not tell the current state.
	Mesh->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	EXPECT_TRUE(Mesh->IsCollisionEnabled());
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("Pawn")));
}

TEST_F(PrimitiveComponentTest, MaterialSlotsAndDrawSettings)
{
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>();
	UMaterial* Material = NewObject<UMaterial>();
	TArray<UMaterialInterface*> Used;
	Mesh->GetUsedMaterials(Used);
	EXPECT_EQ(Used.Num(), 0);

	// Setting slot 2 makes slots 0 and 1 empty; used materials keep the empty slots.
	Mesh->SetMaterial(2, Material);
	// A negative slot is ignored, so the count stays at 3.
	Mesh->SetMaterial(-1, Material);
	EXPECT_EQ(Mesh->GetNumMaterials(), 3);
	EXPECT_EQ(Mesh->GetMaterial(2), Material);
	EXPECT_EQ(Mesh->GetMaterial(0), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(5), nullptr);
	Mesh->GetUsedMaterials(Used);
	EXPECT_EQ(Used, (TArray<UMaterialInterface*>{nullptr, nullptr, Material}));

	UStaticMesh* Asset = NewObject<UStaticMesh>();
	EXPECT_TRUE(Mesh->SetStaticMesh(Asset));
	// Setting the mesh it already has reports false, meaning that nothing changed.
	EXPECT_FALSE(Mesh->SetStaticMesh(Asset));
	EXPECT_EQ(Mesh->GetStaticMesh(), Asset);

	EXPECT_TRUE(Mesh->CastShadow);
	Mesh->SetCastShadow(false);
	EXPECT_FALSE(Mesh->CastShadow);
	Mesh->SetCullDistance(25000.0f);
	EXPECT_EQ(Mesh->LDMaxDrawDistance, 25000.0f);
	// A negative distance is clamped to 0.
	Mesh->SetCullDistance(-5.0f);
	EXPECT_EQ(Mesh->LDMaxDrawDistance, 0.0f);
}

TEST_F(PrimitiveComponentTest, BoxExtentScalesWithTheComponent)
{
	ATestLifecycleActor* Owner = Spawn<ATestLifecycleActor>();
	Owner->SetActorScale3D(FVector(1, 2, 3));
	UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
	Box->SetupAttachment(Owner->Root);
	Box->RegisterComponent();
	EXPECT_EQ(Box->GetUnscaledBoxExtent(), FVector(32, 32, 32));
	Box->SetBoxExtent(FVector(10, 20, 30));
	// The box inherits the actor's scale of (1, 2, 3), giving 10 * 1, 20 * 2 and 30 * 3; the
	// unscaled extent is stored apart from it.
	const FVector Scaled = Box->GetScaledBoxExtent();
	EXPECT_NEAR(Scaled.X, 10.0f, 1e-4f);
	EXPECT_NEAR(Scaled.Y, 40.0f, 1e-4f);
	EXPECT_NEAR(Scaled.Z, 90.0f, 1e-4f);
}
