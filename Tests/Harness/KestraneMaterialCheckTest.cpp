/*
 * Counts the problems that the material check finds in a small world of plug-in and foreign
 * actors. A test attaches meshes or decals, runs the check and compares two numbers: the problems
 * returned and the plug-in materials examined. Components stay in the world within a test, so
 * later expectations build on earlier ones. Whether shader problems appear depends on the command
 * line and the renderer's compiled state, which outlive a test and are therefore reset before and
 * after it.
 */
#include "Components/DecalComponent.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Example/KestraneExampleShowcase.h"
#include "KestraneMaterialCheck.h"
#include "Materials/Material.h"
#include "Materials/MaterialShared.h"
#include "Misc/CommandLine.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// The package path decides whose material it is, so the caller chooses it.
	UMaterial* MakeMaterial(const TCHAR* PackageName, const TCHAR* Name)
	{
		return NewObject<UMaterial>(CreatePackage(PackageName), FName(Name));
	}
}

/**
 * A world with an actor of the plug-in (a showcase: "/Script/Kestrane...") and one of the engine,
 * materials of the plug-in (under "/Kestrane/") and of the project, and a process that can render
 * unless a test says otherwise; the renderer has compiled nothing unless a test says so.
 */
class KestraneMaterialCheckTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		// The base comes first because the spawns below need its world.
		FGameWorldTest::SetUp();
		FCommandLine::Set(TEXT(""));
		FMaterialShaderMap::SetRendererCompiled(false);
		PluginActor = Spawn<AKestraneExampleShowcase>();
		ForeignActor = Spawn<AActor>();
		Asphalt = MakeMaterial(TEXT("/Kestrane/Test/M_Asphalt"), TEXT("M_Asphalt"));
		Grass = MakeMaterial(TEXT("/Game/Test/M_Grass"), TEXT("M_Grass"));
	}

	void TearDown() override
	{
		// Both settings belong to the process: a leftover -nullrhi would hide shader problems from
		// whichever test runs next.
		FCommandLine::Set(TEXT(""));
		FMaterialShaderMap::SetRendererCompiled(false);
		FGameWorldTest::TearDown();
	}

	// A Slot of 1 leaves slot 0 without a material, which is how the tests make an empty slot. The
	// material is set before the component is registered.
	template <class T>
	T* AddMesh(AActor* Owner, UMaterialInterface* Material, int32 Slot = 0)
	{
		T* const Mesh = NewObject<T>(Owner);
		Mesh->SetMaterial(Slot, Material);
		Mesh->RegisterComponent();
		return Mesh;
	}

	UDecalComponent* AddDecal(AActor* Owner, UMaterialInterface* Material)
	{
		UDecalComponent* const Decal = NewObject<UDecalComponent>(Owner);
		Decal->SetDecalMaterial(Material);
		Decal->RegisterComponent();
		return Decal;
	}

	int32 Check(int32& OutMaterials) const
	{
		return CheckMaterials(World, OutMaterials);
	}

	AActor* PluginActor = nullptr;
	AActor* ForeignActor = nullptr;
	UMaterial* Asphalt = nullptr;
	UMaterial* Grass = nullptr;
};

TEST_F(KestraneMaterialCheckTest, AWorldWithoutPluginMeshesHasNothingToSay)
{
	AddMesh<UStaticMeshComponent>(ForeignActor, Grass);
	// Starting at -1 shows that the check writes the count even when it finds nothing.
	int32 Materials = -1;
	EXPECT_EQ(Check(Materials), 0);
	EXPECT_EQ(Materials, 0);
}

TEST_F(KestraneMaterialCheckTest, AProblemCountsOncePerMaterialAndComponentClass)
{
	for (int32 Chunk = 0; Chunk < 10; ++Chunk)
	{
		AddMesh<UStaticMeshComponent>(PluginActor, Asphalt);
	}
	int32 Materials = 0;
	EXPECT_EQ(Check(Materials), 1) << "ten meshes of one class whose material has no shaders";
	EXPECT_EQ(Materials, 1);
	// The total is one shader problem for the plain class, one for the instanced class and one
	// missing usage flag: 3. The material is shared, so the material count stays 1.
	AddMesh<UHierarchicalInstancedStaticMeshComponent>(PluginActor, Asphalt);
	EXPECT_EQ(Check(Materials), 3) << "another class: its own shader problem, and the instanced usage flag";
	EXPECT_EQ(Materials, 1);
}

TEST_F(KestraneMaterialCheckTest, CompiledShadersOrNoRenderingLeaveOnlyTheOtherProblems)
{
	AddMesh<UStaticMeshComponent>(PluginActor, Asphalt);
	AddMesh<USplineMeshComponent>(PluginActor, Asphalt);
	int32 Materials = 0;
	// Two classes without shaders make 2, and the missing spline flag makes 3.
	EXPECT_EQ(Check(Materials), 3);
	FMaterialShaderMap::SetRendererCompiled(true);
	EXPECT_EQ(Check(Materials), 1) << "only the spline usage flag";
	// Back to uncompiled, so that the next drop from 3 to 1 can come from the switch alone.
	FMaterialShaderMap::SetRendererCompiled(false);
	FCommandLine::Set(TEXT("-nullrhi"));
	EXPECT_EQ(Check(Materials), 1) << "without rendering shaders are never asked for";
}

TEST_F(KestraneMaterialCheckTest, UsageFlagsAreAskedOnlyOfTheirMeshKind)
{
	FCommandLine::Set(TEXT("-nullrhi"));
	AddMesh<UHierarchicalInstancedStaticMeshComponent>(PluginActor, Asphalt);
	int32 Materials = 0;
	EXPECT_EQ(Check(Materials), 1);
	Asphalt->bUsedWithInstancedStaticMeshes = true;
	EXPECT_EQ(Check(Materials), 0);
	// The instanced flag set above does not cover spline meshes, so one problem returns.
	AddMesh<USplineMeshComponent>(PluginActor, Asphalt);
	EXPECT_EQ(Check(Materials), 1);
	Asphalt->bUsedWithSplineMeshes = true;
	EXPECT_EQ(Check(Materials), 0);
}

TEST_F(KestraneMaterialCheckTest, MissingAndDefaultMaterialsOnPluginMeshesAndOnDecals)
{
	FCommandLine::Set(TEXT("-nullrhi"));
	AddMesh<UStaticMeshComponent>(ForeignActor, nullptr, 1);
	int32 Materials = 0;
	EXPECT_EQ(Check(Materials), 0) << "an empty slot on a foreign mesh is not the plug-in's business";
	// Grass goes into slot 1 and slot 0 stays empty. Two such meshes of one class still make one
	// problem.
	AddMesh<UStaticMeshComponent>(PluginActor, Grass, 1);
	AddMesh<UStaticMeshComponent>(PluginActor, Grass, 1);
	EXPECT_EQ(Check(Materials), 1) << "an empty slot on a plug-in mesh, once per class; the project's material is not examined";
	AddMesh<UStaticMeshComponent>(PluginActor, UMaterial::GetDefaultMaterial(MD_Surface));
	EXPECT_EQ(Check(Materials), 2) << "the engine's default material on a plug-in mesh";
	AddDecal(ForeignActor, nullptr);
	EXPECT_EQ(Check(Materials), 3) << "a decal of any owner without a material";
	EXPECT_EQ(Materials, 0);
	// No problem is added, since neither component needs a usage flag and shaders are not asked
	// for. The material count rises from 0 to 1, which shows that foreign owners are searched too.
	AddDecal(ForeignActor, Asphalt);
	AddMesh<UStaticMeshComponent>(ForeignActor, Asphalt);
	EXPECT_EQ(Check(Materials), 3) << "a plug-in material anywhere is seen";
	EXPECT_EQ(Materials, 1);
}
