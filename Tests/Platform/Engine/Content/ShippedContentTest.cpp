/*
 * Loads the repository's real materials, meshes and parameter collections through the content
 * loader, with the project folder pointed at the repository root instead of the test data. One
 * test walks the asset folders on disk and loads what it finds, so new assets are covered without
 * being listed; the others pin down properties of assets named in the code.
 */
#include "Content/ContentLoader.h"

#include "ContentTestFixture.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialParameterCollection.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>

namespace
{
	/** The repository root: the project folder of the real content. */
	FString RepositoryDir()
	{
		// Four steps up from Tests/Platform/Engine/Content reach the root, so moving this file to
		// another depth means changing the number of steps.
		return FPaths::ConvertRelativePathToFull(FPaths::GetPath(FString(__FILE__)) + TEXT("/../../../../"));
	}
}

/** The plug-in's and the demo project's own assets of engine classes load without errors (profiles and maps load in the demo). */
class ShippedContentTest : public TProjectWorldTest<FGameWorldTest>
{
protected:
	FString GetProjectDir() const override { return RepositoryDir(); }
};

TEST_F(ShippedContentTest, MaterialsMeshesAndCollectionsLoad)
{
	struct FFolder
	{
		const TCHAR* Root;
		const TCHAR* Folder;
	};
	// Both columns of a row must name the same folder: the files are listed through the disk path
	// but loaded through the content path.
	const FFolder Folders[] = {
		{TEXT("/Kestrane/Materials"), TEXT("Plugins/Kestrane/Content/Materials")},
		{TEXT("/Kestrane/Meshes"), TEXT("Plugins/Kestrane/Content/Meshes")},
		{TEXT("/Game/Materials"), TEXT("Content/Materials")},
		{TEXT("/Game/Meshes"), TEXT("Content/Meshes")},
	};
	int32 Loaded = 0;
	for (const FFolder& Folder : Folders)
	{
		// The iterator throws if the folder is missing and does not descend into subfolders. Every
		// entry is taken for an asset, whatever its extension.
		for (const auto& Entry : std::filesystem::directory_iterator(ToUtf8(FPaths::ProjectDir() + Folder.Folder)))
		{
			const FString Name(Entry.path().stem().string());
			// The file stem serves as both package and object name, for example
			// /Kestrane/Materials/MPC_Kestrane_Weather.MPC_Kestrane_Weather.
			const FString Path = FString::Printf(TEXT("%s/%s.%s"), Folder.Root, *Name, *Name);
			FString Error;
			UObject* Asset = FContentLoader::LoadAsset(UObject::StaticClass(), Path, Error);
			EXPECT_NE(Asset, nullptr) << ToUtf8(Error);
			Loaded += Asset != nullptr;
			if (const UStaticMesh* Mesh = Cast<UStaticMesh>(Asset))
			{
				EXPECT_GT(Mesh->GetNumSections(), 0) << ToUtf8(Path);
			}
		}
	}
	// With four empty folders the loop would check nothing and still pass; this line prevents
	// that.
	EXPECT_GT(Loaded, 0);
}

TEST_F(ShippedContentTest, WeatherCollectionHasWetnessAndPuddles)
{
	UMaterialParameterCollection* Weather = LoadObject<UMaterialParameterCollection>(nullptr, TEXT("/Kestrane/Materials/MPC_Kestrane_Weather.MPC_Kestrane_Weather"));
	ASSERT_NE(Weather, nullptr);
	EXPECT_NE(Weather->GetScalarParameterByName(TEXT("Wetness")), nullptr);
	EXPECT_NE(Weather->GetScalarParameterByName(TEXT("Puddles")), nullptr);
}

TEST_F(ShippedContentTest, TranslucentMaterialsAreTheDecalsAndTheEdgeBlend)
{
	const TCHAR* const Translucent[] = {TEXT("M_Kestrane_EdgeBlend"), TEXT("M_Kestrane_Decal_Patch"), TEXT("M_Kestrane_Decal_Crack")};
	for (const TCHAR* Name : Translucent)
	{
		const UMaterial* Material = LoadObject<UMaterial>(nullptr, *FString::Printf(TEXT("/Kestrane/Materials/%s.%s"), Name, Name));
		ASSERT_NE(Material, nullptr) << ToUtf8(FString(Name));
		EXPECT_TRUE(Material->IsTranslucentBlendMode()) << ToUtf8(FString(Name));
		EXPECT_LT(Material->Opacity, 1.0f);
	}
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, TEXT("/Kestrane/Materials/M_Kestrane_Decal_Patch.M_Kestrane_Decal_Patch"))->MaterialDomain, MD_DeferredDecal);
}
