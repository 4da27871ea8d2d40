/*
 * Checks the heights an example ground target gives, with and without stamps, against numbers
 * worked out by hand. A query for the ground height goes through the interface and gives the bare
 * plane, valley and hill, while GetShapedHeight adds the stamps a shaper has handed over. The
 * tests spawn a target in a game world, set its fields directly and compare the two answers. Later
 * tests cover how stamps overlap, how their lists are kept apart by shaper, and what a client does
 * with them.
 */
#include "Example/KestraneExampleGroundTarget.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "ExampleTerrainTestUtils.h"
#include "Ground/KestraneGroundQuery.h"
#include "Ground/KestraneGroundTarget.h"
#include "KestraneTestShaper.h"

#include <gtest/gtest.h>

namespace
{
	// Leaves room for float rounding: near 1200, the tallest hill here, neighbouring floats are
	// about 1.2e-4 apart.
	constexpr float HeightTolerance = 1e-3f;

	float QueryHeight(AKestraneExampleGroundTarget* Target, const FVector& Location)
	{
		// Starts from a height no case expects, so an answer that is never written fails the
		// comparison instead of passing as a plausible 0.
		float Height = -12345.0f;
		EXPECT_TRUE(IKestraneGroundTarget::Execute_GetKestraneGroundHeight(Target, Location, Height));
		return Height;
	}
}

class ExampleGroundTargetTest : public FGameWorldTest
{
protected:
	AKestraneExampleGroundTarget* SpawnTarget(const FVector& Location = FVector::ZeroVector)
	{
		return Spawn<AKestraneExampleGroundTarget>(Location);
	}
};

TEST_F(ExampleGroundTargetTest, AnalyticPlaneValleyAndHill)
{
	struct FCase
	{
		const char* Name;
		float GroundHeight;
		float ValleyDepth;
		float ValleyHalfWidth;
		float HillHeight;
		float HillRadius;
		// Added to the actor's location before the query. For example, "hill halfway" lies
		// sqrt(3000² + 4000²) = 5000 from the centre, so half of the 1200 remains.
		FVector Offset; // from the actor
		// Valley and hill add up on the plane: "hill in a valley" is 50 - 400 + 300 = -50, and
		// "valley side halfway" is 100 - 0.5 * 800 = -300.
		float Expected;
	};
	// smoothstep(2000, 3200, 2600) = 0.5; smoothstep(0, 10000, 5000) = 0.5.
	const FCase Cases[] = {
		{ "defaults", 0.0f, 0.0f, 2000.0f, 0.0f, 10000.0f, FVector(123456.0f, -98765.0f, 500.0f), 0.0f },
		{ "plane", 250.0f, 0.0f, 2000.0f, 0.0f, 10000.0f, FVector(-7000.0f, 3.0f, 0.0f), 250.0f },
		{ "valley floor edge", 100.0f, 800.0f, 2000.0f, 0.0f, 10000.0f, FVector(2000.0f, 50000.0f, 0.0f), -700.0f },
		{ "valley side halfway", 100.0f, 800.0f, 2000.0f, 0.0f, 10000.0f, FVector(-2600.0f, 0.0f, 0.0f), -300.0f },
		{ "valley gone at 1.6 W", 100.0f, 800.0f, 2000.0f, 0.0f, 10000.0f, FVector(3200.0f, 0.0f, 0.0f), 100.0f },
		{ "valley with zero half width", 100.0f, 800.0f, 0.0f, 0.0f, 10000.0f, FVector(0.0f, 0.0f, 0.0f), 100.0f },
		{ "negative valley depth", 100.0f, -800.0f, 2000.0f, 0.0f, 10000.0f, FVector(0.0f, 0.0f, 0.0f), 100.0f },
		{ "hill top", 0.0f, 0.0f, 2000.0f, 1200.0f, 10000.0f, FVector(0.0f, 0.0f, 0.0f), 1200.0f },
		{ "hill halfway", 0.0f, 0.0f, 2000.0f, 1200.0f, 10000.0f, FVector(3000.0f, -4000.0f, 0.0f), 600.0f },
		{ "hill foot", 0.0f, 0.0f, 2000.0f, 1200.0f, 10000.0f, FVector(0.0f, 10000.0f, 0.0f), 0.0f },
		{ "hill radius below 1 acts as 1", 0.0f, 0.0f, 2000.0f, 1200.0f, 0.0f, FVector(0.5f, 0.0f, 0.0f), 1200.0f * (1.0f - 0.5f) },
		{ "hill in a valley", 50.0f, 400.0f, 1000.0f, 300.0f, 10000.0f, FVector(0.0f, 0.0f, 0.0f), -50.0f },
	};
	const FVector Origin(1000.0f, -2000.0f, 777.0f); // the actor's Z plays no part
	AKestraneExampleGroundTarget* Target = SpawnTarget(Origin);
	// The shape must ignore the actor's yaw. If the valley turned with it, the offset (2000,
	// 50000) would lie about 36770 from the valley's axis and give 100 instead of -700.
	Target->SetActorRotation(FRotator(0.0f, 45.0f, 0.0f));
	for (const FCase& Case : Cases)
	{
		Target->GroundHeight = Case.GroundHeight;
		Target->ValleyDepth = Case.ValleyDepth;
		Target->ValleyHalfWidth = Case.ValleyHalfWidth;
		Target->HillHeight = Case.HillHeight;
		Target->HillRadius = Case.HillRadius;
		EXPECT_NEAR(QueryHeight(Target, Origin + Case.Offset), Case.Expected, HeightTolerance) << Case.Name;
		EXPECT_NEAR(Target->GetShapedHeight(Origin + Case.Offset), Case.Expected, HeightTolerance) << Case.Name << " (no stamps)";
	}
}

TEST_F(ExampleGroundTargetTest, StampsPullTheShapedHeightInListOrder)
{
	AKestraneExampleGroundTarget* Target = SpawnTarget();
	Target->GroundHeight = 100.0f;
	UObject* Shaper = Spawn<AKestraneTestShaper>();

	// A flat disc out to its radius; the later of two overlapping stamps wins inside its flat radius.
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, Shaper, MakeStamps({
		MakeStamp(FVector(0.0f, 0.0f, 500.0f), 1000.0f, 1000.0f),
		MakeStamp(FVector(600.0f, 0.0f, 300.0f), 800.0f, 200.0f),
	}));
	// One unit inside the first stamp's edge. Its flat radius equals its radius, so there is no
	// falloff and the full 500 holds; the second stamp is 1599 away and out of reach.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(-999.0f, 0.0f, 0.0f)), 500.0f, HeightTolerance);
	EXPECT_NEAR(Target->GetShapedHeight(FVector(650.0f, 50.0f, 0.0f)), 300.0f, HeightTolerance);
	// The second stamp is 300 away, so its weight is 1 - 0.074 = 0.926. It pulls from the 500 the
	// first stamp left, not from the plane, giving about 314.8.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(900.0f, 0.0f, 0.0f)), 500.0f + (1.0f - FMath::SmoothStep(200.0f, 800.0f, 300.0f)) * (300.0f - 500.0f), HeightTolerance);
	// Exactly at the first radius only the second stamp acts, on the plane.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(1000.0f, 0.0f, 0.0f)), 100.0f + (1.0f - FMath::SmoothStep(200.0f, 800.0f, 400.0f)) * (300.0f - 100.0f), HeightTolerance);
	// About 1415 from the first stamp and 1077 from the second, beyond both radii, so the plane is
	// untouched.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(1001.0f, 1000.0f, 0.0f)), 100.0f, HeightTolerance);
	// No ground clearance; queries keep the unshaped plane.
	EXPECT_NEAR(QueryHeight(Target, FVector(0.0f, 0.0f, 0.0f)), 100.0f, HeightTolerance);
	EXPECT_EQ(Target->GetStampCount(), 2);

	// Half strength pulls halfway.
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, Shaper, MakeStamps({ MakeStamp(FVector(0.0f, 0.0f, 500.0f), 1000.0f, 1000.0f, 0.5f) }));
	// 100 + 0.5 * (500 - 100) = 300. This also shows that the earlier list is gone: pulling from
	// its 500 would have left 500.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(0.0f, 0.0f, 0.0f)), 300.0f, HeightTolerance);
}

TEST_F(ExampleGroundTargetTest, KeepsOneListPerShaper)
{
	AKestraneExampleGroundTarget* Target = SpawnTarget();
	UObject* ShaperA = Spawn<AKestraneTestShaper>();
	UObject* ShaperB = Spawn<AKestraneTestShaper>();
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, ShaperA, MakeStamps({ MakeStamp(FVector(0.0f, 0.0f, 500.0f)), MakeStamp(FVector(5000.0f, 0.0f, 500.0f)) }));
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, ShaperA, MakeStamps({ MakeStamp(FVector(9000.0f, 0.0f, 200.0f)) }));
	EXPECT_EQ(Target->GetStampCount(), 1) << "the second list replaces the first";
	// A stamp of the first list stood here, so the height has to fall back to the plane, not just
	// the count.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(0.0f, 0.0f, 0.0f)), 0.0f, HeightTolerance);
	EXPECT_NEAR(Target->GetShapedHeight(FVector(9000.0f, 0.0f, 0.0f)), 200.0f, HeightTolerance);

	IKestraneGroundTarget::Execute_RemoveKestraneStamps(Target, ShaperB);
	EXPECT_EQ(Target->GetStampCount(), 1) << "a shaper never stored removes nothing";
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Target, ShaperB, MakeStamps({ MakeStamp(FVector(-9000.0f, 0.0f, 50.0f)) }));
	EXPECT_EQ(Target->GetStampCount(), 2);
	IKestraneGroundTarget::Execute_RemoveKestraneStamps(Target, ShaperA);
	// The stamp left over belongs to ShaperB, as removal goes by shaper and leaves the other lists
	// alone.
	EXPECT_EQ(Target->GetStampCount(), 1);
	EXPECT_NEAR(Target->GetShapedHeight(FVector(9000.0f, 0.0f, 0.0f)), 0.0f, HeightTolerance);
}

TEST_F(ExampleGroundTargetTest, TakesStampsFromShapersButNotOnClients)
{
	AKestraneExampleGroundTarget* Target = SpawnTarget();
	Target->GroundHeight = -40.0f;
	AKestraneTestShaper* Shaper = Spawn<AKestraneTestShaper>();
	Shaper->SetStraightShape(FVector2D(-3000.0f, 0.0f), FVector2D(3000.0f, 0.0f), 250.0f);
	Shaper->ApplyGroundTargets();
	EXPECT_EQ(Target->GetStampCount(), Shaper->AppliedStamps.Num());
	// The tolerance is wider than elsewhere because these stamps come from the shaper's own road
	// shape, not from values placed by hand.
	EXPECT_NEAR(Target->GetShapedHeight(FVector(0.0f, 0.0f, 0.0f)), 250.0f, 1.0f);

	// The query chain answers the plane everywhere, under the road too.
	TArray<FVector2D> Points = { FVector2D(0.0f, 0.0f), FVector2D(1.0e6f, -1.0e6f) };
	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(World, Points, Heights, Found);
	EXPECT_TRUE(Found[0] && Found[1]);
	EXPECT_NEAR(Heights[0], -40.0f, HeightTolerance);
	EXPECT_NEAR(Heights[1], -40.0f, HeightTolerance);

	World->SetNetMode(NM_Client);
	// Moves the road 5000 to the side, so the point checked below is on the new road and not on
	// the one already stamped before the switch to a client.
	Shaper->SetStraightShape(FVector2D(-3000.0f, 5000.0f), FVector2D(3000.0f, 5000.0f), 250.0f);
	Shaper->ApplyGroundTargets();
	EXPECT_NEAR(Target->GetShapedHeight(FVector(0.0f, 5000.0f, 0.0f)), -40.0f, HeightTolerance) << "clients keep the unshaped ground";
}
