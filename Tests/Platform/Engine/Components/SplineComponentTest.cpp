/*
 * Checks a spline component's points, distances, tangents and coordinate spaces against values
 * worked out by hand. Most tests spawn a spline on an actor that is both moved and turned, so a
 * forgotten or doubled transform gives a plainly wrong number. Points go in through setters in
 * local or world space, and getters then read them back in either space. Changed points reach the
 * length and distance results only through an update, which setters run unless told to wait.
 */
#include "Components/SplineComponent.h"

#include "EngineTestFixture.h"
#include "TestSplineActor.h"

namespace
{
	// Compares axis by axis, so a failure names the axis that is off. A tolerance of 0 demands
	// exact equality, used where a stored value should come back without arithmetic.
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}

	constexpr auto LocalSpace = ESplineCoordinateSpace::Local;
	constexpr auto WorldSpace = ESplineCoordinateSpace::World;
}

class SplineComponentTest : public FGameWorldTest
{
protected:
	/** A straight spline from the local origin 1000 cm along local +X, its actor at (1000, 500, 0) turned 90 degrees. */
	USplineComponent* SpawnTurnedSpline(const FVector& Scale = FVector(1, 1, 1))
	{
		// FRotator takes pitch, yaw, roll, so the 90 is yaw. At unit scale a local point (x, y, 0)
		// lands at world (1000 - y, 500 + x, 0); the expected world values below follow from this.
		ATestSplineActor* Actor = World->SpawnActor<ATestSplineActor>(ATestSplineActor::StaticClass(), FTransform(FRotator(0, 90, 0), FVector(1000, 500, 0), Scale));
		Actor->Spline->SetSplinePoints({FVector(0, 0, 0), FVector(1000, 0, 0)}, LocalSpace);
		return Actor->Spline;
	}
};

TEST_F(SplineComponentTest, StartsWithTwoCurvePoints)
{
	// This component has no actor, so the test asks only for local-space values.
	USplineComponent* Spline = NewObject<USplineComponent>();
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_EQ(Spline->GetSplinePointType(0), ESplinePointType::Curve);
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(1, LocalSpace), FVector(100, 0, 0), 0.0f);
	EXPECT_NEAR(Spline->GetSplineLength(), 100.0f, 1e-3f);
	EXPECT_FALSE(Spline->IsClosedLoop());
}

TEST_F(SplineComponentTest, WorldSpaceFollowsTheActor)
{
	USplineComponent* Spline = SpawnTurnedSpline();
	EXPECT_NEAR(Spline->GetSplineLength(), 1000.0f, 1e-2f);
	ExpectVectorNear(Spline->GetLocationAtDistanceAlongSpline(500.0f, LocalSpace), FVector(500, 0, 0), 1e-2f);
	// Halfway along is local (500, 0, 0), which maps to (1000 - 0, 500 + 500, 0).
	ExpectVectorNear(Spline->GetLocationAtDistanceAlongSpline(500.0f, WorldSpace), FVector(1000, 1000, 0), 1e-2f);
	ExpectVectorNear(Spline->GetDirectionAtDistanceAlongSpline(500.0f, WorldSpace), FVector(0, 1, 0), 1e-5f);
	// The tangent is the change of position per unit of input key. The single segment covers 1000
	// cm in one key step, hence the length 1000, while the direction above has unit length.
	ExpectVectorNear(Spline->GetTangentAtDistanceAlongSpline(500.0f, WorldSpace), FVector(0, 1000, 0), 1e-2f);
	// Right is local +Y, and the actor's yaw of 90 turns that to world -X.
	ExpectVectorNear(Spline->GetRightVectorAtDistanceAlongSpline(500.0f, WorldSpace), FVector(-1, 0, 0), 1e-5f);
	ExpectVectorNear(Spline->GetUpVectorAtDistanceAlongSpline(500.0f, WorldSpace), FVector(0, 0, 1), 1e-5f);
	EXPECT_NEAR(Spline->GetRotationAtDistanceAlongSpline(500.0f, WorldSpace).Yaw, 90.0f, 1e-3f);
	EXPECT_NEAR(Spline->GetRotationAtDistanceAlongSpline(500.0f, LocalSpace).Yaw, 0.0f, 1e-3f);
	const FTransform AtEnd = Spline->GetTransformAtDistanceAlongSpline(1000.0f, WorldSpace);
	ExpectVectorNear(AtEnd.GetLocation(), FVector(1000, 1500, 0), 1e-2f);
	ExpectVectorNear(AtEnd.GetUnitAxis(EAxis::X), FVector(0, 1, 0), 1e-5f);

	// Moving the actor moves every world-space answer.
	Spline->GetOwner()->SetActorLocation(FVector(0, 0, 300));
	// Only the location changed, the yaw is still 90: local (1000, 0, 0) turns to (0, 1000, 0) and
	// is then lifted by 300.
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(1, WorldSpace), FVector(0, 1000, 300), 1e-2f);

	// Nearest point in world space.
	const float Key = Spline->FindInputKeyClosestToWorldLocation(FVector(200, 250, 0));
	// The spline now runs from (0, 0, 300) to (0, 1000, 300). The probe's offsets in X and Z are
	// square to it, so only Y = 250 counts: 250 / 1000 = 0.25.
	EXPECT_NEAR(Key, 0.25f, 1e-4f);
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplineInputKey(Key), 250.0f, 1e-2f);
	ExpectVectorNear(Spline->FindLocationClosestToWorldLocation(FVector(200, 250, 0), WorldSpace), FVector(0, 250, 300), 1e-2f);
}

TEST_F(SplineComponentTest, ScaleStretchesWorldSpaceButNotDistances)
{
	USplineComponent* Spline = SpawnTurnedSpline(FVector(2, 2, 2));
	// Distances are measured on the local curve.
	EXPECT_NEAR(Spline->GetSplineLength(), 1000.0f, 1e-2f);
	// The local 500 is doubled before the actor's location is added: 500 + 2 * 500 = 1500.
	ExpectVectorNear(Spline->GetLocationAtDistanceAlongSpline(500.0f, WorldSpace), FVector(1000, 1500, 0), 1e-2f);
	// Tangents take the actor's scale, 2 * 1000, but the direction on the next line is normalized
	// and does not.
	ExpectVectorNear(Spline->GetTangentAtDistanceAlongSpline(500.0f, WorldSpace), FVector(0, 2000, 0), 1e-2f);
	ExpectVectorNear(Spline->GetDirectionAtDistanceAlongSpline(500.0f, WorldSpace), FVector(0, 1, 0), 1e-5f);
	// Point scales are local values.
	Spline->SetScaleAtSplinePoint(1, FVector(1, 3, 1));
	// Distance 1000 is exactly at point 1, so its scale appears unblended; distance 0 still shows
	// the untouched scale of point 0.
	EXPECT_NEAR(Spline->GetScaleAtDistanceAlongSpline(1000.0f).Y, 3.0f, 1e-5f);
	EXPECT_NEAR(Spline->GetScaleAtDistanceAlongSpline(0.0f).Y, 1.0f, 1e-5f);
	EXPECT_NEAR(Spline->GetTransformAtDistanceAlongSpline(1000.0f, LocalSpace, true).GetScale3D().Y, 3.0f, 1e-5f);
}

TEST_F(SplineComponentTest, WorldSpaceSettersStoreLocalValues)
{
	USplineComponent* Spline = SpawnTurnedSpline();
	// World points pass through the inverse mapping, local = (worldY - 500, 1000 - worldX, 0). So
	// (0, 1500, 0) is stored as (1000, 1000, 0).
	Spline->SetSplinePoints({FVector(1000, 500, 0), FVector(1000, 1500, 0), FVector(0, 1500, 0)}, WorldSpace);
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(1, LocalSpace), FVector(1000, 0, 0), 1e-2f);
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(2, LocalSpace), FVector(1000, 1000, 0), 1e-2f);

	// Custom tangents given in world space are rotated into the spline's space, and the point switches type.
	Spline->SetTangentsAtSplinePoint(1, FVector(0, 500, 0), FVector(-800, 0, 0), WorldSpace);
	EXPECT_EQ(Spline->GetSplinePointType(1), ESplinePointType::CurveCustomTangent);
	// Tangents are directions, so the actor's location plays no part: world (0, 500, 0) becomes
	// local (500, 0, 0), and world (-800, 0, 0) becomes local (0, 800, 0).
	ExpectVectorNear(Spline->GetArriveTangentAtSplinePoint(1, LocalSpace), FVector(500, 0, 0), 1e-2f);
	ExpectVectorNear(Spline->GetLeaveTangentAtSplinePoint(1, LocalSpace), FVector(0, 800, 0), 1e-2f);
	ExpectVectorNear(Spline->GetLeaveTangentAtSplinePoint(1, WorldSpace), FVector(-800, 0, 0), 1e-2f);
	// An automatic update keeps them.
	Spline->UpdateSpline();
	ExpectVectorNear(Spline->GetLeaveTangentAtSplinePoint(1, LocalSpace), FVector(0, 800, 0), 1e-2f);

	Spline->SetLocationAtSplinePoint(0, FVector(1000, 400, 0), WorldSpace);
	// 400 - 500 = -100 along local X, a point behind the actor's origin.
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(0, LocalSpace), FVector(-100, 0, 0), 1e-2f);
	Spline->SetSplinePointType(2, ESplinePointType::Linear);
	EXPECT_EQ(Spline->GetSplinePointType(2), ESplinePointType::Linear);
}

TEST_F(SplineComponentTest, UpdatesWaitWhenAskedTo)
{
	USplineComponent* Spline = SpawnTurnedSpline();
	Spline->SetSplinePoints({FVector(0, 0, 0), FVector(3000, 0, 0)}, LocalSpace, false);
	// The points already reach 3000, but the length still comes from the last update. Callers that
	// pass false must call UpdateSpline before they rely on distances.
	EXPECT_NEAR(Spline->GetSplineLength(), 1000.0f, 1e-2f);
	Spline->AddSplinePoint(FVector(3000, 1000, 0), LocalSpace, false);
	Spline->UpdateSpline();
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 3);
	// The straight lines between the points add up to 3000 + 1000 = 4000; the curve bows around
	// the corner and is longer.
	EXPECT_GT(Spline->GetSplineLength(), 4000.0f);
	// Without the false argument the removal updates at once, so the length is right on the next
	// line.
	Spline->RemoveSplinePoint(2);
	EXPECT_NEAR(Spline->GetSplineLength(), 3000.0f, 1e-2f);
	Spline->ClearSplinePoints();
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 0);
	EXPECT_EQ(Spline->GetSplineLength(), 0.0f);
	// With no points the result is the world origin itself, not the actor's location (1000, 500,
	// 0).
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(0, WorldSpace), FVector::ZeroVector, 0.0f);
}

TEST_F(SplineComponentTest, ClosedLoopsAndPointIndices)
{
	USplineComponent* Spline = SpawnTurnedSpline();
	Spline->SetSplinePoints({FVector(0, 0, 0), FVector(1000, 0, 0), FVector(1000, 1000, 0), FVector(0, 1000, 0)}, LocalSpace);
	const float OpenLength = Spline->GetSplineLength();
	Spline->SetClosedLoop(true);
	EXPECT_TRUE(Spline->IsClosedLoop());
	// Four points make three open segments; the loop adds one from point 3 back to point 0.
	EXPECT_EQ(Spline->GetNumberOfSplineSegments(), 4);
	const float Length = Spline->GetSplineLength();
	EXPECT_GT(Length, OpenLength);
	// Index NumPoints of a loop is point 0 for locations and the loop's end for distances.
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(4, LocalSpace), FVector(0, 0, 0), 0.0f);
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(4), Length, 1e-2f);
	// The square is symmetric, so its four segments are equally long and point 2 lies after two of
	// them.
	EXPECT_NEAR(Spline->GetDistanceAlongSplineAtSplinePoint(2), 0.5f * Length, 1e-2f);
	ExpectVectorNear(Spline->GetLocationAtDistanceAlongSpline(Length, LocalSpace), FVector(0, 0, 0), 1e-2f);

	// Indices outside the points clamp for getters; setters ignore them.
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(-3, LocalSpace), FVector(0, 0, 0), 0.0f);
	// Only the index just past the end wraps to point 0. Index 9 clamps to the last point, even on
	// a loop.
	ExpectVectorNear(Spline->GetLocationAtSplinePoint(9, LocalSpace), FVector(0, 1000, 0), 0.0f);
	Spline->SetLocationAtSplinePoint(9, FVector(5, 5, 5), LocalSpace);
	Spline->SetSplinePointType(-1, ESplinePointType::Constant);
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 4);
	// Had the setter clamped -1 as the getters do, point 0 would now be Constant.
	EXPECT_EQ(Spline->GetSplinePointType(0), ESplinePointType::Curve);
}
