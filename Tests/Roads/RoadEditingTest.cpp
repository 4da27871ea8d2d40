/*
 * Checks the editing actions of a road in a test world: dropping points to the ground, baking and
 * unbaking, overriding the surface material and snapping ends to junctions. A test sets the road's
 * fields, binds a listener where the number of rebuilds matters, runs the action and reads the
 * road back. The listener counts from the moment it is bound, so it is bound after any rebuild
 * that belongs to the setup. The editor hook is static state, which the teardown clears.
 */
#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Editor/KestraneEditorHooks.h"
#include "Engine/StaticMesh.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneTestGroundTarget.h"
#include "KestraneTestRoadListener.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Tolerance = 1.e-2f;

	/** Every material of the road's chunk components. */
	TArray<UMaterialInterface*> ChunkMaterials(const AKestraneRoad& Road)
	{
		TArray<UMaterialInterface*> Materials;
		// All chunks add to one array, so Contains on the result covers the whole road; this
		// counts on GetUsedMaterials appending.
		for (const UProceduralMeshComponent* Chunk : Road.ChunkMeshes)
		{
			Chunk->GetUsedMaterials(Materials);
		}
		return Materials;
	}
}

class RoadEditingTest : public FGameWorldTest
{
protected:
	void TearDown() override
	{
		// The hook is static and the baking test's lambda captures a local array by reference, so
		// a hook left set would outlive that array.
		FKestraneEditorHooks::EditorCommandHook = nullptr;
		if (Listener)
		{
			Listener->RemoveFromRoot();
		}
		FGameWorldTest::TearDown();
	}

	// Roots the listener, because a plain pointer in the fixture does not protect it from garbage
	// collection and a dynamic delegate holds its target weakly. The pointer is overwritten, so a
	// second call in one test has to follow RemoveFromRoot on the first listener.
	UKestraneTestRoadListener* Listen(AKestraneRoad* Road)
	{
		Listener = NewObject<UKestraneTestRoadListener>();
		Listener->AddToRoot();
		Road->OnRebuilt.AddDynamic(Listener, &UKestraneTestRoadListener::HandleRebuilt);
		return Listener;
	}

	UKestraneTestRoadListener* Listener = nullptr;
};

TEST_F(RoadEditingTest, DropPointsToGroundPutsPointsHeightOffsetAboveTheGroundUnderThem)
{
	// Flat ground at 500 up to x = 3000: the last point stands over no ground.
	AKestraneTestGroundTarget* Ground = Spawn<AKestraneTestGroundTarget>();
	Ground->GroundHeight = 500.0f;
	Ground->HalfExtent = 3000.0f;
	AKestraneRoad* Road = Spawn<AKestraneRoad>(FVector(0.0f, 100.0f, 0.0f));
	Road->HeightOffset = 20.0f;
	// Local to an actor at Y = 100: (1500, 300) becomes (1500, 400) in the world. The first two
	// points start below the ground and have to rise to 500 + 20 = 520.
	Road->Spline->SetSplinePoints({ FVector(0, 0, 0), FVector(1500, 300, 100), FVector(4000, 0, -50) }, ESplineCoordinateSpace::Local);
	UKestraneTestRoadListener* Rebuilds = Listen(Road);

	Road->DropPointsToGround();

	// X = 4000 is past the half extent of 3000, so the last point keeps its -50 and gets no
	// HeightOffset either.
	const FVector Expected[] = { FVector(0, 100, 520), FVector(1500, 400, 520), FVector(4000, 100, -50) };
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FVector Point = Road->Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World);
		EXPECT_NEAR(Point.X, Expected[Index].X, Tolerance) << Index;
		EXPECT_NEAR(Point.Y, Expected[Index].Y, Tolerance) << Index;
		EXPECT_NEAR(Point.Z, Expected[Index].Z, Tolerance) << Index;
	}
	// The spline was updated: its middle runs between the new heights, and the road was rebuilt on it.
	EXPECT_GT(Road->Spline->GetLocationAtDistanceAlongSpline(500.0f, ESplineCoordinateSpace::World).Z, 500.0f);
	EXPECT_EQ(Rebuilds->Calls, 1);
}

TEST_F(RoadEditingTest, BakingGoesThroughTheEditorHookOnly)
{
	AKestraneRoad* Road = Spawn<AKestraneRoad>();
	UKestraneTestRoadListener* Rebuilds = Listen(Road);
	Road->BakeToStaticMeshes();
	EXPECT_EQ(Rebuilds->Calls, 0) << "without the editor module baking does nothing";
	EXPECT_TRUE(Road->BakedMeshes.IsEmpty());

	TArray<TPair<AActor*, FName>> Commands;
	FKestraneEditorHooks::EditorCommandHook = [&Commands](AActor* Actor, FName Command) { Commands.Add({ Actor, Command }); };
	Road->BakeToStaticMeshes();
	ASSERT_EQ(Commands.Num(), 1);
	EXPECT_EQ(Commands[0].Key, Road);
	EXPECT_EQ(Commands[0].Value, FName(TEXT("Bake")));
	EXPECT_EQ(Rebuilds->Calls, 0);
}

TEST_F(RoadEditingTest, UnbakeBringsTheChunksBack)
{
	AKestraneRoad* Road = Spawn<AKestraneRoad>();
	// An empty mesh is enough: a rebuild with an entry in BakedMeshes makes a component for it and
	// leaves the chunks out.
	Road->BakedMeshes.Add(NewObject<UStaticMesh>(GetTransientPackage()));
	Road->Rebuild();
	ASSERT_EQ(Road->BakedComponents.Num(), 1);
	ASSERT_TRUE(Road->ChunkMeshes.IsEmpty());
	EXPECT_TRUE(Road->BuildInfo.Contains(TEXT("press Unbake")));

	UKestraneTestRoadListener* Rebuilds = Listen(Road);
	Road->Unbake();
	EXPECT_TRUE(Road->BakedMeshes.IsEmpty());
	EXPECT_TRUE(Road->BakedComponents.IsEmpty());
	EXPECT_FALSE(Road->ChunkMeshes.IsEmpty());
	EXPECT_FALSE(Road->BuildInfo.Contains(TEXT("baked")));
	EXPECT_EQ(Rebuilds->Calls, 1);

	// A road without baked meshes is just rebuilt.
	Road->Unbake();
	EXPECT_EQ(Rebuilds->Calls, 2);
	EXPECT_FALSE(Road->ChunkMeshes.IsEmpty());
}

TEST_F(RoadEditingTest, SetSurfaceMaterialRebuildsAndNullGoesBackToTheProfile)
{
	UKestraneProfile* RoadProfile = NewObject<UKestraneProfile>();
	UMaterialInterface* ProfileSurface = NewObject<UMaterial>(GetTransientPackage());
	UMaterialInterface* Override = NewObject<UMaterial>(GetTransientPackage());
	RoadProfile->SurfaceMaterial = ProfileSurface;
	AKestraneRoad* Road = Spawn<AKestraneRoad>();
	Road->Profile = RoadProfile;
	Road->Rebuild();
	ASSERT_TRUE(ChunkMaterials(*Road).Contains(ProfileSurface));

	// No Rebuild call follows, so finding Override on the chunks shows that the setter rebuilt
	// them.
	Road->SetSurfaceMaterial(Override);
	EXPECT_EQ(Road->SurfaceMaterialOverride, Override);
	EXPECT_EQ(Road->GetSurfaceMaterial(), Override);
	EXPECT_TRUE(ChunkMaterials(*Road).Contains(Override));

	Road->SetSurfaceMaterial(nullptr);
	EXPECT_EQ(Road->SurfaceMaterialOverride, nullptr);
	EXPECT_EQ(Road->GetSurfaceMaterial(), ProfileSurface);
	EXPECT_TRUE(ChunkMaterials(*Road).Contains(ProfileSurface));
	EXPECT_FALSE(ChunkMaterials(*Road).Contains(Override));
}

TEST_F(RoadEditingTest, SnapEndsTakesAJunctionOnlyWithinItsSnapDistance)
{
	// The default road runs from (0, 0, 0) to (4000, 0, 0); a junction beside its end, 300 cm up.
	struct FCase
	{
		const char* Name;
		float Offset;
		bool bTaken;
	};
	// The offsets bracket the reach. With the 300 cm of height the straight distances are about
	// 2617 and 2419 cm. The road's start is more than 4000 cm away in both cases, so StartJunction
	// stays null.
	const FCase Cases[] = { { "2600 cm away, out of reach", 2600.0f, false }, { "2400 cm away, in reach", 2400.0f, true } };
	for (const FCase& Case : Cases)
	{
		AKestraneJunction* Junction = Spawn<AKestraneJunction>(FVector(4000.0f, Case.Offset, 300.0f));
		AKestraneRoad* Road = Spawn<AKestraneRoad>();
		UKestraneTestRoadListener* Rebuilds = Listen(Road);

		Road->SnapEndsToJunctions();

		EXPECT_EQ(Rebuilds->Calls, 1) << Case.Name << ": rebuilt whether or not it snapped";
		EXPECT_EQ(Road->StartJunction, nullptr) << Case.Name;
		EXPECT_EQ(Road->EndJunction, Case.bTaken ? Junction : nullptr) << Case.Name;
		EXPECT_EQ(Junction->GetArmCount(), Case.bTaken ? 1 : 0) << Case.Name << ": the road's rebuild rebuilt its new junction";
		const FVector End = Road->GetEndLocation(false);
		const FVector Expected = Case.bTaken ? FVector(4000.0f, Case.Offset, 300.0f) : FVector(4000.0f, 0.0f, 0.0f);
		EXPECT_NEAR(End.X, Expected.X, Tolerance) << Case.Name;
		EXPECT_NEAR(End.Y, Expected.Y, Tolerance) << Case.Name;
		EXPECT_NEAR(End.Z, Expected.Z, Tolerance) << Case.Name;
		// Both actors go before the next case, so that its road meets a single junction.
		Road->Destroy();
		Junction->Destroy();
		// Has to happen before Listen overwrites the pointer; clearing it also keeps TearDown from
		// releasing the listener again.
		Listener->RemoveFromRoot();
		Listener = nullptr;
	}
}

TEST_F(RoadEditingTest, SnapEndsLeavesAnEndWithAJunctionAlone)
{
	AKestraneJunction* Far = Spawn<AKestraneJunction>(FVector(-2000.0f, 0.0f, 0.0f));
	AKestraneJunction* Near = Spawn<AKestraneJunction>(FVector(0.0f, 100.0f, 0.0f));
	AKestraneJunction* AtEnd = Spawn<AKestraneJunction>(FVector(4500.0f, 0.0f, 0.0f));
	AKestraneJunction* NearerToEnd = Spawn<AKestraneJunction>(FVector(4200.0f, 0.0f, 0.0f));
	AKestraneRoad* Road = Spawn<AKestraneRoad>();
	Road->StartJunction = Far;

	Road->SnapEndsToJunctions();

	EXPECT_EQ(Road->StartJunction, Far) << "a start with a junction keeps it, even with " << TCHAR_TO_UTF8(*Near->GetName()) << " nearer";
	// Keeping the junction does not pull the spline either: the start stays at X = 0 although Far
	// is at -2000.
	EXPECT_NEAR(Road->GetEndLocation(true).X, 0.0f, Tolerance);
	// From the end at 4000 the candidates are 500 and 200 cm away. The farther one was spawned
	// first, so spawn order does not decide.
	EXPECT_EQ(Road->EndJunction, NearerToEnd) << "the nearest in reach, not " << TCHAR_TO_UTF8(*AtEnd->GetName());
	EXPECT_NEAR(Road->GetEndLocation(false).X, 4200.0f, Tolerance);
}
