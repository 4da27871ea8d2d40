/*
 * Checks what a junction leaves behind after a real rebuild: its surface component, collision
 * profiles, instanced meshes and status text, rather than the raw mesh data. Most tests get a
 * junction whose roads and arms are already built, change a setting, rebuild and read the
 * components again. The rest set up unusual cases by hand: no arms, or one road meeting the
 * junction at both ends. A setting changed after a build shows up only once the junction is
 * rebuilt.
 */
#include "Junctions/KestraneJunction.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "JunctionTestUtils.h"
#include "KestraneTestRoadListener.h"
#include "ProceduralMeshComponent.h"

// The fixture keeps no state of its own, so each test works only on the junctions it makes.
class JunctionRebuildTest : public FJunctionWorldTest
{
protected:
	// The corner mesh is set before the build, so every junction made here could place corner
	// meshes; tests that expect none rely on that.
	AKestraneJunction* MakeJunction(std::initializer_list<float> ArmDegrees, bool bRoundabout = false)
	{
		AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
		Junction->bRoundabout = bRoundabout;
		// An empty mesh is enough, since only instance counts, transforms and collision profiles
		// are read.
		Junction->CornerMesh = NewObject<UStaticMesh>();
		UKestraneProfile* const Profile = NewProfile();
		for (const float Degrees : ArmDegrees)
		{
			AddArm(Junction, Degrees, Profile);
		}
		Junction->RebuildWithRoads();
		return Junction;
	}

	// Counts triangles from the index buffers, three indices each, as a figure independent of the
	// one in BuildInfo. Surface must not be null, so it can't be used on a junction without arms.
	static int32 SurfaceTriangles(const AKestraneJunction* Junction)
	{
		int32 Triangles = 0;
		for (int32 Section = 0; Section < Junction->Surface->GetNumSections(); ++Section)
		{
			Triangles += Junction->Surface->GetProcMeshSection(Section)->ProcIndexBuffer.Num() / 3;
		}
		return Triangles;
	}
};

TEST_F(JunctionRebuildTest, CrossroadsReportsAndPlacesCornerMeshes)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 180.0f, 270.0f });
	ASSERT_NE(Junction->Surface, nullptr);
	EXPECT_EQ(Junction->BuildInfo, FString::Printf(TEXT("4 roads, %d triangles"), SurfaceTriangles(Junction)));
	EXPECT_EQ(Junction->Surface->GetCollisionProfileName(), FName(TEXT("BlockAll")));

	ASSERT_EQ(Junction->Instances.Num(), 1);
	UHierarchicalInstancedStaticMeshComponent* const Corners = Junction->Instances[0];
	ASSERT_EQ(Corners->GetInstanceCount(), 4);
	// The 0-90 corner: the quadratic from (1200, 400) to (400, 1200) about (400, 400) is 848.53 out
	// on the bisector; the mesh stands the verge (100) and CornerMeshOffset (150) beyond it.
	bool bFound = false;
	// Instance order is not assumed: the corner is picked by its quadrant, and bFound catches the
	// case where none lies there.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		FTransform Transform;
		Corners->GetInstanceTransform(Index, Transform, true);
		const FVector Location = Transform.GetLocation();
		if (Location.X > 0.0f && Location.Y > 0.0f)
		{
			bFound = true;
			// 848.53 + 100 + 150 = 1098.53 along the bisector, and 1098.53 x 0.7071 = 776.78 on
			// each axis.
			KestraneChunkTest::ExpectVectorNear(Location, FVector(776.78f, 776.78f, 0.0f), 0.05f);
			// Yaw -45: the mesh's +Y axis points out along the bisector.
			const FVector LocalY = Transform.GetRotation().RotateVector(FVector(0.0f, 1.0f, 0.0f));
			KestraneChunkTest::ExpectVectorNear(LocalY, FVector(0.70710678f, 0.70710678f, 0.0f), 1e-4f);
		}
	}
	EXPECT_TRUE(bFound);
}

TEST_F(JunctionRebuildTest, CornerMeshesOnlyWhereArmsMeetAtACorner)
{
	// The gaps are 90, 90 and 180 degrees; the straight side gets no mesh, which leaves two.
	AKestraneJunction* const Tee = MakeJunction({ 0.0f, 90.0f, 180.0f });
	ASSERT_EQ(Tee->Instances.Num(), 1);
	EXPECT_EQ(Tee->Instances[0]->GetInstanceCount(), 2);

	AKestraneJunction* const Roundabout = MakeJunction({ 0.0f, 90.0f, 180.0f }, true);
	Roundabout->CentreMesh = NewObject<UStaticMesh>();
	// The first build ran before CentreMesh was set. The corner mesh is still assigned, so a
	// single component with one instance shows that a roundabout places no corner meshes.
	Roundabout->Rebuild();
	EXPECT_TRUE(Roundabout->BuildInfo.EndsWith(TEXT(", roundabout")));
	ASSERT_EQ(Roundabout->Instances.Num(), 1);
	ASSERT_EQ(Roundabout->Instances[0]->GetInstanceCount(), 1);
	FTransform Transform;
	Roundabout->Instances[0]->GetInstanceTransform(0, Transform, true);
	// No kerb in the profile: 15 for the island kerb plus 10.
	KestraneChunkTest::ExpectVectorNear(Transform.GetLocation(), FVector(0.0f, 0.0f, 25.0f), 1e-3f);
}

TEST_F(JunctionRebuildTest, WithoutCollisionNothingCollides)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 180.0f });
	Junction->bCollision = false;
	Junction->Rebuild();
	ASSERT_NE(Junction->Surface, nullptr);
	EXPECT_EQ(Junction->Surface->GetCollisionProfileName(), FName(TEXT("NoCollision")));
	for (int32 Section = 0; Section < Junction->Surface->GetNumSections(); ++Section)
	{
		EXPECT_FALSE(Junction->Surface->GetProcMeshSection(Section)->bEnableCollision);
	}
	ASSERT_EQ(Junction->Instances.Num(), 1);
	EXPECT_EQ(Junction->Instances[0]->GetCollisionProfileName(), FName(TEXT("NoCollision")));
}

TEST_F(JunctionRebuildTest, WithoutArmsNothingButTheCentreMesh)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>(FVector(0.0f, 0.0f, 50.0f));
	Junction->bRoundabout = true;
	Junction->CentreMesh = NewObject<UStaticMesh>();
	Junction->Rebuild();
	EXPECT_EQ(Junction->BuildInfo, FString(TEXT("0 roads, 0 triangles, roundabout")));
	EXPECT_EQ(Junction->Surface, nullptr);
	EXPECT_EQ(Junction->OutlinePoints.Num(), 0);
	EXPECT_EQ(Junction->GroundShape.Polygons.Num(), 0);
	ASSERT_EQ(Junction->Instances.Num(), 1);
	EXPECT_EQ(Junction->Instances[0]->GetInstanceCount(), 1);
}

TEST_F(JunctionRebuildTest, ADestroyedRoadLeavesItsJunction)
{
	AKestraneJunction* const Junction = MakeJunction({ 0.0f, 90.0f, 180.0f });
	ASSERT_EQ(Junction->BuildInfo.Left(8), FString(TEXT("3 roads,")));
	// No rebuild is called here: the junction has to drop the arm and refresh its text before
	// Destroy returns.
	Junction->Arms[1].Road->Destroy();
	EXPECT_EQ(Junction->BuildInfo.Left(8), FString(TEXT("2 roads,")));
	EXPECT_EQ(Junction->GetArmCount(), 2);
}

TEST_F(JunctionRebuildTest, RebuildWithRoadsRebuildsEachRoadOnce)
{
	AKestraneJunction* const Junction = Spawn<AKestraneJunction>();
	// The loop starts and ends at the centre, so one road supplies two arms. It must be rebuilt
	// once, not once per arm, while BuildInfo still counts both.
	AKestraneRoad* const Loop = AddPolyline(Junction, { FVector(0.0f, 0.0f, 0.0f), FVector(6000.0f, -3000.0f, 0.0f), FVector(6000.0f, 3000.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f) }, nullptr, true);
	Loop->EndJunction = Junction;
	UKestraneTestRoadListener* const Listener = NewObject<UKestraneTestRoadListener>();
	// The delegate holds its listener only weakly, so rooting keeps it from being garbage
	// collected. The checks below are EXPECTs, which don't return on failure, so the matching
	// RemoveFromRoot is still reached.
	Listener->AddToRoot();
	// Bound after the road is set up, so only rebuilds from here on are counted.
	Loop->OnRebuilt.AddDynamic(Listener, &UKestraneTestRoadListener::HandleRebuilt);

	Junction->RebuildWithRoads();
	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_EQ(Junction->BuildInfo.Left(8), FString(TEXT("2 roads,")));
	Listener->RemoveFromRoot();
}
