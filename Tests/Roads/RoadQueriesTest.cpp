/*
 * Checks the read-only queries of a road: surface points, rotation, widths, lane centres, closest
 * point, bridge spans, decoration count, fallbacks and end distances. Most tests skip the rebuild
 * and write the profile, cross-section and path samples into the road by hand, so expected values
 * can be worked out on a straight path. One test rebuilds a curved road and checks that the
 * queries agree with each other there. Another goes through reflection and compares the result
 * with the native call. Samples must be set after the road is spawned, since they replace what the
 * road holds by then.
 */
#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "EngineTestFixture.h"
#include "Materials/Material.h"
#include "Math/RotationMatrix.h"
#include "Road/KestraneProfile.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	constexpr float Tolerance = 1.e-2f;

	// Compares per axis, so a failure names the axis that is off. It is reported at these lines,
	// which is why looping tests add a SCOPED_TRACE to tell their cases apart.
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float InTolerance = Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, InTolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, InTolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, InTolerance);
	}

	/** A parameter of a reflected call's parameter block. */
	template <typename T>
	T& ParmOf(const UFunction& Function, std::vector<uint8>& Memory, const TCHAR* Name)
	{
		// Looks the property up by name and adds its offset to the block. Name must match a
		// parameter exactly, since a failed lookup gives null and is dereferenced here, and T must
		// be the parameter's real type, since nothing checks the cast.
		return *Function.FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Memory.data());
	}
}

// Two 350 cm lanes, a 50 cm shoulder and a 100 cm verge per side; the crown drops the outer lane edge 20 cm.
class RoadQueriesTest : public FGameWorldTest
{
protected:
	// Gives a road whose half width is 2 * 350 + 50 = 750 cm; the verge does not count towards it.
	// The path samples are left to the test.
	AKestraneRoad* SpawnRoad(bool bLeftHandTraffic = false)
	{
		UKestraneProfile* const RoadProfile = NewObject<UKestraneProfile>();
		RoadProfile->LanesPerSide = 2;
		RoadProfile->Crown = 20.0f;
		RoadProfile->bLeftHandTraffic = bLeftHandTraffic;
		AKestraneRoad* const Road = Spawn<AKestraneRoad>();
		Road->Profile = RoadProfile;
		// Assigning Profile does not update the cross-section by itself, and no rebuild follows
		// here, so it is filled directly to match.
		Road->CrossSection.Fill(*RoadProfile);
		return Road;
	}

	/** A hand-made straight path along +X at height Z, one sample every 100 cm, banked by BankDegrees (right side down). */
	static void SetStraightSamples(AKestraneRoad& Road, int32 Count, float Z = 0.0f, float BankDegrees = 0.0f)
	{
		const float Bank = FMath::DegreesToRadians(BankDegrees);
		Road.Samples.Reset();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FKestranePathSample Sample;
			Sample.Distance = 100.0 * Index;
			Sample.Location = FVector(100.0f * Index, 0.0f, Z);
			// Right and Up stay unit length and perpendicular for any bank. At 30 degrees Right is
			// (0, 0.866, -0.5) and Up is (0, 0.5, 0.866). Forward keeps its default, which the
			// rotation test expects to be +X.
			Sample.Right = FVector(0.0f, std::cos(Bank), -std::sin(Bank));
			Sample.Up = FVector(0.0f, std::sin(Bank), std::cos(Bank));
			Road.Samples.Add(Sample);
		}
	}
};

TEST_F(RoadQueriesTest, SurfaceLocationFollowsTheBankedFrameAndTheCrown)
{
	AKestraneRoad* const Road = SpawnRoad();
	SetStraightSamples(*Road, 11, 50.0f, 30.0f);
	const FKestranePathSample& Sample = Road->Samples[2];

	// The crown falls 20 cm over the 700 cm of lanes: 5 cm at 175 cm out.
	ExpectVectorNear(Road->GetSurfaceLocation(200.0f, 0.0f), FVector(200.0f, 0.0f, 50.0f));
	// Worked through: (200, 0, 50) plus 175 * Right is (200, 151.55, -37.5), and taking off 5 * Up
	// gives about (200, 149.05, -41.83). The crown drop runs along the banked Up, not along world
	// Z.
	ExpectVectorNear(Road->GetSurfaceLocation(200.0f, 175.0f), Sample.Location + 175.0f * Sample.Right - 5.0f * Sample.Up);
	ExpectVectorNear(Road->GetSurfaceLocation(200.0f, -175.0f), Sample.Location - 175.0f * Sample.Right - 5.0f * Sample.Up);
	// Between samples the frame is interpolated.
	ExpectVectorNear(Road->GetSurfaceLocation(250.0f, 0.0f), FVector(250.0f, 0.0f, 50.0f));
}

TEST_F(RoadQueriesTest, WithoutSamplesQueriesFallBackToTheSplineAndUnitScales)
{
	AKestraneRoad* const Road = SpawnRoad();
	// Runs along +Y, unlike the hand-made samples, so an answer of (0, 400, 0) can only have come
	// from the spline. The lateral offset of 300 is ignored in this fallback.
	Road->Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(0, 1000, 0) }, ESplineCoordinateSpace::Local);
	// As a road too short to build leaves it.
	Road->Samples.Reset();

	ExpectVectorNear(Road->GetSurfaceLocation(400.0f, 300.0f), FVector(0.0f, 400.0f, 0.0f));
	EXPECT_NEAR(Road->GetRotationAtDistance(400.0f).Yaw, 90.0f, 1.e-3f);
	EXPECT_NEAR(Road->GetHalfWidthAt(400.0f), 750.0f, 1.e-3f);
	ExpectVectorNear(Road->GetLaneCenter(0, true, 400.0f), FVector(0.0f, 400.0f, 0.0f));
	// The -1 values are markers: a failed search must return false and leave all three outputs as
	// they were.
	float Distance = -1.0f;
	float Lateral = -1.0f;
	FVector Surface(-1.0f, -1.0f, -1.0f);
	EXPECT_FALSE(Road->FindClosestPoint(FVector(0, 100, 0), Distance, Lateral, Surface));
	EXPECT_EQ(Distance, -1.0f);
	EXPECT_EQ(Lateral, -1.0f);
	EXPECT_EQ(Surface, FVector(-1.0f, -1.0f, -1.0f));
	// The length is taken from the samples, so it is 0 even though the spline is 1000 cm long.
	EXPECT_EQ(Road->GetRoadLength(), 0.0f);
	EXPECT_FALSE(Road->IsBridgeAt(0.0f));
	EXPECT_EQ(Road->GetDecorationCount(), 0);
}

TEST_F(RoadQueriesTest, WidthsFollowTheSampleScales)
{
	AKestraneRoad* const Road = SpawnRoad();
	SetStraightSamples(*Road, 3);
	Road->Samples[1].WidthScale = 2.0f;
	Road->Samples[2].TaperScale = 0.5f;

	// Lanes and shoulder take the width scale; the taper scales every width.
	EXPECT_NEAR(Road->GetHalfWidthAt(0.0f), 750.0f, 1.e-3f);
	// Asked exactly at the samples, so no interpolation mixes the scales: 750 * 2 = 1500 here and
	// 750 * 0.5 = 375 at the next.
	EXPECT_NEAR(Road->GetHalfWidthAt(100.0f), 1500.0f, 1.e-3f);
	EXPECT_NEAR(Road->GetHalfWidthAt(200.0f), 375.0f, 1.e-3f);
}

TEST_F(RoadQueriesTest, LaneCentresPerTrafficSideAndIndex)
{
	struct FCase
	{
		bool bLeftHandTraffic;
		int32 Lane;
		bool bForward;
		float ExpectedLateral;
	};
	// Lane 0 is centred at 350 / 2 = 175 cm and lane 1 at 350 + 175 = 525 cm. Forward lanes lie on
	// the right, or on the left in left-hand traffic, and the other direction takes the opposite
	// sign. An index out of range, whether 7 or -1, gives the outermost lane.
	const FCase Cases[] = {
		{ false, 0, true, 175.0f },
		{ false, 1, true, 525.0f },
		{ false, 0, false, -175.0f },
		{ false, 7, true, 525.0f },
		{ false, -1, true, 525.0f },
		{ true, 0, true, -175.0f },
		{ true, 1, false, 525.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "left " << Case.bLeftHandTraffic << " lane " << Case.Lane << " forward " << Case.bForward);
		AKestraneRoad* const Road = SpawnRoad(Case.bLeftHandTraffic);
		SetStraightSamples(*Road, 5);
		// Compared through the surface query, so the lane centre has to include the crown drop and
		// not just the sideways offset.
		ExpectVectorNear(Road->GetLaneCenter(Case.Lane, Case.bForward, 200.0f), Road->GetSurfaceLocation(200.0f, Case.ExpectedLateral));
	}
}

TEST_F(RoadQueriesTest, LaneCentreWithoutSurfacePartsIsTheCentreLine)
{
	UKestraneProfile* const Footpath = NewObject<UKestraneProfile>();
	// With the quick layout off the cross-section comes from CustomParts, here a lone sidewalk.
	// There is then no Surface part to hold lanes, so any lateral offset would be arbitrary and 0
	// is expected.
	Footpath->bUseQuickLayout = false;
	FKestraneCrossSectionPart Path;
	Path.Kind = EKestranePartKind::Sidewalk;
	Path.Width = 200.0f;
	Path.InnerHeight = Path.OuterHeight = 10.0f;
	Footpath->CustomParts.Add(Path);
	AKestraneRoad* const Road = Spawn<AKestraneRoad>();
	Road->Profile = Footpath;
	Road->CrossSection.Fill(*Footpath);
	SetStraightSamples(*Road, 3);

	ExpectVectorNear(Road->GetLaneCenter(0, true, 100.0f), Road->GetSurfaceLocation(100.0f, 0.0f));
	EXPECT_EQ(Road->GetLanesPerSide(), 0);
}

TEST_F(RoadQueriesTest, RotationTakesForwardAndUpOfTheSample)
{
	AKestraneRoad* const Road = SpawnRoad();
	SetStraightSamples(*Road, 3, 0.0f, 10.0f);
	const FRotator Banked = Road->GetRotationAtDistance(100.0f);
	ExpectVectorNear(FRotationMatrix(Banked).GetUnitAxis(EAxis::X), FVector(1, 0, 0), 1.e-4f);
	ExpectVectorNear(FRotationMatrix(Banked).GetUnitAxis(EAxis::Z), Road->Samples[1].Up, 1.e-4f);

	// An Up along Forward cannot fix the roll: world Z stands in for it.
	for (FKestranePathSample& Sample : Road->Samples)
	{
		Sample.Up = Sample.Forward;
	}
	// Parallel Forward and Up have a zero cross product, so they give no side axis to build a
	// rotation from.
	const FRotator Degenerate = Road->GetRotationAtDistance(100.0f);
	ExpectVectorNear(FRotationMatrix(Degenerate).GetUnitAxis(EAxis::Z), FVector(0, 0, 1), 1.e-4f);
}

TEST_F(RoadQueriesTest, ClosestPointOnStraightPath)
{
	AKestraneRoad* const Road = SpawnRoad();
	SetStraightSamples(*Road, 11, 30.0f);
	struct FCase
	{
		FVector Point;
		float ExpectedDistance;
		float ExpectedLateral;
	};
	// The first point is 470 cm above the road and still maps to 345 and 175, because height over
	// the level path affects neither value. It also falls between the samples at 300 and 400, so
	// the search has to work along segments. Past an end the distance stops at the end sample
	// while the lateral offset is kept.
	const FCase Cases[] = {
		{ FVector(345.0f, 175.0f, 500.0f), 345.0f, 175.0f },
		{ FVector(420.0f, -525.0f, 0.0f), 420.0f, -525.0f },
		// Beyond either end the end samples answer.
		{ FVector(1500.0f, 100.0f, 30.0f), 1000.0f, 100.0f },
		{ FVector(-300.0f, 0.0f, 30.0f), 0.0f, 0.0f },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Point.X << ", " << Case.Point.Y);
		float Distance = 0.0f;
		float Lateral = 0.0f;
		FVector Surface;
		ASSERT_TRUE(Road->FindClosestPoint(Case.Point, Distance, Lateral, Surface));
		EXPECT_NEAR(Distance, Case.ExpectedDistance, Tolerance);
		EXPECT_NEAR(Lateral, Case.ExpectedLateral, Tolerance);
		// The returned point lies on the crowned surface: for the first case that is (345, 175,
		// 25), 5 cm below the path height of 30.
		ExpectVectorNear(Surface, Road->GetSurfaceLocation(Case.ExpectedDistance, Case.ExpectedLateral));
	}
}

TEST_F(RoadQueriesTest, QueriesAgreeOnABuiltCurvedRoad)
{
	AKestraneRoad* const Road = SpawnRoad();
	Road->Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(3000, 0, 0), FVector(5000, 2000, 0), FVector(5000, 5000, 0) }, ESplineCoordinateSpace::Local);
	Road->Rebuild();
	ASSERT_GE(Road->Samples.Num(), 2);
	EXPECT_NEAR(Road->GetRoadLength(), Road->Samples.Last().Distance - Road->Samples[0].Distance, 1.e-3);
	EXPECT_EQ(Road->GetLanesPerSide(), 2);

	for (const float Along : { 500.0f, 3800.0f, 5200.0f, 7000.0f })
	{
		SCOPED_TRACE(Along);
		// The rotation's axes are the path frame there.
		const FRotator Rotation = Road->GetRotationAtDistance(Along);
		// The direction of travel is estimated from two centre-line points 2 cm apart. A dot
		// product above 0.999 allows the rotation to be off by about 2.5 degrees.
		const FVector Ahead = Road->GetSurfaceLocation(Along + 1.0f, 0.0f) - Road->GetSurfaceLocation(Along - 1.0f, 0.0f);
		EXPECT_GT(FVector::DotProduct(FRotationMatrix(Rotation).GetUnitAxis(EAxis::X), Ahead.GetSafeNormal()), 0.999f);

		// A point on the inner right lane maps back to its distance and offset, within what the chords of the bend allow.
		const FVector Lane = Road->GetLaneCenter(0, true, Along);
		float Distance = 0.0f;
		float Lateral = 0.0f;
		FVector Surface;
		ASSERT_TRUE(Road->FindClosestPoint(Lane, Distance, Lateral, Surface));
		EXPECT_NEAR(Distance, Along, 10.0f);
		EXPECT_NEAR(Lateral, 175.0f, 1.0f);
		ExpectVectorNear(Surface, Lane, 10.0f);
	}
}

TEST_F(RoadQueriesTest, BridgeSpansIncludeTheirEnds)
{
	AKestraneRoad* const Road = SpawnRoad();
	FKestraneSpan Span;
	Span.Start = 200.0f;
	Span.End = 400.0f;
	Road->BridgeSpans.Add(Span);
	struct FCase
	{
		float Distance;
		bool bExpected;
	};
	// Steps 0.1 cm to either side of both limits, so an exclusive comparison at Start or End would
	// fail.
	const FCase Cases[] = { { 199.9f, false }, { 200.0f, true }, { 300.0f, true }, { 400.0f, true }, { 400.1f, false } };
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Road->IsBridgeAt(Case.Distance), Case.bExpected) << Case.Distance;
	}
	ASSERT_EQ(Road->GetBridgeSpans().Num(), 1);
	EXPECT_EQ(Road->GetBridgeSpans()[0].End, 400.0f);
}

TEST_F(RoadQueriesTest, DecorationCountIsTakenAtTheCall)
{
	AKestraneRoad* const Road = SpawnRoad();
	UHierarchicalInstancedStaticMeshComponent* const Trees = NewObject<UHierarchicalInstancedStaticMeshComponent>(Road);
	UHierarchicalInstancedStaticMeshComponent* const Piers = NewObject<UHierarchicalInstancedStaticMeshComponent>(Road);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Trees->AddInstance(FTransform(FVector(100.0f * Index, 0.0f, 0.0f)));
	}
	Piers->AddInstance(FTransform::Identity);
	// The null entry has to be skipped: the count is 3 + 1 = 4.
	Road->DecorationComponents = { Trees, nullptr, Piers };

	EXPECT_EQ(Road->GetDecorationCount(), 4);
	// Nothing is rebuilt after the removal, so a count stored earlier would still say 4 instead of
	// 3.
	Trees->RemoveInstance(1);
	EXPECT_EQ(Road->GetDecorationCount(), 3);
}

TEST_F(RoadQueriesTest, ProfileAndSurfaceMaterialFallBack)
{
	AKestraneRoad* const Road = Spawn<AKestraneRoad>();
	// No profile was assigned, so the road answers with the shared fallback profile, and its lanes
	// and surface material come from there too.
	EXPECT_EQ(Road->GetProfileOrDefault(), GetFallbackProfile());
	EXPECT_EQ(Road->GetLanesPerSide(), GetFallbackProfile()->LanesPerSide);
	EXPECT_EQ(Road->GetSurfaceMaterial(), GetFallbackProfile()->GetMaterialForKind(EKestranePartKind::Surface));

	UMaterial* const Override = NewObject<UMaterial>();
	Road->SurfaceMaterialOverride = Override;
	EXPECT_EQ(Road->GetSurfaceMaterial(), Override);
}

// The exit distance is measured along the spline from the chosen end to where it leaves a circle
// around the given centre. It is capped at 0.45 of the spline length: a radius of 2500 on 4000 cm
// gives 1800.
TEST_F(RoadQueriesTest, ExitDistanceAndEndLocations)
{
	AKestraneRoad* const Road = Spawn<AKestraneRoad>(FVector(0.0f, 0.0f, 100.0f));
	Road->Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(4000, 0, 0) }, ESplineCoordinateSpace::Local);

	// The centre is 4900 cm above the road and the answer is still the radius, so the circle is
	// measured in plan.
	EXPECT_NEAR(Road->FindExitDistance(FVector(0, 0, 5000), 1000.0f, true), 1000.0f, 0.1f);
	// The centre is 300 cm beside the end, so the road leaves the circle after sqrt(500 * 500 -
	// 300 * 300) = 400 cm, counted back from the end.
	EXPECT_NEAR(Road->FindExitDistance(FVector(4000, 300, 0), 500.0f, false), 400.0f, 0.1f);
	// A circle holding the first half of the spline.
	EXPECT_NEAR(Road->FindExitDistance(FVector(0, 0, 0), 2500.0f, true), 0.45f * 4000.0f, 0.1f);

	ExpectVectorNear(Road->GetEndLocation(true), FVector(0, 0, 100));
	ExpectVectorNear(Road->GetEndLocation(false), FVector(4000, 0, 100));
	// With no points left the end falls back to the actor's own location.
	Road->Spline->ClearSplinePoints();
	ExpectVectorNear(Road->GetEndLocation(false), FVector(0, 0, 100));
}

TEST_F(RoadQueriesTest, ReflectedCallMatchesTheNativeOne)
{
	AKestraneRoad* const Road = SpawnRoad();
	SetStraightSamples(*Road, 11);
	UFunction* const Function = Road->FindFunction(TEXT("FindClosestPoint"));
	ASSERT_NE(Function, nullptr);
	EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
	// One block holds the input, the outputs and the return value, so its size is taken from the
	// function and not added up by hand.
	std::vector<uint8> Memory(static_cast<size_t>(Function->ParmsSize), 0);
	// Constructs the parameters in the raw bytes before they are used; DestroyStruct at the end is
	// its counterpart.
	Function->InitializeStruct(Memory.data());
	ParmOf<FVector>(*Function, Memory, TEXT("WorldLocation")) = FVector(250.0f, -120.0f, 40.0f);
	// Runs the function on the block, which afterwards holds the return value and the outputs.
	Road->ProcessEvent(Function, Memory.data());

	EXPECT_TRUE(ParmOf<bool>(*Function, Memory, TEXT("ReturnValue")));
	EXPECT_NEAR(ParmOf<float>(*Function, Memory, TEXT("OutDistance")), 250.0f, Tolerance);
	EXPECT_NEAR(ParmOf<float>(*Function, Memory, TEXT("OutLateral")), -120.0f, Tolerance);
	ExpectVectorNear(ParmOf<FVector>(*Function, Memory, TEXT("OutSurfaceLocation")), Road->GetSurfaceLocation(250.0f, -120.0f));
	Function->DestroyStruct(Memory.data());
}
