/*
 * Checks FCollisionWorld by building small scenes and comparing traces, sweeps and overlap tests
 * with results worked out by hand. The helpers make meshes, body settings and query filters; a
 * test passes them to CreateBody and then queries the world. Owner ids tell which body answered,
 * and 0 stands for no hit. Most tests walk a table of cases and name the current one with
 * SCOPED_TRACE. Handles returned by the world are kept where a test later moves, changes or
 * destroys a body.
 */
#include "CollisionWorld.h"

#include "Engine/CollisionResponseTemplate.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Both arguments are copied first, so an expression with side effects runs once, not once per
// axis. The do-while makes the macro a single statement, which keeps it usable in an unbraced if.
#define EXPECT_VECTOR_NEAR(Actual, Expected, Bound) \
	do \
	{ \
		const FVector ActualValue = (Actual); \
		const FVector ExpectedValue = (Expected); \
		EXPECT_NEAR(ActualValue.X, ExpectedValue.X, Bound); \
		EXPECT_NEAR(ActualValue.Y, ExpectedValue.Y, Bound); \
		EXPECT_NEAR(ActualValue.Z, ExpectedValue.Z, Bound); \
	} while (false)

namespace
{
	/** cm, for positions and distances from short queries. */
	constexpr float Tolerance = 1e-3f;
	/** For unit normals. */
	constexpr float NormalTolerance = 1e-5f;

	// Gives no responses of its own, so the query uses the default ones and what it hits depends
	// on how each body responds to the channel.
	FCollisionQueryFilter Visibility()
	{
		return FCollisionQueryFilter::ByChannel(ECC_Visibility);
	}

	// Selects bodies by their object type instead of by their responses to a channel.
	FCollisionQueryFilter WorldStaticObjects()
	{
		return FCollisionQueryFilter::ByObjectType(FCollisionObjectQueryParams(ECC_WorldStatic));
	}

	/**
	 * A square of side 2 * HalfSize at height Z, facing up. Triangle 0 covers y <= x, triangle 1
	 * y >= x:
	 *   3 ---- 2
	 *   |  1 / |
	 *   |  / 0 |
	 *   0 ---- 1
	 */
	FCollisionMeshHandle MakeQuad(FCollisionWorld& World, float HalfSize, float Z)
	{
		// Both triangles run counterclockwise seen from above, which makes them face up. Their
		// order matters too: the expected FaceIndex values in the tests are positions in this
		// index list.
		return World.CreateTriangleMesh(
			{FVector(-HalfSize, -HalfSize, Z), FVector(HalfSize, -HalfSize, Z), FVector(HalfSize, HalfSize, Z), FVector(-HalfSize, HalfSize, Z)},
			{0, 1, 2, 0, 2, 3});
	}

	// The default OwnerId of 0 is also what OwnerBelow returns for a miss, so a test that must
	// tell the two apart has to pass an id of its own.
	FCollisionBodySettings MeshBody(FCollisionMeshHandle Mesh, const FTransform& Transform = FTransform::Identity, uint64 OwnerId = 0)
	{
		FCollisionBodySettings Settings;
		Settings.Mesh = Mesh;
		Settings.Transform = Transform;
		Settings.OwnerId = OwnerId;
		return Settings;
	}

	// Places the shape by its centre and without rotation: a box of half height 50 at z = 0
	// reaches from -50 to 50.
	FCollisionBodySettings ShapeBody(const FCollisionShape& Shape, const FVector& Location, uint64 OwnerId = 0)
	{
		FCollisionBodySettings Settings;
		Settings.Shape = Shape;
		Settings.Transform = FTransform(Location);
		Settings.OwnerId = OwnerId;
		return Settings;
	}

	/** Takes a named profile's object type and responses (every profile used here queries). */
	FCollisionBodySettings WithProfile(FCollisionBodySettings Settings, const TCHAR* ProfileName)
	{
		const FCollisionResponseTemplate* Profile = FCollisionResponseTemplate::FindProfile(FName(ProfileName));
		// Stops on a misspelt profile name before the null pointer is read below.
		check(Profile);
		Settings.ObjectType = Profile->ObjectType;
		Settings.ResponseToChannels = Profile->ResponseToChannels;
		return Settings;
	}

	/** The owner of the first blocking hit straight down through (X, Y), 0 without a hit. */
	uint64 OwnerBelow(const FCollisionWorld& World, float X, float Y, const FCollisionQueryFilter& Filter)
	{
		FCollisionHit Hit;
		// Only bodies between z = 10000 and -10000 can be found. The owner is read only after a
		// hit, since a miss does not fill Hit.
		return World.LineTraceSingle(Hit, FVector(X, Y, 10000.0f), FVector(X, Y, -10000.0f), Filter) ? Hit.OwnerId : 0;
	}
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty world
// and its own handles.
class CollisionWorldTest : public ::testing::Test
{
protected:
	FCollisionWorld World;
};

TEST_F(CollisionWorldTest, LineTraceHitsAMeshAtItsHeightFromEitherSide)
{
	// The owner id 7 differs from any default, so finding it in a hit shows that it was carried
	// over from the settings.
	const FCollisionBodyHandle Floor = World.CreateBody(MeshBody(MakeQuad(World, 1000.0f, 100.0f), FTransform::Identity, 7));
	ASSERT_TRUE(Floor.IsValid());

	struct FCase
	{
		const char* Name;
		FVector Start;
		FVector End;
		float Time;
		FVector Location;
		FVector Normal;
		int32 FaceIndex;
		float LocationTolerance;
	};
	// Time is the fraction of the trace covered: from z = 500 to -500 the floor at 100 comes after
	// 400 of 1000 cm, so 0.4. The 40 km trace gives (2000000 - 100) / 4000000 = 0.499975.
	// FaceIndex follows from the side of the diagonal: (10, 20) has y > x and lies on triangle 1,
	// (10, -20) on triangle 0.
	const FCase Cases[] = {
		{"down onto the top", {10, 20, 500}, {10, 20, -500}, 0.4f, {10, 20, 100}, {0, 0, 1}, 1, Tolerance},
		{"up from below: two-sided, normal facing the trace", {10, -20, -500}, {10, -20, 500}, 0.6f, {10, -20, 100}, {0, 0, -1}, 0, Tolerance},
		{"slanted", {-300, 40, 400}, {300, 40, -200}, 0.5f, {0, 40, 100}, {0, 0, 1}, 1, Tolerance},
		{"ending exactly on the surface", {5, 7, 300}, {5, 7, 100}, 1.0f, {5, 7, 100}, {0, 0, 1}, 1, Tolerance},
		{"starting exactly on the surface", {5, 7, 100}, {5, 7, -100}, 0.0f, {5, 7, 100}, {0, 0, 1}, 1, Tolerance},
		// The ground query's 40 km trace: double precision keeps the height exact to float rounding.
		{"40 km ground trace", {123.4f, -567.8f, 2000000}, {123.4f, -567.8f, -2000000}, 0.499975f, {123.4f, -567.8f, 100}, {0, 0, 1}, 0, 1e-4f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionHit Hit;
		ASSERT_TRUE(World.LineTraceSingle(Hit, Case.Start, Case.End, Visibility()));
		EXPECT_EQ(Hit.Body, Floor);
		EXPECT_EQ(Hit.OwnerId, 7u);
		EXPECT_NEAR(Hit.Time, Case.Time, 1e-6f);
		EXPECT_VECTOR_NEAR(Hit.Location, Case.Location, Case.LocationTolerance);
		EXPECT_VECTOR_NEAR(Hit.ImpactPoint, Case.Location, Case.LocationTolerance);
		const float Distance = FVector::Dist(Case.Start, Case.Location);
		// The bound grows with the distance because a float keeps only about seven digits: 0.01 cm
		// for the short traces, about 0.2 cm for the hit 1,999,900 cm away.
		EXPECT_NEAR(Hit.Distance, Distance, FMath::Max(0.01f, 1e-7f * Distance));
		EXPECT_VECTOR_NEAR(Hit.Normal, Case.Normal, NormalTolerance);
		EXPECT_VECTOR_NEAR(Hit.ImpactNormal, Case.Normal, NormalTolerance);
		EXPECT_EQ(Hit.FaceIndex, Case.FaceIndex);
		EXPECT_FALSE(Hit.bStartPenetrating);
	}

	// Each of these comes close to a hit or has an end that cannot be traced. The floor ends at x
	// = 1000, so the trace at 1000.5 passes half a centimetre beside it.
	const struct
	{
		const char* Name;
		FVector Start;
		FVector End;
	} Misses[] = {
		{"stopping 0.01 cm short", {5, 7, 300}, {5, 7, 100.01f}},
		{"parallel above", {-900, 7, 100.5f}, {900, 7, 100.5f}},
		{"beside the mesh", {1000.5f, 0, 500}, {1000.5f, 0, -500}},
		{"shorter than the minimum length", {5, 7, 100.00001f}, {5, 7, 100.0f}},
		{"not finite", {5, 7, NAN}, {5, 7, -100}},
	};
	for (const auto& Miss : Misses)
	{
		SCOPED_TRACE(Miss.Name);
		FCollisionHit Hit;
		// A marker that no body here uses, so that any write to the hit during a miss shows up.
		Hit.OwnerId = 99;
		EXPECT_FALSE(World.LineTraceSingle(Hit, Miss.Start, Miss.End, Visibility()));
		EXPECT_EQ(Hit.OwnerId, 99u) << "a miss leaves the hit untouched";
	}
}

TEST_F(CollisionWorldTest, LineTraceStartingInsideABoxHitsItAtTimeZero)
{
	World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(50, 50, 50)), FVector(0, 0, 0), 1));
	// The box fills z from -50 to 50, so this floor at -20 lies inside it and on the path of the
	// trace that starts at the centre height.
	World.CreateBody(MeshBody(MakeQuad(World, 1000, -20), FTransform::Identity, 2));

	FCollisionHit Hit;
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(10, 0, 0), FVector(10, 0, -500), Visibility()));
	EXPECT_EQ(Hit.OwnerId, 1u) << "the box the trace starts in comes before the floor inside it";
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0f);
	EXPECT_VECTOR_NEAR(Hit.Location, FVector(10, 0, 0), Tolerance);
	// A trace that starts inside has crossed no face, so the expected normal is simply the reverse
	// of its downward direction.
	EXPECT_VECTOR_NEAR(Hit.Normal, FVector(0, 0, 1), NormalTolerance);

	// From outside, the same box is hit on its face.
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(10, 0, 500), FVector(10, 0, -500), Visibility()));
	EXPECT_EQ(Hit.OwnerId, 1u);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_VECTOR_NEAR(Hit.Location, FVector(10, 0, 50), Tolerance);
	EXPECT_VECTOR_NEAR(Hit.Normal, FVector(0, 0, 1), NormalTolerance);
	// Face numbers belong to triangle meshes; a hit on a plain shape carries INDEX_NONE.
	EXPECT_EQ(Hit.FaceIndex, INDEX_NONE);
}

TEST_F(CollisionWorldTest, IgnoredActorsAndComponentsLetTracesThrough)
{
	// Two floors at one spot, 200 and 100 cm high; ids 0 are never matched by an ignore list.
	FCollisionBodySettings Upper = MeshBody(MakeQuad(World, 100, 200), FTransform::Identity, 1);
	// The owner, actor and component ids are all different, so a filter that compared the wrong
	// one would fail a case. Ignore lists use the actor and component ids, while the result
	// reports the owner.
	Upper.ActorId = 11;
	Upper.ComponentId = 101;
	FCollisionBodySettings Lower = MeshBody(MakeQuad(World, 100, 100), FTransform::Identity, 2);
	Lower.ActorId = 12;
	Lower.ComponentId = 102;
	World.CreateBody(Upper);
	World.CreateBody(Lower);
	// This box sets neither ActorId nor ComponentId. Its top is at z = 10, below both floors, so
	// it is found only once both of them are ignored.
	FCollisionBodySettings Unowned = ShapeBody(FCollisionShape::MakeBox(FVector(10, 10, 10)), FVector(0, 0, 0), 3);
	World.CreateBody(Unowned);

	struct FCase
	{
		const char* Name;
		TArray<uint64> IgnoredActors;
		TArray<uint64> IgnoredComponents;
		uint64 ExpectedOwner;
	};
	// Each list removes bodies on its own: in the case {11}, {102} the upper floor goes by its
	// actor and the lower by its component, which leaves the box, owner 3.
	const FCase Cases[] = {
		{"nothing ignored", {}, {}, 1},
		{"upper actor ignored", {11}, {}, 2},
		{"upper component ignored", {}, {101}, 2},
		{"lower actor ignored", {12}, {}, 1},
		{"both actors ignored", {11, 12}, {}, 3},
		{"one actor and the other's component", {11}, {102}, 3},
		{"id 0 ignores nothing", {11, 12, 0}, {0}, 3},
		{"a component id in the actor list does not match", {101}, {}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionQueryFilter Filter = Visibility();
		Filter.IgnoredActorIds = Case.IgnoredActors;
		Filter.IgnoredComponentIds = Case.IgnoredComponents;
		EXPECT_EQ(OwnerBelow(World, 5, 3, Filter), Case.ExpectedOwner);
	}
}

TEST_F(CollisionWorldTest, ObjectTypeQueriesHitOnlyThoseTypesWhateverTheirResponses)
{
	// A dynamic box above a static floor; the box ignores every channel.
	FCollisionBodySettings Box = ShapeBody(FCollisionShape::MakeBox(FVector(20, 20, 20)), FVector(0, 0, 300), 1);
	Box.ObjectType = ECC_WorldDynamic;
	// Every channel query would pass through this box, so finding it below shows that object type
	// queries do not look at responses.
	Box.ResponseToChannels.SetAllChannels(ECR_Ignore);
	World.CreateBody(Box);
	World.CreateBody(MeshBody(MakeQuad(World, 500, 0), FTransform::Identity, 2));

	const struct
	{
		const char* Name;
		FCollisionObjectQueryParams ObjectTypes;
		uint64 ExpectedOwner;
	} Cases[] = {
		{"world static", FCollisionObjectQueryParams(ECC_WorldStatic), 2},
		{"world dynamic", FCollisionObjectQueryParams(ECC_WorldDynamic), 1},
		{"all objects: the nearer", FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), 1},
		{"pawns only", FCollisionObjectQueryParams(ECC_Pawn), 0},
		{"empty set", FCollisionObjectQueryParams(), 0},
	};
	// The box spans z from 280 to 320 and the floor is at 0, so a query for all types meets the
	// box first. An empty set matches no type at all and finds nothing.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(OwnerBelow(World, 0, 0, FCollisionQueryFilter::ByObjectType(Case.ObjectTypes)), Case.ExpectedOwner);
	}
}

TEST_F(CollisionWorldTest, ChannelQueriesNeedBothSidesToBlock)
{
	// A pawn capsule standing on a BlockAll floor.
	World.CreateBody(WithProfile(ShapeBody(FCollisionShape::MakeCapsule(34, 88), FVector(0, 0, 88), 1), TEXT("Pawn")));
	// The capsule's half height is 88 and so is its centre's height, so it stands with its foot at
	// z = 0 and its top at 176, above the floor on the same vertical line.
	World.CreateBody(WithProfile(MeshBody(MakeQuad(World, 500, 0), FTransform::Identity, 2), TEXT("BlockAll")));
	// An overlapping box above both passes every single query.
	FCollisionBodySettings Overlapping = ShapeBody(FCollisionShape::MakeBox(FVector(50, 50, 10)), FVector(0, 0, 400), 3);
	// At z 390 to 410 this box is the first thing on the way down. A single query reports blocking
	// hits only, so owner 3 must not turn up in any case.
	Overlapping.ResponseToChannels.SetAllChannels(ECR_Overlap);
	World.CreateBody(Overlapping);

	// These are the query's own responses to object types. A body blocks only if it blocks the
	// query's channel and the query blocks the body's type, so either side can let the other pass.
	FCollisionResponseContainer IgnorePawns;
	IgnorePawns.SetResponse(ECC_Pawn, ECR_Ignore);
	FCollisionResponseContainer OverlapStatic;
	OverlapStatic.SetResponse(ECC_WorldStatic, ECR_Overlap);
	const struct
	{
		const char* Name;
		FCollisionQueryFilter Filter;
		uint64 ExpectedOwner;
	} Cases[] = {
		{"visibility passes the pawn to the ground", Visibility(), 2},
		{"camera stops at the pawn", FCollisionQueryFilter::ByChannel(ECC_Camera), 1},
		{"camera ignoring pawns reaches the ground", FCollisionQueryFilter::ByChannel(ECC_Camera, IgnorePawns), 2},
		{"visibility only overlapping static finds nothing", FCollisionQueryFilter::ByChannel(ECC_Visibility, OverlapStatic), 0},
	};
	// In the last case the pawn passes as it does in the first, and the query merely overlaps the
	// static floor, so nothing is left that blocks.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(OwnerBelow(World, 0, 0, Case.Filter), Case.ExpectedOwner);
	}

	// Stands on its own at x = 300, over the floor but clear of the capsule and the overlapping
	// box. Until its responses change it would be hit at z = 60, before the floor.
	const FCollisionBodyHandle Box = World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(10, 10, 10)), FVector(300, 0, 50), 4));
	FCollisionResponseContainer IgnoreVisibility;
	IgnoreVisibility.SetResponse(ECC_Visibility, ECR_Ignore);
	ASSERT_TRUE(World.SetBodyResponses(Box, IgnoreVisibility));
	EXPECT_EQ(OwnerBelow(World, 300, 0, Visibility()), 2u) << "changed responses count at once";
	ASSERT_TRUE(World.SetBodyObjectType(Box, ECC_WorldDynamic));
	// The box still ignores the visibility channel at this point; it is found because its new
	// object type is all that this filter looks at.
	EXPECT_EQ(OwnerBelow(World, 300, 0, FCollisionQueryFilter::ByObjectType(FCollisionObjectQueryParams(ECC_WorldDynamic))), 4u);
}

TEST_F(CollisionWorldTest, MovedBodiesAreFoundWhereTheyAreNow)
{
	const FCollisionBodyHandle Floor = World.CreateBody(MeshBody(MakeQuad(World, 100, 100), FTransform::Identity, 1));
	FCollisionHit Hit;

	// The mesh has its surface at a local height of 100, so a body placed at z = 200 is hit at
	// 300. The old place must be empty straight away.
	ASSERT_TRUE(World.SetBodyTransform(Floor, FTransform(FVector(5000, 0, 200))));
	EXPECT_EQ(OwnerBelow(World, 0, 0, Visibility()), 0u);
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(5000, 0, 1000), FVector(5000, 0, -1000), Visibility()));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 300.0f, Tolerance);

	// Scale, then rotate, then translate: height 100 scaled by 3, turned upside down, lifted 1000.
	ASSERT_TRUE(World.SetBodyTransform(Floor, FTransform(FRotator(0, 0, 180), FVector(0, 0, 1000), FVector(2, 1, 3))));
	// x = 150 lies outside the unscaled square, which ends at 100, but inside the scaled one,
	// which ends at 200.
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(150, 0, 2000), FVector(150, 0, -2000), Visibility()));
	// 100 scaled by 3 is 300, the half turn makes it -300, and the lift of 1000 gives 700. Another
	// order of the three steps would give another height.
	EXPECT_NEAR(Hit.ImpactPoint.Z, 700.0f, Tolerance);
	// The mesh's own up side now points down; the normal still points up because it is reported
	// facing the trace.
	EXPECT_VECTOR_NEAR(Hit.Normal, FVector(0, 0, 1), NormalTolerance);
	EXPECT_FALSE(World.LineTraceSingle(Hit, FVector(250, 0, 2000), FVector(250, 0, -2000), Visibility())) << "scaled 2 along X reaches 200";

	// A zero scale flattens the body without losing it.
	const FCollisionBodyHandle Box = World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(50, 50, 50)), FVector(-3000, 0, 40), 2));
	// With Z scaled to 0 the half height of 50 becomes 0, so the top face falls to the centre's
	// height of 40.
	ASSERT_TRUE(World.SetBodyTransform(Box, FTransform(FQuat::Identity, FVector(-3000, 0, 40), FVector(1, 1, 0))));
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(-3000, 0, 1000), FVector(-3000, 0, -1000), Visibility()));
	EXPECT_EQ(Hit.OwnerId, 2u);
	EXPECT_NEAR(Hit.ImpactPoint.Z, 40.0f, 0.01f);
}

TEST_F(CollisionWorldTest, DisabledBodiesTakePartInNoQuery)
{
	FCollisionBodySettings Settings = ShapeBody(FCollisionShape::MakeBox(FVector(50, 50, 50)), FVector(0, 0, 0), 1);
	Settings.bQueryEnabled = false;
	const FCollisionBodyHandle Box = World.CreateBody(Settings);
	const FCollisionShape Probe = FCollisionShape::MakeSphere(10);
	FCollisionHit Hit;

	EXPECT_EQ(OwnerBelow(World, 0, 0, Visibility()), 0u) << "created disabled";
	ASSERT_TRUE(World.SetBodyQueryEnabled(Box, true));
	EXPECT_EQ(OwnerBelow(World, 0, 0, Visibility()), 1u);
	// The sweep and the overlap test are first seen to find the enabled box, so their false
	// results further down can only come from disabling it.
	EXPECT_TRUE(World.SweepSingle(Hit, FVector(-500, 0, 0), FVector(500, 0, 0), FQuat::Identity, Probe, Visibility()));
	EXPECT_TRUE(World.OverlapTest(FVector(0, 0, 0), FQuat::Identity, Probe, Visibility()));

	ASSERT_TRUE(World.SetBodyQueryEnabled(Box, false));
	// Moving a disabled body must succeed and be remembered: once enabled again, the box centred
	// at z = 10 with half height 50 has its top at 60.
	ASSERT_TRUE(World.SetBodyTransform(Box, FTransform(FVector(0, 0, 10))));
	EXPECT_EQ(OwnerBelow(World, 0, 0, Visibility()), 0u);
	EXPECT_FALSE(World.SweepSingle(Hit, FVector(-500, 0, 0), FVector(500, 0, 0), FQuat::Identity, Probe, Visibility()));
	EXPECT_FALSE(World.OverlapTest(FVector(0, 0, 0), FQuat::Identity, Probe, Visibility()));

	ASSERT_TRUE(World.SetBodyQueryEnabled(Box, true));
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(0, 0, 500), FVector(0, 0, -500), Visibility()));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 60.0f, Tolerance) << "moved while disabled";
}

TEST_F(CollisionWorldTest, DestroyedBodiesLeaveStaleHandles)
{
	const FCollisionMeshHandle Mesh = MakeQuad(World, 100, 0);
	const FCollisionBodyHandle First = World.CreateBody(MeshBody(Mesh, FTransform::Identity, 1));
	// The mesh handle stays valid when the body goes, so the second body can be made from the same
	// mesh.
	ASSERT_TRUE(World.DestroyBody(First));
	EXPECT_FALSE(World.Contains(First));
	EXPECT_EQ(World.GetNumBodies(), 0);
	EXPECT_EQ(OwnerBelow(World, 0, 0, Visibility()), 0u);

	// The slot is reused with a new generation: the old handle reaches nothing.
	const FCollisionBodyHandle Second = World.CreateBody(MeshBody(Mesh, FTransform(FVector(0, 0, 50)), 2));
	// Equal indices with unequal handles mean that the generation tells the two bodies apart.
	EXPECT_EQ(Second.Index, First.Index);
	EXPECT_NE(Second, First);
	// Each of these calls names the slot that Second now holds. If only the index were compared,
	// they would destroy, move, disable or retype the wrong body.
	EXPECT_FALSE(World.DestroyBody(First));
	EXPECT_FALSE(World.SetBodyTransform(First, FTransform(FVector(0, 0, 900))));
	EXPECT_FALSE(World.SetBodyQueryEnabled(First, false));
	EXPECT_FALSE(World.SetBodyObjectType(First, ECC_Pawn));
	EXPECT_FALSE(World.SetBodyResponses(First, FCollisionResponseContainer(ECR_Ignore)));
	// A default handle has never named a body and is refused just like a stale one.
	EXPECT_FALSE(World.DestroyBody(FCollisionBodyHandle()));
	EXPECT_TRUE(World.Contains(Second));
	EXPECT_EQ(World.GetNumBodies(), 1);

	FCollisionHit Hit;
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(0, 0, 500), FVector(0, 0, -500), Visibility()));
	EXPECT_EQ(Hit.Body, Second);
	EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0f, Tolerance) << "untouched by calls with the stale handle";
}

TEST_F(CollisionWorldTest, ManyInstancesShareOneMesh)
{
	// A 100 cm square 10 cm above its origin, placed 400 times with its own turn, scale and height.
	const FCollisionMeshHandle Mesh = MakeQuad(World, 50, 10);
	// Keeps the expected surface point of each body beside its handle, for the checks after the
	// mesh has been released.
	struct FInstance
	{
		FVector Location;
		FCollisionBodyHandle Body;
	};
	TArray<FInstance> Instances;
	for (int32 Index = 0; Index < 400; ++Index)
	{
		// Twenty columns and rows, 300 cm apart. Index 25 is placed at x = 1500, y = 300 and z =
		// 925 % 500 = 425.
		const FVector Location((Index % 20) * 300.0f, (Index / 20) * 300.0f, (Index * 37) % 500);
		const FVector Scale(1.0f + (Index % 3), 1.0f, 0.5f + (Index % 4));
		const FTransform Transform(FRotator(0, Index * 7.5f, 0), Location, Scale);
		// The surface lies 10 cm above the origin before scaling. Index 25 has a Z scale of 0.5 +
		// 1 = 1.5, so its surface is at 425 + 15 = 440.
		Instances.Add({FVector(Location.X, Location.Y, Location.Z + 10.0f * Scale.Z), World.CreateBody(MeshBody(Mesh, Transform, 1000 + Index))});
	}
	// Releasing ends the handle, not the geometry in use: the 400 bodies made from the mesh must
	// go on colliding, as the loop below checks.
	ASSERT_TRUE(World.ReleaseTriangleMesh(Mesh));
	EXPECT_FALSE(World.Contains(Mesh));
	EXPECT_FALSE(World.CreateBody(MeshBody(Mesh)).IsValid()) << "a released mesh makes no new bodies";

	for (int32 Index = 0; Index < Instances.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		const FVector& Top = Instances[Index].Location;
		FCollisionHit Hit;
		// An offset of (20, 20) is about 28 cm from the centre, inside the square at any turn
		// because its smallest half side is 50. The largest squares reach about 158 cm and the
		// nearest other centre is over 280 cm away, so no neighbour is hit.
		ASSERT_TRUE(World.LineTraceSingle(Hit, Top + FVector(20, 20, 1000), Top + FVector(20, 20, -1000), Visibility()));
		EXPECT_EQ(Hit.Body, Instances[Index].Body);
		EXPECT_EQ(Hit.OwnerId, uint64(1000 + Index));
		EXPECT_NEAR(Hit.ImpactPoint.Z, Top.Z, Tolerance);
	}
}

TEST_F(CollisionWorldTest, SweepsStopAtAWall)
{
	// A wall with its face at x = 500, from y -200 to 200 and z 100 to 500, as a box and as a mesh.
	World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(10, 200, 200)), FVector(510, 0, 300), 1));
	// The same wall as a mesh, moved to y 1800 to 2200 so that no sweep meets both. Its winding
	// faces +X, away from the sweeps, yet the expected normals are -X: a mesh is hit from either
	// side and the normal faces the sweep.
	World.CreateBody(MeshBody(
		World.CreateTriangleMesh({FVector(500, -200, 100), FVector(500, 200, 100), FVector(500, 200, 500), FVector(500, -200, 500)}, {0, 1, 2, 0, 2, 3}),
		FTransform(FVector(0, 2000, 0)), 2));

	const FCollisionShape Box = FCollisionShape::MakeBox(FVector(50, 50, 50));
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(34, 88);
	const FQuat Yaw45(FRotator(0, 45, 0));
	// Turned by 45 degrees, the box leads with an edge 50 * sqrt(2), about 70.71 cm, ahead of its
	// centre, so it stops at about x = 429.29.
	const float HalfDiagonal = 50.0f * std::sqrt(2.0f);
	// Sweep tolerance: Bullet stops up to 0.001 cm short of the touch.
	constexpr float SweepTolerance = 2e-3f;
	struct FCase
	{
		const char* Name;
		FCollisionShape Shape;
		FQuat Rotation;
		FVector Start;
		FVector End;
		uint64 Owner;
		FVector Location;
		FVector Normal;
		FVector ImpactNormal;
		int32 FaceIndex;
	};
	// Location is the shape's centre at the touch: the box stops at 500 - 50 = 450, the capsule at
	// 500 - 34 = 466, and at 500 - 88 = 412 when lying lengthwise. The sphere passes 30 cm above
	// the edge, so its centre stops sqrt(50² - 30²) = 40 cm before it, with the normal (-40, 0,
	// 30) / 50 = (-0.8, 0, 0.6).
	const FCase Cases[] = {
		{"box into the box wall", Box, FQuat::Identity, {0, 0, 300}, {1000, 0, 300}, 1, {450, 0, 300}, {-1, 0, 0}, {-1, 0, 0}, INDEX_NONE},
		{"box turned 45 degrees leads with its edge", Box, Yaw45, {0, 0, 300}, {1000, 0, 300}, 1, {500 - HalfDiagonal, 0, 300}, {-1, 0, 0}, {-1, 0, 0}, INDEX_NONE},
		{"capsule into the box wall", Capsule, FQuat::Identity, {0, 50, 300}, {1000, 50, 300}, 1, {466, 50, 300}, {-1, 0, 0}, {-1, 0, 0}, INDEX_NONE},
		// The mesh wall's triangle 0 is the part below its diagonal, z - 100 < y - 1800.
		{"box into the mesh wall", Box, FQuat::Identity, {0, 2100, 200}, {1000, 2100, 200}, 2, {450, 2100, 200}, {-1, 0, 0}, {-1, 0, 0}, 0},
		{"capsule into the mesh wall", Capsule, FQuat::Identity, {0, 2100, 200}, {1000, 2100, 200}, 2, {466, 2100, 200}, {-1, 0, 0}, {-1, 0, 0}, 0},
		{"capsule lying on its side into the mesh wall", Capsule, FQuat(FRotator(90, 0, 0)), {0, 2050, 300}, {1000, 2050, 300}, 2, {412, 2050, 300}, {-1, 0, 0}, {-1, 0, 0}, 0},
		// Over the top edge: the contact normal leans towards the sphere's centre.
		{"sphere grazing the top edge", FCollisionShape::MakeSphere(50), FQuat::Identity, {0, 0, 530}, {1000, 0, 530}, 1, {460, 0, 530}, {-0.8f, 0, 0.6f}, {-0.8f, 0, 0.6f}, INDEX_NONE},
		{"sphere grazing the mesh's top edge", FCollisionShape::MakeSphere(50), FQuat::Identity, {0, 2000, 530}, {1000, 2000, 530}, 2, {460, 2000, 530}, {-0.8f, 0, 0.6f}, {-1, 0, 0}, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionHit Hit;
		ASSERT_TRUE(World.SweepSingle(Hit, Case.Start, Case.End, Case.Rotation, Case.Shape, Visibility()));
		EXPECT_EQ(Hit.OwnerId, Case.Owner);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_VECTOR_NEAR(Hit.Location, Case.Location, SweepTolerance);
		// Every sweep here runs along X alone, so the fraction can be taken from that axis: 450 of
		// 1000 cm gives 0.45.
		EXPECT_NEAR(Hit.Time, (Case.Location.X - Case.Start.X) / (Case.End.X - Case.Start.X), 1e-5f);
		EXPECT_NEAR(Hit.Distance, Case.Location.X - Case.Start.X, SweepTolerance);
		EXPECT_NEAR(Hit.ImpactPoint.X, 500.0f, 0.01f) << "on the wall's face or top edge";
		EXPECT_VECTOR_NEAR(Hit.Normal, Case.Normal, 1e-4f);
		// Differs from Normal only at the mesh's top edge, where Normal is the direction of the
		// contact and ImpactNormal that of the triangle's face. On the box wall's edge both are
		// the contact direction.
		EXPECT_VECTOR_NEAR(Hit.ImpactNormal, Case.ImpactNormal, 1e-4f);
		EXPECT_EQ(Hit.FaceIndex, Case.FaceIndex);
	}

	FCollisionHit Hit;
	// The box's front face ends at 449 + 50 = 499. In the next check its underside is at 620 - 50
	// = 570, well over the wall's top at 500.
	EXPECT_FALSE(World.SweepSingle(Hit, FVector(0, 0, 300), FVector(449, 0, 300), FQuat::Identity, Box, Visibility())) << "stopping 1 cm short";
	EXPECT_FALSE(World.SweepSingle(Hit, FVector(0, 0, 620), FVector(1000, 0, 620), FQuat::Identity, Box, Visibility())) << "passing over";
	ASSERT_TRUE(World.SweepSingle(Hit, FVector(0, 0, 300), FVector(1000, 0, 300), FQuat::Identity, FCollisionShape(), Visibility())) << "a Line sweeps as a trace";
	EXPECT_VECTOR_NEAR(Hit.Location, FVector(500, 0, 300), Tolerance);
}

TEST_F(CollisionWorldTest, SweepsLandOnAMeshFloor)
{
	// The floor is at 100 instead of 0, so a result that left out the mesh's height would not pass
	// by chance.
	World.CreateBody(MeshBody(MakeQuad(World, 1000, 100), FTransform::Identity, 1));
	const struct
	{
		const char* Name;
		FCollisionShape Shape;
		// How far the shape's centre stays above the floor, which is its half height: the
		// capsule's 88, the box's 45 or the sphere's radius of 20.
		float CentreAbove;
	} Cases[] = {
		{"capsule", FCollisionShape::MakeCapsule(34, 88), 88},
		{"box", FCollisionShape::MakeBox(FVector(210, 88, 45)), 45},
		{"sphere", FCollisionShape::MakeSphere(20), 20},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionHit Hit;
		ASSERT_TRUE(World.SweepSingle(Hit, FVector(10, 20, 400), FVector(10, 20, -400), FQuat::Identity, Case.Shape, Visibility()));
		EXPECT_NEAR(Hit.Location.Z, 100.0f + Case.CentreAbove, 2e-3f);
		EXPECT_NEAR(Hit.ImpactPoint.Z, 100.0f, Tolerance);
		EXPECT_VECTOR_NEAR(Hit.Normal, FVector(0, 0, 1), 1e-4f);
		EXPECT_VECTOR_NEAR(Hit.ImpactNormal, FVector(0, 0, 1), NormalTolerance);
		// The box comes down on both triangles at once, so the test asks only that some face is
		// named.
		EXPECT_NE(Hit.FaceIndex, INDEX_NONE);
	}
}

TEST_F(CollisionWorldTest, SweepsStartingInsideReportThePenetration)
{
	// Wall face at x = 500 from z = 0 to 400, floor mesh at z = 0.
	World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(10, 200, 200)), FVector(510, 0, 200), 1));
	World.CreateBody(MeshBody(MakeQuad(World, 2000, 0), FTransform::Identity, 2));
	const FCollisionShape Box = FCollisionShape::MakeBox(FVector(50, 50, 50));

	struct FCase
	{
		const char* Name;
		FVector Start;
		FVector End;
		uint64 Owner;
		float Depth;
		FVector Normal;
	};
	// The depth is how far the box reaches past a surface: 470 + 50 - 500 = 20 into the wall, 50 -
	// 40 = 10 into the floor. Normal is the way out, whatever the direction of the sweep. When two
	// bodies are entered, the deeper one is reported: 465 + 50 - 500 = 15 beats 10.
	const FCase Cases[] = {
		{"20 cm into the wall, moving on", {470, 0, 300}, {1000, 0, 300}, 1, 20, {-1, 0, 0}},
		{"20 cm into the wall, moving out", {470, 0, 300}, {0, 0, 300}, 1, 20, {-1, 0, 0}},
		{"20 cm into the wall, not moving", {470, 0, 300}, {470, 0, 300}, 1, 20, {-1, 0, 0}},
		{"10 cm into the floor, sliding", {0, 0, 40}, {300, 0, 40}, 2, 10, {0, 0, 1}},
		{"the deeper of two: 15 cm into the wall, 10 into the floor", {465, 0, 40}, {0, 0, 40}, 1, 15, {-1, 0, 0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCollisionHit Hit;
		ASSERT_TRUE(World.SweepSingle(Hit, Case.Start, Case.End, FQuat::Identity, Box, Visibility()));
		EXPECT_EQ(Hit.OwnerId, Case.Owner);
		EXPECT_TRUE(Hit.bStartPenetrating);
		// Compared exactly, since a sweep that begins inside covers no distance. This holds
		// without movement too, where a line trace of no length finds nothing.
		EXPECT_EQ(Hit.Time, 0.0f);
		EXPECT_EQ(Hit.Distance, 0.0f);
		EXPECT_VECTOR_NEAR(Hit.Location, Case.Start, Tolerance);
		EXPECT_NEAR(Hit.PenetrationDepth, Case.Depth, 0.01f);
		EXPECT_VECTOR_NEAR(Hit.Normal, Case.Normal, 1e-4f);
	}

	// Touching is not penetrating: moving away or along the surface passes, moving in stops at once.
	FCollisionHit Hit;
	// The box's face is exactly at 450 + 50 = 500. If touching counted as penetrating, a shape
	// resting on a surface could never slide along it or leave it.
	EXPECT_FALSE(World.SweepSingle(Hit, FVector(450, 0, 300), FVector(0, 0, 300), FQuat::Identity, Box, Visibility()));
	EXPECT_FALSE(World.SweepSingle(Hit, FVector(0, 0, 50), FVector(300, 0, 50), FQuat::Identity, Box, Visibility()));
	// Here the sweep is blocked at once without starting inside, so bStartPenetrating and not Time
	// tells the two situations apart.
	ASSERT_TRUE(World.SweepSingle(Hit, FVector(450, 0, 300), FVector(1000, 0, 300), FQuat::Identity, Box, Visibility()));
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_NEAR(Hit.Time, 0.0f, 1e-5f);
}

TEST_F(CollisionWorldTest, OverlapTestFindsBlockingVolumes)
{
	World.CreateBody(ShapeBody(FCollisionShape::MakeBox(FVector(10, 200, 200)), FVector(510, 0, 300), 1));
	World.CreateBody(MeshBody(MakeQuad(World, 2000, 0), FTransform::Identity, 2));
	const FCollisionShape Box = FCollisionShape::MakeBox(FVector(50, 50, 50));

	const struct
	{
		const char* Name;
		FVector Position;
		FQuat Rotation;
		FCollisionQueryFilter Filter;
		bool bOverlaps;
	} Cases[] = {
		{"into the wall", {470, 0, 300}, FQuat::Identity, Visibility(), true},
		{"clear of the wall", {440, 0, 300}, FQuat::Identity, Visibility(), false},
		{"clear, but turned into the wall", {440, 0, 300}, FQuat(FRotator(0, 45, 0)), Visibility(), true},
		{"across the floor", {0, 0, 20}, FQuat::Identity, Visibility(), true},
		{"wholly below the floor: a mesh has no inside", {0, 0, -200}, FQuat::Identity, Visibility(), false},
		{"into the wall, static objects", {470, 0, 300}, FQuat::Identity, WorldStaticObjects(), true},
		{"into the wall, pawns only", {470, 0, 300}, FQuat::Identity, FCollisionQueryFilter::ByObjectType(FCollisionObjectQueryParams(ECC_Pawn)), false},
	};
	// Straight, the box at x = 440 reaches 490 and stays clear; turned by 45 degrees it reaches
	// about 510.7 and enters the wall. At z = 20 it spans -30 to 70 and crosses the floor, while
	// at -200 it ends at -150, wholly below.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(World.OverlapTest(Case.Position, Case.Rotation, Box, Case.Filter), Case.bOverlaps);
	}
	EXPECT_FALSE(World.OverlapTest(FVector(470, 0, 300), FQuat::Identity, FCollisionShape(), Visibility())) << "a Line has no volume";
}

TEST_F(CollisionWorldTest, EquallyNearHitsGoToTheBodyCreatedFirst)
{
	// Three identical floors at one place; the middle-created one is destroyed and made again.
	const FCollisionMeshHandle Mesh = MakeQuad(World, 100, 0);
	const FCollisionBodyHandle A = World.CreateBody(MeshBody(Mesh, FTransform::Identity, 1));
	const FCollisionBodyHandle B = World.CreateBody(MeshBody(Mesh, FTransform::Identity, 2));
	World.CreateBody(MeshBody(Mesh, FTransform::Identity, 3));
	const FCollisionShape Sphere = FCollisionShape::MakeSphere(10);

	// Does for a sweep what OwnerBelow does for a trace, because both kinds of query must settle a
	// tie in the same way.
	const auto SweepOwner = [this, &Sphere]()
	{
		FCollisionHit Hit;
		return World.SweepSingle(Hit, FVector(5, 3, 100), FVector(5, 3, -100), FQuat::Identity, Sphere, Visibility()) ? Hit.OwnerId : 0;
	};
	EXPECT_EQ(OwnerBelow(World, 5, 3, Visibility()), 1u);
	EXPECT_EQ(SweepOwner(), 1u);

	ASSERT_TRUE(World.DestroyBody(A));
	ASSERT_TRUE(World.DestroyBody(B));
	// The new body takes a freed slot, yet body 3 is older and must win. Breaking the tie by slot
	// instead of by order of creation could give 4.
	World.CreateBody(MeshBody(Mesh, FTransform::Identity, 4));
	EXPECT_EQ(OwnerBelow(World, 5, 3, Visibility()), 3u) << "a reused slot is still the newest body";
	EXPECT_EQ(SweepOwner(), 3u);
}

TEST_F(CollisionWorldTest, RefusesBadInput)
{
	const FCollisionMeshHandle Mesh = MakeQuad(World, 100, 0);
	const struct
	{
		const char* Name;
		TArray<FVector> Vertices;
		TArray<int32> Indices;
	} BadMeshes[] = {
		{"no triangles", {FVector(0, 0, 0)}, {}},
		{"indices not in threes", {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1}},
		{"index past the vertices", {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1, 3}},
		{"negative index", {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, -1, 2}},
		{"vertex not finite", {FVector(0, 0, 0), FVector(INFINITY, 0, 0), FVector(0, 1, 0)}, {0, 1, 2}},
	};
	// With three vertices the valid indices are 0 to 2, so both 3 and -1 are refused. A refused
	// mesh shows only as an invalid handle.
	for (const auto& Bad : BadMeshes)
	{
		SCOPED_TRACE(Bad.Name);
		EXPECT_FALSE(World.CreateTriangleMesh(Bad.Vertices, Bad.Indices).IsValid());
	}
	EXPECT_FALSE(World.ReleaseTriangleMesh(FCollisionMeshHandle()));

	// Degenerate triangles are kept, and never hit.
	const FCollisionMeshHandle Flat = World.CreateTriangleMesh({FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0)}, {0, 1, 2, 1, 1, 1});
	// The first triangle has its corners on one line and the second uses one corner three times,
	// so neither has an area. The mesh is accepted, and a body can be made from it.
	ASSERT_TRUE(Flat.IsValid());
	const FCollisionBodyHandle FlatBody = World.CreateBody(MeshBody(Flat));
	FCollisionHit FlatHit;
	// Both traces pass exactly through the shared corner at (100, 0, 0), one along Z and one along
	// Y, so only the missing area keeps them from hitting.
	EXPECT_FALSE(World.LineTraceSingle(FlatHit, FVector(100, 0, 100), FVector(100, 0, -100), Visibility()));
	EXPECT_FALSE(World.LineTraceSingle(FlatHit, FVector(100, -100, 0), FVector(100, 100, 0), Visibility()));
	// Removed here so that the body count of 0 checked below speaks for the refused bodies alone.
	ASSERT_TRUE(World.DestroyBody(FlatBody));

	// Left at its defaults, which are the Line shape and no mesh, so there is nothing to collide
	// with.
	FCollisionBodySettings LineBody;
	FCollisionBodySettings BadType = MeshBody(Mesh);
	BadType.ObjectType = ECC_OverlapAll_Deprecated;
	FCollisionBodySettings BadTransform = MeshBody(Mesh, FTransform(FVector(0, NAN, 0)));
	// Names the slot of a mesh that exists but with a generation it does not have, so a check of
	// the index alone would accept it.
	FCollisionBodySettings StaleMesh = MeshBody(FCollisionMeshHandle{Mesh.Index, Mesh.Generation + 1});
	const struct
	{
		const char* Name;
		FCollisionBodySettings Settings;
	} BadBodies[] = {
		{"a Line without a mesh", LineBody},
		{"object type past the channels", BadType},
		{"transform not finite", BadTransform},
		{"stale mesh", StaleMesh},
	};
	for (const auto& Bad : BadBodies)
	{
		SCOPED_TRACE(Bad.Name);
		EXPECT_FALSE(World.CreateBody(Bad.Settings).IsValid());
	}
	// Refused settings must leave no half-made body behind.
	EXPECT_EQ(World.GetNumBodies(), 0);

	const FCollisionBodyHandle Body = World.CreateBody(MeshBody(Mesh));
	// A refused change has to leave the old value in place. The trace below checks both at once:
	// its filter needs the static type and its path needs the old position.
	EXPECT_FALSE(World.SetBodyTransform(Body, FTransform(FVector(INFINITY, 0, 0))));
	EXPECT_FALSE(World.SetBodyObjectType(Body, ECC_MAX));
	FCollisionHit Hit;
	ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(0, 1, 10), FVector(0, 1, -10), WorldStaticObjects())) << "still static, still in place";
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, Tolerance);
}

TEST_F(CollisionWorldTest, SameCallsGiveTheSameResults)
{
	// Fills a world in a fixed order, so that two calls make the same bodies in the same sequence:
	// a wavy mesh of 40 x 40 cells and 30 capsules in a slanting row.
	const auto Build = [](FCollisionWorld& Target)
	{
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		constexpr int32 Cells = 40;
		for (int32 Y = 0; Y <= Cells; ++Y)
		{
			for (int32 X = 0; X <= Cells; ++X)
			{
				Vertices.Add(FVector(X * 100.0f, Y * 100.0f, 200.0f * std::sin(X * 0.3f) * std::cos(Y * 0.2f)));
			}
		}
		for (int32 Y = 0; Y < Cells; ++Y)
		{
			for (int32 X = 0; X < Cells; ++X)
			{
				// A row holds Cells + 1 = 41 vertices. Cell X = 2, Y = 1 starts at 43, and its
				// triangles are 43, 44, 85 and 43, 85, 84, which share the diagonal from 43 to 85.
				const int32 Corner = Y * (Cells + 1) + X;
				Indices.Append({Corner, Corner + 1, Corner + Cells + 2, Corner, Corner + Cells + 2, Corner + Cells + 1});
			}
		}
		Target.CreateBody(MeshBody(Target.CreateTriangleMesh(Vertices, Indices), FTransform::Identity, 1));
		for (int32 Index = 0; Index < 30; ++Index)
		{
			Target.CreateBody(ShapeBody(FCollisionShape::MakeCapsule(30, 90), FVector(130.0f * Index, 97.0f * Index, 250), 100 + Index));
		}
	};
	FCollisionWorld Other;
	Build(World);
	Build(Other);

	const FCollisionShape Box = FCollisionShape::MakeBox(FVector(40, 20, 30));
	for (int32 Index = 0; Index < 300; ++Index)
	{
		SCOPED_TRACE(Index);
		// Start and end move by different steps, so the 300 paths cross the scene at different
		// angles. Some reach past the edge of the grid at 4000.
		const FVector Start(13.7f * Index, 11.3f * Index, 600);
		const FVector End(4000 - 9.1f * Index, 17.9f * Index, -300);
		FCollisionHit Hits[2];
		const bool bTraced = World.LineTraceSingle(Hits[0], Start, End, Visibility());
		// Both worlds have to agree on whether anything was hit before the details are compared.
		ASSERT_EQ(Other.LineTraceSingle(Hits[1], Start, End, Visibility()), bTraced);
		FCollisionHit Sweeps[2];
		const FQuat Rotation(FRotator(Index * 3.0f, Index * 11.0f, 0));
		const bool bSwept = World.SweepSingle(Sweeps[0], Start, End, Rotation, Box, Visibility());
		ASSERT_EQ(Other.SweepSingle(Sweeps[1], Start, End, Rotation, Box, Visibility()), bSwept);
		// Each array decays to a pointer to its first element, so Pair[0] is the result from World
		// and Pair[1] the one from Other. After a miss both still hold their initial values.
		for (const FCollisionHit* Pair : {Hits, Sweeps})
		{
			EXPECT_EQ(Pair[0].OwnerId, Pair[1].OwnerId);
			EXPECT_EQ(Pair[0].FaceIndex, Pair[1].FaceIndex);
			// Times, points and normals are compared without a tolerance: equal calls in equal
			// order must give equal numbers, not merely close ones.
			EXPECT_EQ(Pair[0].Time, Pair[1].Time);
			EXPECT_EQ(Pair[0].ImpactPoint, Pair[1].ImpactPoint);
			EXPECT_EQ(Pair[0].Normal, Pair[1].Normal);
			EXPECT_EQ(Pair[0].ImpactNormal, Pair[1].ImpactNormal);
		}
	}
}

TEST_F(CollisionWorldTest, EveryKindOfQueryFindsAMeshItIsTheFirstToReach)
{
	// Each case is the first query of a fresh world's mesh, scaled or not.
	struct FCase
	{
		const char* Name;
		FVector Scale;
		// Captures differ from case to case, and std::function lets all the lambdas share one
		// table.
		std::function<bool(const FCollisionWorld&, FCollisionHit&)> Query;
		float ImpactZ;
	};
	const FCollisionShape Sphere = FCollisionShape::MakeSphere(10.0f);
	const FCase Cases[] = {
		{"line trace", FVector(1.0f), [](const FCollisionWorld& Target, FCollisionHit& Hit) { return Target.LineTraceSingle(Hit, FVector(10, 20, 500), FVector(10, 20, -500), Visibility()); }, 100.0f},
		{"line trace, scaled", FVector(2.0f, 2.0f, 3.0f), [](const FCollisionWorld& Target, FCollisionHit& Hit) { return Target.LineTraceSingle(Hit, FVector(10, 20, 500), FVector(10, 20, -500), Visibility()); }, 300.0f},
		{"sweep", FVector(1.0f), [&](const FCollisionWorld& Target, FCollisionHit& Hit) { return Target.SweepSingle(Hit, FVector(10, 20, 500), FVector(10, 20, -500), FQuat::Identity, Sphere, Visibility()); }, 100.0f},
		{"sweep starting in the surface", FVector(1.0f), [&](const FCollisionWorld& Target, FCollisionHit& Hit) { return Target.SweepSingle(Hit, FVector(10, 20, 105), FVector(10, 20, 200), FQuat::Identity, Sphere, Visibility()); }, 100.0f},
		{"overlap test (no hit to read)", FVector(1.0f), [&](const FCollisionWorld& Target, FCollisionHit&) { return Target.OverlapTest(FVector(10, 20, 105), FQuat::Identity, Sphere, Visibility()); }, NAN},
	};
	// The sphere of radius 10 at z = 105 reaches down to 95, so it starts 5 cm in the surface and
	// is reported there although it moves up. The Z scale of 3 puts the surface at 300.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new world for each case keeps one query from relying on something that an earlier one
		// has already done to the mesh.
		FCollisionWorld Fresh;
		ASSERT_TRUE(Fresh.CreateBody(MeshBody(MakeQuad(Fresh, 1000.0f, 100.0f), FTransform(FRotator::ZeroRotator, FVector::ZeroVector, Case.Scale))).IsValid());
		FCollisionHit Hit;
		ASSERT_TRUE(Case.Query(Fresh, Hit));
		// NAN marks the overlap test, which fills no hit. It needs IsNaN because NAN compares
		// unequal even to itself.
		if (!FMath::IsNaN(Case.ImpactZ))
		{
			EXPECT_NEAR(Hit.ImpactPoint.Z, Case.ImpactZ, 0.01f);
		}
	}
}

TEST_F(CollisionWorldTest, MeshesBeyondTwoMillionTrianglesCollideEverywhere)
{
	// A flat grid of 1025 x 1025 cells of 1 cm, two triangles a cell: 2,101,250 triangles, just
	// past the 2^21 that one part of Bullet's compressed tree can index. Cell (X, Y) holds faces
	// 2 (Y * Cells + X) (below its diagonal) and that + 1.
	constexpr int32 Cells = 1025;
	TArray<FVector> Vertices;
	Vertices.Reserve((Cells + 1) * (Cells + 1));
	for (int32 Y = 0; Y <= Cells; ++Y)
	{
		for (int32 X = 0; X <= Cells; ++X)
		{
			Vertices.Add(FVector(X, Y, 0.0f));
		}
	}
	TArray<int32> Indices;
	Indices.Reserve(6 * Cells * Cells);
	for (int32 Y = 0; Y < Cells; ++Y)
	{
		for (int32 X = 0; X < Cells; ++X)
		{
			// A row holds 1026 vertices, so Corner + Cells + 1 is the vertex one row up and Corner
			// + Cells + 2 the one diagonally across.
			const int32 Corner = Y * (Cells + 1) + X;
			Indices.Append({Corner, Corner + 1, Corner + Cells + 2, Corner, Corner + Cells + 2, Corner + Cells + 1});
		}
	}
	// Guards the point of the test: with a smaller Cells the mesh would fit in one part and the
	// checks below would prove nothing. It must come before the arrays are moved away.
	ASSERT_GT(Indices.Num() / 3, 1 << 21);
	ASSERT_TRUE(World.CreateBody(MeshBody(World.CreateTriangleMesh(MoveTemp(Vertices), MoveTemp(Indices)))).IsValid());

	const FCollisionShape Sphere = FCollisionShape::MakeSphere(0.2f);
	const struct
	{
		int32 X;
		int32 Y;
	} Cases[] = {{0, 0}, {512, 511}, {1024, 999}, {1000, 1023}, {1024, 1024}};
	// The last two cells have faces past 2^21 = 2,097,152: cell (1000, 1023) starts at 2,099,150
	// and cell (1024, 1024) at 2,101,248. The others lie before the limit.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "cell " << Case.X << ", " << Case.Y);
		const int32 Face = 2 * (Case.Y * Cells + Case.X);
		// At (0.7, 0.3) in the cell y is less than x, so the point is below the diagonal and over
		// the even face. It is about 0.28 cm from the diagonal, more than the sphere's radius of
		// 0.2.
		const FVector Above(Case.X + 0.7f, Case.Y + 0.3f, 10.0f);
		FCollisionHit Hit;
		ASSERT_TRUE(World.LineTraceSingle(Hit, Above, Above - FVector(0, 0, 20), Visibility()));
		EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0f, Tolerance);
		EXPECT_EQ(Hit.FaceIndex, Face);
		EXPECT_VECTOR_NEAR(Hit.ImpactNormal, FVector(0, 0, 1), NormalTolerance);
		FCollisionHit Swept;
		ASSERT_TRUE(World.SweepSingle(Swept, Above, Above - FVector(0, 0, 20), FQuat::Identity, Sphere, Visibility()));
		EXPECT_NEAR(Swept.Location.Z, 0.2f, 0.01f);
		// The two faces of a cell are 2n and 2n + 1, so halving gives the cell and accepts either
		// triangle.
		EXPECT_EQ(Swept.FaceIndex / 2, Face / 2) << "a face of the cell below";
		FCollisionHit Overlap;
		// Starts at z = 10 - 9.9 = 0.1, where the sphere of radius 0.2 is sunk 0.1 cm into the
		// surface, and moves up. This takes the path for penetrating starts through the large
		// mesh.
		ASSERT_TRUE(World.SweepSingle(Overlap, Above - FVector(0, 0, 9.9f), Above, FQuat::Identity, Sphere, Visibility()));
		EXPECT_TRUE(Overlap.bStartPenetrating);
		EXPECT_EQ(Overlap.FaceIndex / 2, Face / 2);
	}
}

/** With hundreds of bodies queries go through the broadphase's grid: every body is found where it stands, moves and removals count at once. */
TEST_F(CollisionWorldTest, ManyBodiesAreFoundWhereTheyStand)
{
	// Reaches 1,000,000 cm each way, so it lies under every box, also under the one moved far
	// away, and answers with owner 1 wherever no box stands.
	ASSERT_TRUE(World.CreateBody(MeshBody(MakeQuad(World, 1.0e6f, 0.0f), FTransform::Identity, 1)).IsValid());
	// Boxes 600 cm wide, 1000 cm apart, standing 100 cm above the floor.
	const auto BoxCentre = [](int32 Index) { return FVector((Index % 20) * 1000.0f, (Index / 20) * 1000.0f, 200.0f); };
	TArray<FCollisionBodyHandle> Boxes;
	for (int32 Index = 0; Index < 400; ++Index)
	{
		FCollisionBodySettings Settings;
		Settings.Shape = FCollisionShape::MakeBox(FVector(300.0f, 300.0f, 100.0f));
		Settings.Transform = FTransform(BoxCentre(Index));
		Settings.OwnerId = 100 + Index;
		Boxes.Add(World.CreateBody(Settings));
	}
	// Hides the helper of the same name in this test: it takes a point and can sweep a small
	// sphere instead of tracing a line.
	const auto OwnerBelow = [this](const FVector& At, bool bSweep)
	{
		FCollisionHit Hit;
		const FVector Top = At + FVector(0.0f, 0.0f, 5000.0f);
		const FVector Bottom = At - FVector(0.0f, 0.0f, 5000.0f);
		const bool bHit = bSweep ? World.SweepSingle(Hit, Top, Bottom, FQuat::Identity, FCollisionShape::MakeSphere(20.0f), Visibility()) : World.LineTraceSingle(Hit, Top, Bottom, Visibility());
		return bHit ? Hit.OwnerId : uint64(0);
	};
	// Steps of 7 check 58 of the 400 boxes and still visit all 20 columns, since 7 and 20 share no
	// factor.
	for (int32 Index = 0; Index < 400; Index += 7)
	{
		SCOPED_TRACE(Index);
		for (const bool bSweep : {false, true})
		{
			EXPECT_EQ(OwnerBelow(BoxCentre(Index), bSweep), uint64(100 + Index));
			// The point lies midway between neighbouring boxes. They reach 300 of the 500 cm
			// towards it along each axis, so the sphere of radius 20 falls through to the floor.
			EXPECT_EQ(OwnerBelow(BoxCentre(Index) + FVector(500.0f, 500.0f, 0.0f), bSweep), 1u);
		}
		EXPECT_TRUE(World.OverlapTest(BoxCentre(Index), FQuat::Identity, FCollisionShape::MakeSphere(50.0f), Visibility()));
		// Midway between two boxes the sphere of radius 50 has 200 cm to either side, and its
		// lowest point at z = 150 stays clear of the floor.
		EXPECT_FALSE(World.OverlapTest(BoxCentre(Index) + FVector(500.0f, 0.0f, 0.0f), FQuat::Identity, FCollisionShape::MakeSphere(50.0f), Visibility()));
	}
	// Along the first row the nearest box is hit, whether the trace is short or crosses the whole grid.
	for (const float Length : {2500.0f, 60000.0f})
	{
		FCollisionHit Hit;
		// The first box's face is at x = -300, where y is 57, well within its 300 cm half width.
		// The short trace ends at x = 1500 and also crosses the second box, so the nearer one has
		// to be picked.
		ASSERT_TRUE(World.LineTraceSingle(Hit, FVector(-1000.0f, 50.0f, 200.0f), FVector(-1000.0f + Length, 50.0f + 0.01f * Length, 200.0f), Visibility()));
		EXPECT_EQ(Hit.OwnerId, 100u);
	}

	ASSERT_TRUE(World.SetBodyTransform(Boxes[3], FTransform(FVector(-50000.0f, -50000.0f, 200.0f))));
	// Both places are checked after the move: the old one must have let go of the box and the new
	// one, far outside the rows, must have it.
	EXPECT_EQ(OwnerBelow(BoxCentre(3), false), 1u);
	EXPECT_EQ(OwnerBelow(FVector(-50000.0f, -50000.0f, 200.0f), false), 103u);
	ASSERT_TRUE(World.DestroyBody(Boxes[5]));
	// Only the floor is left where the destroyed box stood.
	EXPECT_EQ(OwnerBelow(BoxCentre(5), false), 1u);
}
