/*
 * Drives AKestraneRoad::Rebuild with small scatter rules on a straight 4000 cm road and checks the
 * instances and wires it leaves behind. A test starts from CentrePosts, changes the fields it is
 * about, puts the rule into the profile's Decoration array and only then spawns the road, because
 * Rebuild turns rules into components. Results are read back from DecorationComponents, WireMeshes
 * and WireCount. Since the road runs along +X from the origin, an item's X is its distance along
 * the road and the sign of its Y tells its side. Tests that loop over cases replace the rule or
 * destroy their actors, so that one case cannot change the next.
 */
#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "KestraneTestGroundTarget.h"
#include "KestraneTestShaper.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "Templates/Function.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float PositionTolerance = 0.01f;

	/** A rule of posts every 1000 cm on the centre line, nothing random unless a test asks. */
	FKestraneScatterRule CentrePosts(UStaticMesh* Mesh)
	{
		// With these values a 4000 cm road gets five posts, both ends included, which is the count
		// several tests below rely on.
		FKestraneScatterRule Rule;
		Rule.Mesh = Mesh;
		Rule.Side = EKestraneSide::Centre;
		Rule.LateralOffset = 0.0f;
		Rule.Spacing = 1000.0f;
		return Rule;
	}

	/** World positions of every instance of a component, in instance order. */
	TArray<FVector> InstancePositions(const UHierarchicalInstancedStaticMeshComponent* Component)
	{
		TArray<FVector> Positions;
		// The null test sits in the loop condition, so a missing component gives an empty array
		// and the callers' count checks fail cleanly.
		for (int32 Index = 0; Component && Index < Component->GetInstanceCount(); ++Index)
		{
			FTransform Transform;
			// The last argument asks for world space; without it the transform would be relative
			// to the component.
			Component->GetInstanceTransform(Index, Transform, true);
			Positions.Add(Transform.GetLocation());
		}
		return Positions;
	}
}

class BuildDecorationTest : public FGameWorldTest
{
protected:
	// GoogleTest builds a new fixture for each test, so rules added to this profile never reach
	// another test. The mesh has no geometry, as placement is checked by transforms alone.
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	UKestraneProfile* Profile = NewObject<UKestraneProfile>();

	/** A straight 4000 cm road along +X from the origin with Profile, rebuilt. */
	AKestraneRoad* SpawnRoad(int32 Seed = 1)
	{
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->Profile = Profile;
		Road->Seed = Seed;
		Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(4000.0f, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
		// Rebuild comes last because it reads the profile, seed and spline set above. For the same
		// reason callers fill Profile->Decoration before they call SpawnRoad.
		Road->Rebuild();
		return Road;
	}

	/** Instance positions of the road's first decoration component (none without one). */
	static TArray<FVector> FirstRulePositions(const AKestraneRoad& Road)
	{
		// Index 0 is the first component, not the first rule: a rule that places nothing gets no
		// component. With a disabled rule in front, this still returns the posts of the enabled
		// one.
		return InstancePositions(Road.DecorationComponents.Num() > 0 ? Road.DecorationComponents[0] : nullptr);
	}
};

// The positions below come from the stream as seeded by the rule's index, its name and the road's
// seed, worked out by hand; a change to any of the three must move them.
TEST_F(BuildDecorationTest, StreamSeedReproducesItemsAndDependsOnIndexNameAndSeed)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bDisabledRuleFirst;
		int32 Seed;
		double Second;
		double Third;
	};
	// The second row differs from the first only in letter case and expects the same positions,
	// since FName compares without regard to case. The other two rows change the rule's index or
	// the road's seed, and both must move the items.
	const FCase Cases[] = {
		{ TEXT("Posts"), false, 1, 788.6282, 1415.6807 },
		{ TEXT("pOSTS"), false, 1, 788.6282, 1415.6807 },
		{ TEXT("Posts"), true, 1, 843.9327, 2296.0255 },
		{ TEXT("Posts"), false, 7, 1113.4949, 1713.7431 },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(FString(Case.Name)) + " disabled first " + std::to_string(Case.bDisabledRuleFirst) + " seed " + std::to_string(Case.Seed));
		FKestraneScatterRule Rule = CentrePosts(Mesh);
		Rule.Name = FName(Case.Name);
		// Without jitter the posts would stand 1000 cm apart whatever the seed. The steps expected
		// here, such as 788.6 and then 627.1 in the first row, all lie within half the spacing of
		// 1000.
		Rule.SpacingJitter = 0.5f;
		// The profile is shared by all cases; without the reset, rules would pile up and shift the
		// index that goes into the seed.
		Profile->Decoration.Reset();
		if (Case.bDisabledRuleFirst)
		{
			// A disabled rule draws nothing but still takes index 0.
			FKestraneScatterRule Disabled = Rule;
			Disabled.bEnabled = false;
			Profile->Decoration.Add(Disabled);
		}
		Profile->Decoration.Add(Rule);

		AKestraneRoad* const Road = SpawnRoad(Case.Seed);
		const TArray<FVector> Positions = FirstRulePositions(*Road);
		ASSERT_GE(Positions.Num(), 3);
		// The expected values are offsets from the first item, which stands at the path's first
		// sample.
		const double First = Road->Samples[0].Distance;
		EXPECT_NEAR(Positions[0].X, First, PositionTolerance);
		EXPECT_NEAR(Positions[1].X, First + Case.Second, PositionTolerance);
		EXPECT_NEAR(Positions[2].X, First + Case.Third, PositionTolerance);
		EXPECT_NEAR(Positions[1].Y, 0.0, PositionTolerance);

		// Compared exactly, not within a tolerance: a rebuild has to start the random stream again
		// rather than carry on from where the last build left it.
		Road->Rebuild();
		EXPECT_EQ(FirstRulePositions(*Road), Positions);
		Road->Destroy();
	}
}

TEST_F(BuildDecorationTest, BothSidesRightFirstWithWiresThatNeverCrossSides)
{
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.Side = EKestraneSide::Both;
	Rule.LateralOffset = 100.0f;
	Rule.bConnectWithWires = true;
	// One attach point means one wire between neighbouring items, so five items on a side give
	// four wires.
	Rule.WireAttachPoints = { FVector(0.0f, 0.0f, 800.0f) };
	Rule.CullDistance = 5000.0f;
	Profile->Decoration.Add(Rule);

	AKestraneRoad* const Road = SpawnRoad();
	const TArray<FVector> Positions = FirstRulePositions(*Road);
	ASSERT_EQ(Positions.Num(), 10);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// Items are stored side by side, not step by step: 0 to 4 are the right side (+Y) and 5 to
		// 9 the left, so Index + 5 is the left item of the same step.
		EXPECT_GT(Positions[Index].Y, 0.0) << Index;
		EXPECT_LT(Positions[Index + 5].Y, 0.0) << Index;
	}
	// Four wires a side. The last right item and the first left one are consecutive; once
	// MaxWireLength no longer parts them, only their sides keep them from being joined.
	EXPECT_EQ(Road->WireCount, 8);
	ASSERT_EQ(Road->WireMeshes.Num(), 1);
	const UProceduralMeshComponent* const Wires = Road->WireMeshes[0];
	// Eight wires of eight segments, each segment a three-sided tube with two triangles a side: 8
	// * 8 * 6 = 384 triangles, all in one section.
	EXPECT_EQ(Wires->GetProcMeshSection(0)->ProcIndexBuffer.Num() / 3, 8 * 8 * 6);
	EXPECT_EQ(Wires->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Wires->CastShadow);

	const UHierarchicalInstancedStaticMeshComponent* const Items = Road->DecorationComponents[0];
	EXPECT_EQ(Items->GetCollisionProfileName(), FName(TEXT("BlockAll")));
	// Culling starts at four fifths of CullDistance: 0.8 * 5000 = 4000.
	EXPECT_EQ(Items->InstanceStartCullDistance, 4000);
	EXPECT_EQ(Items->InstanceEndCullDistance, 5000);

	// The array holds its own copy of the rule, so the change must be made there and not on the
	// local Rule. A wire joining the two sides would raise the count to 9.
	Profile->Decoration[0].MaxWireLength = 100000.0f;
	Road->Rebuild();
	EXPECT_EQ(Road->WireCount, 8);
}

TEST_F(BuildDecorationTest, WireSagsByItsFractionOfLengthAtTheMiddleAndTopVertexFirst)
{
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.bConnectWithWires = true;
	Rule.WireAttachPoints = { FVector(0.0f, 0.0f, 800.0f) };
	// Thickness is the diameter, hence the radius of 2 in the expected height below.
	Rule.WireThickness = 4.0f;
	Profile->Decoration.Add(Rule);

	AKestraneRoad* const Road = SpawnRoad();
	ASSERT_EQ(Road->WireMeshes.Num(), 1);
	const TArray<FVector> Items = FirstRulePositions(*Road);
	const TArray<FProcMeshVertex>& Vertices = Road->WireMeshes[0]->GetProcMeshSection(0)->ProcVertexBuffer;
	// Four wires of nine rings with three vertices each, 108 in all; eight segments need nine
	// rings.
	ASSERT_EQ(Vertices.Num(), 4 * 9 * 3);
	// Ring 4 of the first wire: the middle, top vertex first, radius 2 above the sagging centre line.
	const double Length = Items[1].X - Items[0].X;
	const FVector& Top = Vertices[4 * 3].Position;
	EXPECT_NEAR(Top.X, Items[0].X + 0.5 * Length, PositionTolerance);
	// For the 1000 cm between two posts the sag is 35 cm, so the top vertex lies 800 - 35 + 2 =
	// 767 cm above the item. The rule leaves its sag at the default, which the 0.035 has to match.
	EXPECT_NEAR(Top.Z, Items[0].Z + 800.0 - 0.035 * Length + 2.0, PositionTolerance);
	// Both ends are equally high, so the wire is level at its lowest point and the top vertex's
	// normal points straight up.
	EXPECT_NEAR(Vertices[4 * 3].Normal.Z, 1.0, 1.e-4);
}

TEST_F(BuildDecorationTest, WireOfExactlyTenCentimetresIsBuilt)
{
	// 10 cm is also the shortest step, so items at spacing 1 sit 10 cm apart.
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.Spacing = 1.0f;
	// The limit equals the distance between items, so it must count as inclusive for the wires to
	// appear.
	Rule.MaxWireLength = 10.0f;
	Rule.bConnectWithWires = true;
	Rule.WireAttachPoints = { FVector::ZeroVector };
	// Starting 20 cm before the end leaves room for items at 3980, 3990 and 4000: three items and
	// two wires.
	Rule.StartOffset = 3980.0f;
	Profile->Decoration.Add(Rule);

	AKestraneRoad* const Road = SpawnRoad();
	ASSERT_EQ(FirstRulePositions(*Road).Num(), 3);
	EXPECT_EQ(Road->WireCount, 2);
}

TEST_F(BuildDecorationTest, PlacementStopsWhereAStepNoLongerMoves)
{
	struct FCase
	{
		float StartOffset;
		// Total over both sides. From -2000 to 4000 in steps of 1000 there are seven positions a
		// side, so 14; a start at -1e38 gives one a side, and a start past the end gives none.
		int32 Items;
	};
	// -1e38 before the path a 1000 cm step leaves the distance where it is: one position, then
	// the side ends. -2000 steps up to the path as usual, the early ones at its first sample.
	const FCase Cases[] = { { -1.e38f, 2 }, { -2000.0f, 14 }, { 1.e38f, 0 } };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.StartOffset);
		FKestraneScatterRule Rule = CentrePosts(Mesh);
		Rule.Side = EKestraneSide::Both;
		Rule.StartOffset = Case.StartOffset;
		Profile->Decoration = { Rule };
		AKestraneRoad* const Road = SpawnRoad();
		EXPECT_EQ(Road->GetDecorationCount(), Case.Items);
		Road->Destroy();
	}
}

TEST_F(BuildDecorationTest, ItemsKeepOffAnotherRoadsCarriageway)
{
	struct FCase
	{
		float EdgeGap;
		int32 Items;
	};
	// Posts at X = 0, 1000, ..., 4000; the crossing shape's edge lies EdgeGap beyond the one at 2000.
	const FCase Cases[] = { { 25.0f, 4 }, { 35.0f, 5 }, { -100.0f, 4 } };
	Profile->Decoration.Add(CentrePosts(Mesh));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.EdgeGap);
		AKestraneTestShaper* const Crossing = Spawn<AKestraneTestShaper>();
		// The shape reaches 400 cm either side of its centre line, so its near edge is at 2000 +
		// EdgeGap. At 25 cm the post at 2000 is dropped and at 35 cm it stays, which puts the
		// required clearance between the two. With -100 the post stands inside the shape. The far
		// edge is at 2835 at most, well clear of the post at 3000.
		const float CentreX = 2000.0f + 400.0f + Case.EdgeGap;
		Crossing->SetStraightShape(FVector2D(CentreX, -2000.0f), FVector2D(CentreX, 2000.0f), 0.0f, 400.0f);

		AKestraneRoad* const Road = SpawnRoad();
		EXPECT_EQ(FirstRulePositions(*Road).Num(), Case.Items);
		Road->Destroy();
		Crossing->Destroy();
	}
}

TEST_F(BuildDecorationTest, ItemsInsideTheOwnCarriagewayAreDropped)
{
	struct FCase
	{
		EKestraneSide Side;
		float LateralOffset;
		bool bKept;
	};
	// The same 100 cm is dropped on the right but kept under Centre, and a negative offset on the
	// right is kept too.
	const FCase Cases[] = {
		{ EKestraneSide::Right, 100.0f, false },
		{ EKestraneSide::Right, -100.0f, true },
		{ EKestraneSide::Centre, 100.0f, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.LateralOffset);
		FKestraneScatterRule Rule = CentrePosts(Mesh);
		Rule.Side = Case.Side;
		// Measured from the centre line, 100 cm still falls on the road's own carriageway. With
		// the default origin, the two-sided test above keeps all its items at that offset.
		Rule.OffsetFrom = EKestraneOffsetFrom::Centre;
		Rule.LateralOffset = Case.LateralOffset;
		Profile->Decoration = { Rule };
		AKestraneRoad* const Road = SpawnRoad();
		EXPECT_EQ(FirstRulePositions(*Road).Num(), Case.bKept ? 5 : 0);
		Road->Destroy();
	}
}

TEST_F(BuildDecorationTest, FiltersThatLeaveNothing)
{
	struct FCase
	{
		const char* Label;
		// Each change spoils one thing in a rule that would otherwise place five posts, so an
		// empty result can only come from that change.
		TFunction<void(FKestraneScatterRule&)> Change;
	};
	const FCase Cases[] = {
		{ "outside of curves on a straight road", [](FKestraneScatterRule& Rule) { Rule.Side = EKestraneSide::OutsideOfCurves; } },
		{ "only in tight curves", [](FKestraneScatterRule& Rule) { Rule.OnlyInCurvesTighterThan = 5000.0f; } },
		{ "only on bridges", [](FKestraneScatterRule& Rule) { Rule.Placement = EKestraneBridgeFilter::OnlyOnBridges; } },
		{ "no mesh", [](FKestraneScatterRule& Rule) { Rule.Mesh = nullptr; } },
		{ "disabled", [](FKestraneScatterRule& Rule) { Rule.bEnabled = false; } },
		{ "probability 0", [](FKestraneScatterRule& Rule) { Rule.Probability = 0.0f; } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		FKestraneScatterRule Rule = CentrePosts(Mesh);
		Case.Change(Rule);
		Profile->Decoration = { Rule };
		AKestraneRoad* const Road = SpawnRoad();
		// Stricter than counting instances: a rule that places nothing must not leave an empty
		// component behind.
		EXPECT_EQ(Road->DecorationComponents.Num(), 0);
		Road->Destroy();
	}
}

TEST_F(BuildDecorationTest, SpacingJitterNeverStepsBelowTenCentimetres)
{
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.Spacing = 100.0f;
	// A jitter above 1 is larger than the spacing itself, so without a lower limit a step could
	// come out zero or negative.
	Rule.SpacingJitter = 5.0f;
	Profile->Decoration.Add(Rule);

	const TArray<FVector> Positions = FirstRulePositions(*SpawnRoad());
	ASSERT_GE(Positions.Num(), 2);
	// Counts the steps that sit right at the limit. Without at least one, the check above could
	// pass on draws that never came near it.
	int32 ShortestSteps = 0;
	for (int32 Index = 1; Index < Positions.Num(); ++Index)
	{
		const double Step = Positions[Index].X - Positions[Index - 1].X;
		EXPECT_GE(Step, 10.0 - PositionTolerance) << Index;
		ShortestSteps += FMath::IsNearlyEqual(Step, 10.0, static_cast<double>(PositionTolerance)) ? 1 : 0;
	}
	EXPECT_GT(ShortestSteps, 0);
}

TEST_F(BuildDecorationTest, ConformingItemsSitOnTheLiveGroundInAGame)
{
	AKestraneTestGroundTarget* const Ground = Spawn<AKestraneTestGroundTarget>();
	Ground->GroundHeight = -300.0f;
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.bConformToGround = true;
	Rule.HeightOffset = 5.0f;
	// Keeps the posts upright, which the pitch and roll checks below depend on.
	Rule.bAlignToRoad = false;
	Rule.MinScale = 0.5f;
	Rule.MaxScale = 2.0f;
	Profile->Decoration.Add(Rule);
	AKestraneRoad* const Road = SpawnRoad();

	// The path keeps its cached heights when only the ground moves; the items follow the ground.
	Ground->GroundHeight = -100.0f;
	Road->Rebuild();
	ASSERT_EQ(Road->DecorationComponents.Num(), 1);
	const UHierarchicalInstancedStaticMeshComponent* const Items = Road->DecorationComponents[0];
	ASSERT_EQ(Items->GetInstanceCount(), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		FTransform Transform;
		Items->GetInstanceTransform(Index, Transform, true);
		// The moved ground at -100 plus the rule's HeightOffset of 5.
		EXPECT_NEAR(Transform.GetLocation().Z, -95.0, PositionTolerance);
		const FVector Scale = Transform.GetScale3D();
		EXPECT_GE(Scale.X, 0.5);
		EXPECT_LE(Scale.X, 2.0);
		// One random scale is used for the axes together, so items are resized without being
		// stretched.
		EXPECT_NEAR(Scale.Y, Scale.X, 1.e-5);
		EXPECT_NEAR(Transform.Rotator().Pitch, 0.0, 1.e-3);
		EXPECT_NEAR(Transform.Rotator().Roll, 0.0, 1.e-3);
	}
	// The wide tolerance leaves room for the road's own offset from the ground, yet still tells
	// the cached -300 from the new -100.
	EXPECT_NEAR(Road->Samples[0].Location.Z, -300.0, 50.0);
}

// Runs in an editor world, where conforming items use the ground as the road is going to shape it,
// while in a game they sit on the ground as it is.
class BuildDecorationEditorTest : public FEditorWorldTest
{
};

TEST_F(BuildDecorationEditorTest, ConformingItemsSitOnTheGroundAsTheRoadWillShapeIt)
{
	UStaticMesh* const Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
	FKestraneScatterRule Rule = CentrePosts(Mesh);
	Rule.Side = EKestraneSide::Right;
	// Close enough to the road for its ground shape to have weight at the items, as the bShaped
	// check below demands.
	Rule.LateralOffset = 20.0f;
	Rule.bConformToGround = true;
	Profile->Decoration.Add(Rule);

	for (const bool bShapeGround : { true, false })
	{
		SCOPED_TRACE(bShapeGround);
		AKestraneTestGroundTarget* const Ground = Spawn<AKestraneTestGroundTarget>();
		Ground->GroundHeight = -300.0f;
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->Profile = Profile;
		Road->bShapeGround = bShapeGround;
		Road->Spline->SetSplinePoints({ FVector::ZeroVector, FVector(4000.0f, 0.0f, 0.0f) }, ESplineCoordinateSpace::Local);
		Road->Rebuild();

		// The cached path stays at -300 while the items' ground, measured afresh, drops to -1000.
		Ground->GroundHeight = -1000.0f;
		Road->GroundCache.Empty();
		Road->Rebuild();
		const TArray<FVector> Positions = InstancePositions(Road->DecorationComponents.Num() > 0 ? Road->DecorationComponents[0] : nullptr);
		ASSERT_EQ(Positions.Num(), 5);
		for (const FVector& Position : Positions)
		{
			FKestraneGroundEval Eval;
			// Eval is read only after Evaluate has returned true; a road that does not shape the
			// ground never gets that far.
			const bool bShaped = bShapeGround && Road->GroundShape.Evaluate(Position, -1000.0f, Eval) && Eval.Weight > 0.0f;
			EXPECT_EQ(bShaped, bShapeGround);
			// Blends from the raw ground to the shape's target by weight: with a target of -300, a
			// weight of 0.5 would give -1000 + 700 * 0.5 = -650.
			const double Expected = bShaped ? -1000.0 + (Eval.TargetHeight + 1000.0) * Eval.Weight : -1000.0;
			EXPECT_NEAR(Position.Z, Expected, PositionTolerance);
			if (bShaped)
			{
				// Demands a lift of more than 300 cm, so a barely weighted shape cannot pass as a
				// shaped one.
				EXPECT_GT(Position.Z, -700.0);
			}
		}
		Road->Destroy();
		Ground->Destroy();
	}
}
