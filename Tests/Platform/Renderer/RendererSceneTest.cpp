/*
 * Checks that FRendererScene refuses bad input by returning false instead of acting on it. Meshes
 * are reached through handles of an Index and a Generation: destroying a mesh frees its slot for a
 * later one, and the generation tells the two apart. The later tests do the same for section data
 * and for material indices, which are checked against the sections a mesh holds at that time.
 */
#include "RendererScene.h"
#include "RendererTestHelpers.h"

#include <gtest/gtest.h>

using namespace RendererTest;

TEST(RendererSceneTest, StaleHandlesAreCaughtAfterTheirSlotIsReused)
{
	FRendererScene Scene;
	const FRendererMeshHandle First = Scene.CreateMesh();
	const FRendererMeshHandle Second = Scene.CreateMesh();
	EXPECT_NE(First, Second);
	EXPECT_EQ(Scene.GetNumMeshes(), 2);

	EXPECT_TRUE(Scene.DestroyMesh(First));
	EXPECT_FALSE(Scene.Contains(First));
	EXPECT_FALSE(Scene.DestroyMesh(First)) << "a second destroy is refused";
	EXPECT_EQ(Scene.GetNumMeshes(), 1);

	// The freed slot is taken again, so only the generation separates the new handle from First.
	const FRendererMeshHandle Reused = Scene.CreateMesh();
	EXPECT_EQ(Reused.Index, First.Index);
	EXPECT_NE(Reused.Generation, First.Generation);
	EXPECT_TRUE(Scene.Contains(Reused));
	EXPECT_FALSE(Scene.Contains(First));

	// Every call through the stale handle is refused and leaves the slot's new mesh alone.
	EXPECT_FALSE(Scene.SetSections(First, {}));
	EXPECT_FALSE(Scene.SetTransform(First, FTransform::Identity));
	EXPECT_FALSE(Scene.SetInstances(First, {}));
	EXPECT_FALSE(Scene.SetVisible(First, false));
	EXPECT_FALSE(Scene.DestroyMesh(First));
	EXPECT_TRUE(Scene.Contains(Reused));
	EXPECT_TRUE(Scene.Contains(Second));
}

TEST(RendererSceneTest, NullAndForeignHandlesAreRefused)
{
	FRendererScene Scene;
	const FRendererMeshHandle Null;
	EXPECT_FALSE(Null.IsValid());
	EXPECT_FALSE(Scene.Contains(Null));
	EXPECT_FALSE(Scene.SetVisible(Null, true));
	EXPECT_FALSE(Scene.Contains(FRendererMeshHandle{5, 1})) << "a slot that was never made";
}

TEST(RendererSceneTest, BadGeometryIsRefused)
{
	// Four vertices, so the valid indices are 0 to 3 and the last case's 4 is the first one past
	// the end.
	const FRendererMeshSection Quad = MakeQuad(FVector::ZeroVector, FVector::UpVector, 10.0f, FRendererMaterial());
	struct FCase
	{
		const char* Name;
		TArray<uint32> Indices;
		bool bAccepted;
	};
	const FCase Cases[] = {
		{"two triangles", {0, 1, 3, 2, 3, 1}, true},
		{"no triangles", {}, true},
		{"index count not a multiple of 3", {0, 1, 3, 2}, false},
		{"index equal to the vertex count", {0, 1, 4}, false},
	};
	FRendererScene Scene;
	// One mesh serves all cases, so a later call meets sections left by an earlier accepted one.
	const FRendererMeshHandle Mesh = Scene.CreateMesh();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRendererMeshSection Section = Quad;
		Section.Indices = Case.Indices;
		// The bad section comes second: the whole call is refused, not just that section.
		EXPECT_EQ(Scene.SetSections(Mesh, {Quad, Section}), Case.bAccepted);
	}
}

TEST(RendererSceneTest, MaterialNeedsAnExistingSection)
{
	FRendererScene Scene;
	const FRendererMeshHandle Mesh = Scene.CreateMesh();
	EXPECT_FALSE(Scene.SetMaterial(Mesh, 0, FRendererMaterial())) << "no sections yet";
	ASSERT_TRUE(Scene.SetSections(Mesh, {MakeQuad(FVector::ZeroVector, FVector::UpVector, 10.0f, FRendererMaterial())}));
	EXPECT_TRUE(Scene.SetMaterial(Mesh, 0, FRendererMaterial()));
	EXPECT_FALSE(Scene.SetMaterial(Mesh, 1, FRendererMaterial()));
	// With one section only index 0 is accepted; a negative index is refused like one past the
	// end.
	EXPECT_FALSE(Scene.SetMaterial(Mesh, -1, FRendererMaterial()));
}
