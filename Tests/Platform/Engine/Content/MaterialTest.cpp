/*
 * Loads material assets and compares their colour, opacity, blend mode, shading model, domain and
 * usage flags with a table of expected values, then checks the built-in default materials. Each
 * asset is loaded through the interface class and resolved to its base material, because the
 * values are read from the base while usage is asked of the interface.
 */
#include "Materials/Material.h"

#include "ContentTestFixture.h"
#include "UObject/UObjectGlobals.h"

class MaterialTest : public FContentWorldTest
{
};

TEST_F(MaterialTest, LoadsColourBlendShadingAndUsage)
{
	struct FCase
	{
		const TCHAR* Path;
		FLinearColor Colour;
		float Opacity;
		EBlendMode Blend;
		EMaterialShadingModel Shading;
		EMaterialDomain Domain;
		bool bInstanced;
		bool bTranslucent;
	};
	const FCase Cases[] = {
		// Three numbers keep the default alpha.
		{TEXT("/Kestrane/Materials/M_Test_Red.M_Test_Red"), FLinearColor(0.8f, 0.1f, 0.1f, 1.0f), 1.0f, BLEND_Opaque, MSM_DefaultLit, MD_Surface, true, false},
		{TEXT("/Kestrane/Materials/M_Test_Decal.M_Test_Decal"), FLinearColor(0.1f, 0.1f, 0.1f, 1.0f), 0.4f, BLEND_Translucent, MSM_Unlit, MD_DeferredDecal, false, true},
	};
	for (const FCase& Case : Cases)
	{
		UMaterialInterface* Interface = LoadObject<UMaterialInterface>(nullptr, Case.Path);
		ASSERT_NE(Interface, nullptr) << ToUtf8(FString(Case.Path));
		const UMaterial* Material = Interface->GetMaterial();
		// A plain material is its own base, so GetMaterial hands back the same object.
		ASSERT_EQ(Material, Interface);
		EXPECT_NEAR(Material->BaseColor.R, Case.Colour.R, 1e-6f);
		EXPECT_NEAR(Material->BaseColor.G, Case.Colour.G, 1e-6f);
		EXPECT_NEAR(Material->BaseColor.B, Case.Colour.B, 1e-6f);
		EXPECT_NEAR(Material->BaseColor.A, Case.Colour.A, 1e-6f);
		EXPECT_NEAR(Material->Opacity, Case.Opacity, 1e-6f);
		EXPECT_EQ(Material->BlendMode, Case.Blend);
		EXPECT_EQ(Material->ShadingModel, Case.Shading);
		EXPECT_EQ(Material->MaterialDomain, Case.Domain);
		EXPECT_EQ(Interface->CheckMaterialUsage_Concurrent(MATUSAGE_InstancedStaticMeshes), Case.bInstanced);
		// Neither asset in the table is meant for spline meshes, so this has no column.
		EXPECT_FALSE(Interface->CheckMaterialUsage_Concurrent(MATUSAGE_SplineMesh));
		EXPECT_EQ(Material->IsTranslucentBlendMode(), Case.bTranslucent);
	}
}

TEST_F(MaterialTest, DefaultMaterialsAreRootedAndOnePerDomain)
{
	UMaterial* Surface = UMaterial::GetDefaultMaterial(MD_Surface);
	UMaterial* Decal = UMaterial::GetDefaultMaterial(MD_DeferredDecal);
	ASSERT_NE(Surface, nullptr);
	ASSERT_NE(Decal, nullptr);
	EXPECT_NE(Surface, Decal);
	// A second request returns the same object, and the root flag keeps the collector from freeing
	// it while nothing else refers to it.
	EXPECT_EQ(UMaterial::GetDefaultMaterial(MD_Surface), Surface);
	EXPECT_TRUE(Surface->IsRooted());
	EXPECT_EQ(Surface->BlendMode, BLEND_Opaque);
	EXPECT_EQ(Decal->MaterialDomain, MD_DeferredDecal);
	EXPECT_TRUE(Decal->IsTranslucentBlendMode());
}
