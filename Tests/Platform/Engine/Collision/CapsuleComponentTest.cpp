#include "Components/CapsuleComponent.h"

#include "CollisionTestActors.h"
#include "EngineTestFixture.h"

class CapsuleComponentTest : public FGameWorldTest
{
};

TEST_F(CapsuleComponentTest, SizesAreClampedAndScaleUniformly)
{
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), 22.0f);
	EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 44.0f);
	struct FCase
	{
		float Radius, HalfHeight, ExpectedRadius, ExpectedHalfHeight;
	};
	// The half height includes the caps, so it is never below the radius; the radius never below 0.
	const FCase Cases[] = {{30.0f, 90.0f, 30.0f, 90.0f}, {50.0f, 20.0f, 50.0f, 50.0f}, {-5.0f, -10.0f, 0.0f, 0.0f}};
	for (const FCase& Case : Cases)
	{
		Capsule->SetCapsuleSize(Case.Radius, Case.HalfHeight);
		EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), Case.ExpectedRadius);
		EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), Case.ExpectedHalfHeight);
	}

	// The smallest axis scale (by magnitude) scales both sizes, so the capsule stays round.
	Capsule->InitCapsuleSize(30.0f, 90.0f);
	Capsule->SetWorldScale3D(FVector(2.0f, -0.5f, 3.0f));
	EXPECT_NEAR(Capsule->GetScaledCapsuleRadius(), 15.0f, 1e-5f);
	EXPECT_NEAR(Capsule->GetScaledCapsuleHalfHeight(), 45.0f, 1e-5f);
	const FCollisionShape Shape = Capsule->GetCollisionShape(1.0f);
	EXPECT_TRUE(Shape.IsCapsule());
	EXPECT_NEAR(Shape.Radius, 16.0f, 1e-5f);
	EXPECT_NEAR(Shape.HalfHeight, 46.0f, 1e-5f);
}
